#include "runtime/controls/Mnemonics.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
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
    bool spare = false;  ///< chooses last, among the letters the others leave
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

/// The letters the text may give, best first, lower-cased and each once (none for a text
/// without a letter: digits alone do not name a control).
QList<QChar> lettersOf(const QString& shown) {
    QList<QChar> letters;
    if (!hasLetter(shown)) return letters;
    for (const int i : candidates(shown)) {
        const QChar letter = shown[i].toLower();
        if (isMnemonicLetter(shown[i]) && !letters.contains(letter)) letters.append(letter);
    }
    return letters;
}

/// Sets the caption anew with its letter marked where it first stands among the candidates
/// (no mark for a null letter); a written "&" is kept as "&&".
void markLetter(const Caption& caption, QChar letter) {
    const QString shown = withoutMnemonic(caption.text);
    int at = -1;
    if (!letter.isNull()) {
        for (const int i : candidates(shown)) {
            if (shown[i].toLower() == letter) {
                at = i;
                break;
            }
        }
    }
    QString marked;
    for (int i = 0; i < shown.size(); ++i) {
        if (i == at) marked += QLatin1Char('&');
        marked += shown[i] == QLatin1Char('&') ? QStringLiteral("&&") : QString(shown[i]);
    }
    if (marked != caption.text) caption.set(marked);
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
        if (qobject_cast<const QStackedWidget*>(w->parentWidget()) != nullptr || w->property(kOwnPage).toBool())
            pages.prepend(w);
    return pages;
}

enum Kind { PushButton = 0, Tab = 1, Box = 2, Label = 3 };

void addTabs(QTabBar* bar, const QList<const QWidget*>& pages, std::vector<Caption>& captions) {
    if (bar->isHidden()) return;
    for (int tab = 0; tab < bar->count(); ++tab)
        captions.push_back({bar->tabText(tab), [bar, tab](const QString& text) { bar->setTabText(tab, text); }, pages,
                            Tab, bar->objectName()});
}

/// The window's captions, in the order they choose their letters: the spare ones after all
/// others; the window's own controls before those on pages; push buttons, tabs, boxes, labels;
/// then by name (the order of a window's children changes as its pages are shown, names stay).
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
                                box ? Box : PushButton, button->objectName(),
                                button->property(kSpareMnemonic).toBool()});
        }
    }
    std::stable_sort(captions.begin(), captions.end(), [](const Caption& a, const Caption& b) {
        return std::tuple(a.spare, a.pages.size(), a.kind, a.control) <
               std::tuple(b.spare, b.pages.size(), b.kind, b.control);
    });
    return captions;
}

/// The letters of a window's captions. Each caption takes the first of its letters that no
/// caption showing with it has. One left without takes a letter whose holders can move to other
/// letters of theirs (a few moves deep), so that nobody loses one. A label that names a field
/// and still has none takes a letter from buttons and boxes, which keep their letter only where
/// they find another: a field is reached by its label alone, a button is also reached by Tab.
/// Both look first among the controls on pages: the window's own buttons and tabs show on every
/// page, and their letters stay as a user learnt them where they can.
class LetterPlan {
public:
    explicit LetterPlan(const std::vector<Caption>& captions) : captions_(captions), letters_(captions.size()) {
        for (const Caption& caption : captions) choices_.push_back(lettersOf(withoutMnemonic(caption.text)));
    }

    std::vector<QChar> letters() {
        // First each caption its first free letter, moving nobody.
        for (std::size_t i = 0; i < captions_.size(); ++i)
            if (letters_[i].isNull()) moveOthers(i, 0);
        for (const Reach reach : {Reach::Pages, Reach::Window}) {
            reach_ = reach;
            for (std::size_t i = 0; i < captions_.size(); ++i)
                if (letters_[i].isNull() && !captions_[i].spare) moveOthers(i, kMovesDeep);
        }
        for (const Reach reach : {Reach::Pages, Reach::Window}) {
            reach_ = reach;
            for (std::size_t i = 0; i < captions_.size(); ++i)
                if (letters_[i].isNull() && captions_[i].kind == Label) takeFromButtons(i);
        }
        // Last, a spare caption still without a letter takes one that controls on pages leave
        // by moving to other letters of theirs; nobody loses one for it.
        reach_ = Reach::Pages;
        for (std::size_t i = 0; i < captions_.size(); ++i)
            if (letters_[i].isNull() && captions_[i].spare) moveOthers(i, kMovesDeep);
        return letters_;
    }

private:
    static constexpr int kMovesDeep = 3;
    /// Which holders may move or give way: those on pages only, or the window's own as well.
    enum class Reach { Pages, Window };

