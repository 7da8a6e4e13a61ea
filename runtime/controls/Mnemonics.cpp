#include "runtime/controls/Mnemonics.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QHash>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace controls {

namespace {

/// One caption that may get a mnemonic, how to set it, and what decides its turn: the pages it
/// stands on (outermost first), its kind (push button, tab, box, label) and its control's name.
struct Caption {
    QString text;
    std::function<void(const QString&)> set;
    QList<const QWidget*> pages;
    int kind = 0;
    QString control;
};

bool isMnemonicLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

/// The positions to try, best first: the first letter, the first letters of the other words,
/// then every other letter.
std::vector<int> candidates(const QString& text) {
    std::vector<int> order;
    for (int i = 0; i < text.size(); ++i)
        if (i == 0 || text[i - 1].isSpace()) order.push_back(i);
    for (int i = 0; i < text.size(); ++i)
        if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
    return order;
}

bool hasLetter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

/// Sets the caption anew with the first letter not `taken` marked (none where every letter
/// is taken); a written "&" is kept as "&&". Returns the letter, lower-cased (null for none).
QChar giveLetter(const Caption& caption, const QSet<QChar>& taken) {
    const QString shown = withoutMnemonic(caption.text);
    int letter = -1;
    if (hasLetter(shown)) {
        for (const int i : candidates(shown)) {
            if (isMnemonicLetter(shown[i]) && !taken.contains(shown[i].toLower())) {
                letter = i;
                break;
            }
        }
    }
    QString marked;
    for (int i = 0; i < shown.size(); ++i) {
        if (i == letter) marked += QLatin1Char('&');
        marked += shown[i] == QLatin1Char('&') ? QStringLiteral("&&") : QString(shown[i]);
    }
    if (marked != caption.text) caption.set(marked);
    return letter >= 0 ? shown[letter].toLower() : QChar();
}

bool onToolBar(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (qobject_cast<const QToolBar*>(w) != nullptr) return true;
    return false;
}

/// The pages of tab widgets and other stacks the widget stands on, outermost first: only one
/// page of a stack shows at a time, so controls on different pages may share a letter.
QList<const QWidget*> pagesOf(const QWidget* widget, const QWidget& window) {
    QList<const QWidget*> pages;
    for (const QWidget* w = widget; w != nullptr && w != &window; w = w->parentWidget())
        if (qobject_cast<const QStackedWidget*>(w->parentWidget()) != nullptr) pages.prepend(w);
    return pages;
}

enum Kind { PushButton = 0, Tab = 1, Box = 2, Label = 3 };

void addTabs(QTabBar* bar, const QList<const QWidget*>& pages, std::vector<Caption>& captions) {
    if (bar->isHidden()) return;
    for (int tab = 0; tab < bar->count(); ++tab)
        captions.push_back({bar->tabText(tab), [bar, tab](const QString& text) { bar->setTabText(tab, text); }, pages,
                            Tab, bar->objectName()});
}

/// The window's captions, in the order they choose their letters: the window's own controls
/// before those on pages; push buttons, tabs, boxes, labels; then by name (the order of a
/// window's children changes as its pages are shown, names stay).
std::vector<Caption> captionsOf(QWidget& window) {
    std::vector<Caption> captions;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // The windows it owns (dialogs, editors) have letters of their own.
        if (widget->window() != &window) continue;
        if (onToolBar(widget) || widget->property(kNoMnemonic).toBool()) continue;
        const QList<const QWidget*> pages = pagesOf(widget, window);
        if (auto* tabWidget = qobject_cast<QTabWidget*>(widget)) {
            addTabs(tabWidget->tabBar(), pages, captions);
        } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            if (qobject_cast<QTabWidget*>(bar->parentWidget()) == nullptr) addTabs(bar, pages, captions);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->buddy() != nullptr && label->textFormat() != Qt::RichText)
                captions.push_back({label->text(), [label](const QString& text) { label->setText(text); }, pages, Label,
                                    label->objectName()});
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (qobject_cast<QToolButton*>(button) != nullptr) continue;
            const bool box = qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr;
            captions.push_back({button->text(), [button](const QString& text) { button->setText(text); }, pages,
                                box ? Box : PushButton, button->objectName()});
        }
    }
    std::stable_sort(captions.begin(), captions.end(), [](const Caption& a, const Caption& b) {
        return std::tuple(a.pages.size(), a.kind, a.control) < std::tuple(b.pages.size(), b.kind, b.control);
    });
    return captions;
}

}  // namespace

void assignMnemonics(QWidget& window) {
    // Every letter is chosen anew from the texts as they stand, so that a window relabelled in
    // another language gets the letters a window loaded in it gets. A letter is taken for the
    // place where it was given (the window, or one page) and the pages on that page.
    QHash<const QWidget*, QSet<QChar>> takenOn;
    for (const Caption& caption : captionsOf(window)) {
        QSet<QChar> taken = takenOn.value(nullptr);
        for (const QWidget* page : caption.pages) taken.unite(takenOn.value(page));
        const QChar letter = giveLetter(caption, taken);
        if (!letter.isNull()) takenOn[caption.pages.isEmpty() ? nullptr : caption.pages.constLast()].insert(letter);
    }
}

QString withoutMnemonic(const QString& text) {
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

}  // namespace controls
