#include "runtime/controls/Mnemonics.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <vector>

namespace controls {

namespace {

/// One caption that may get a mnemonic, the name of its control, and how to set it.
struct Caption {
    QString text;
    std::function<void(const QString&)> set;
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

/// Sets the caption anew with a free letter marked (none where no letter is free); a written
/// "&" is kept as "&&".
void giveLetter(const Caption& caption, QSet<QChar>& used) {
    const QString shown = withoutMnemonic(caption.text);
    int letter = -1;
    if (hasLetter(shown)) {
        for (const int i : candidates(shown)) {
            if (!isMnemonicLetter(shown[i]) || used.contains(shown[i].toLower())) continue;
            letter = i;
            used.insert(shown[i].toLower());
            break;
        }
    }
    QString marked;
    for (int i = 0; i < shown.size(); ++i) {
        if (i == letter) marked += QLatin1Char('&');
        marked += shown[i] == QLatin1Char('&') ? QStringLiteral("&&") : QString(shown[i]);
    }
    if (marked != caption.text) caption.set(marked);
}

bool onToolBar(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (qobject_cast<const QToolBar*>(w) != nullptr) return true;
    return false;
}

void addTabs(QTabBar* bar, std::vector<Caption>& captions) {
    if (bar->isHidden()) return;
    for (int tab = 0; tab < bar->count(); ++tab)
        captions.push_back({bar->tabText(tab), [bar, tab](const QString& text) { bar->setTabText(tab, text); },
                            bar->objectName()});
}

/// The window's captions, in the order they choose their letters.
std::vector<Caption> captionsOf(QWidget& window) {
    std::vector<Caption> pushButtons, tabs, boxes, labels;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // The windows it owns (dialogs, editors) have letters of their own.
        if (widget->window() != &window) continue;
        if (onToolBar(widget) || widget->property(kNoMnemonic).toBool()) continue;
        if (auto* tabWidget = qobject_cast<QTabWidget*>(widget)) {
            addTabs(tabWidget->tabBar(), tabs);
        } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            if (qobject_cast<QTabWidget*>(bar->parentWidget()) == nullptr) addTabs(bar, tabs);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->buddy() != nullptr && label->textFormat() != Qt::RichText)
                labels.push_back({label->text(), [label](const QString& text) { label->setText(text); }, label->objectName()});
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (qobject_cast<QToolButton*>(button) != nullptr) continue;
            const bool box = qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr;
            (box ? boxes : pushButtons)
                .push_back({button->text(), [button](const QString& text) { button->setText(text); }, button->objectName()});
        }
    }
    // The order of a window's children changes as its pages are shown: the controls' names
    // give the same order every time.
    std::vector<Caption> all;
    for (auto* group : {&pushButtons, &tabs, &boxes, &labels}) {
        std::stable_sort(group->begin(), group->end(),
                         [](const Caption& a, const Caption& b) { return a.control < b.control; });
        all.insert(all.end(), group->begin(), group->end());
    }
    return all;
}

}  // namespace

void assignMnemonics(QWidget& window) {
    // Every letter is chosen anew from the texts as they stand, so that a window relabelled in
    // another language gets the letters a window loaded in it gets.
    QSet<QChar> used;
    for (const Caption& caption : captionsOf(window)) giveLetter(caption, used);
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