    bool mayChange(const std::vector<std::size_t>& holding) const {
        return reach_ == Reach::Window || std::none_of(holding.begin(), holding.end(), [this](std::size_t other) {
                   return captions_[other].pages.isEmpty() && !captions_[other].spare;
               });
    }

    /// Controls on the same page, or one on a page the other's page holds, show together.
    bool showTogether(std::size_t a, std::size_t b) const {
        const QList<const QWidget*>& first = captions_[a].pages;
        const QList<const QWidget*>& second = captions_[b].pages;
        const qsizetype common = std::min(first.size(), second.size());
        return std::equal(first.begin(), first.begin() + common, second.begin());
    }

    std::vector<std::size_t> holders(std::size_t caption, QChar letter) const {
        std::vector<std::size_t> found;
        for (std::size_t other = 0; other < captions_.size(); ++other)
            if (other != caption && letters_[other] == letter && showTogether(caption, other)) found.push_back(other);
        return found;
    }

    /// Gives the caption (which has no letter) one of its letters, moving the holders of that
    /// letter to other letters of theirs, at most `deep` moves in a row; nothing changes where
    /// that fails. A spare holder gives way where it finds no other letter.
    bool moveOthers(std::size_t caption, int deep) {
        for (const QChar letter : choices_[caption]) {
            const std::vector<std::size_t> moving = holders(caption, letter);
            if (moving.empty()) {
                letters_[caption] = letter;
                return true;
            }
            const bool onTheWay =
                std::any_of(moving.begin(), moving.end(), [this](std::size_t other) { return moving_[other]; });
            if (deep == 0 || onTheWay || !mayChange(moving)) continue;
            const std::vector<QChar> before = letters_;
            letters_[caption] = letter;
            moving_[caption] = true;  // no holder moving on takes its letter back
            bool moved = true;
            for (const std::size_t other : moving) {
                letters_[other] = QChar();
                if (!moveOthers(other, deep - 1) && !captions_[other].spare) {
                    moved = false;
                    break;
                }
            }
            moving_[caption] = false;
            if (moved) return true;
            letters_ = before;
        }
        return false;
    }

    /// Gives the label its first letter held by buttons and boxes only; they take another
    /// letter where they find one.
    void takeFromButtons(std::size_t label) {
        for (const QChar letter : choices_[label]) {
            const std::vector<std::size_t> holding = holders(label, letter);
            const bool buttonsOnly = std::all_of(holding.begin(), holding.end(), [this](std::size_t other) {
                return captions_[other].kind == PushButton || captions_[other].kind == Box;
            });
            if (!buttonsOnly || !mayChange(holding)) continue;
            for (const std::size_t other : holding) letters_[other] = QChar();
            letters_[label] = letter;
            for (const std::size_t other : holding) moveOthers(other, kMovesDeep);
            return;
        }
    }

    const std::vector<Caption>& captions_;
    std::vector<QList<QChar>> choices_;
    std::vector<QChar> letters_;
    std::vector<bool> moving_ = std::vector<bool>(captions_.size());
    Reach reach_ = Reach::Pages;
};

}  // namespace

void assignMnemonics(QWidget& window) {
    // Every letter is chosen anew from the texts as they stand, so that a window relabelled in
    // another language gets the letters a window loaded in it gets.
    const std::vector<Caption> captions = captionsOf(window);
    const std::vector<QChar> letters = LetterPlan(captions).letters();
    for (std::size_t i = 0; i < captions.size(); ++i) markLetter(captions[i], letters[i]);
}

void nameField(QLabel& label, QWidget& field) {
    label.setBuddy(field.focusProxy() != nullptr ? field.focusProxy() : &field);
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
