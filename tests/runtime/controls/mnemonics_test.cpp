// Mnemonics chosen in code for texts of any language: one letter per control in a window,
// buttons first, marks already there kept, texts without letters and toolbar buttons left alone.

#include "runtime/controls/Mnemonics.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using controls::assignMnemonics;
using controls::withoutMnemonic;

/// The marked letters of the texts, lower-cased, in order ('-' for none).
QString letters(const QStringList& texts) {
    // Each text adds exactly one character, so a position in the result names its control:
    // "S&ound", "15" and "&End" give "o-e".
    QString found;
    for (const QString& text : texts) {
        const int mark = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        found += mark >= 0 ? text[mark + 1].toLower() : QLatin1Char('-');
    }
    return found;
}

TEST(Mnemonics, EachControlGetsALetterOfItsOwnInEnglishAndGerman) {
    // Initials of later words come before letters inside the first one: with O taken by OK, "Open
    // the file" gets t, not p. Ü and Ö are passed over, so "Übernehmen" gets b and "Öffnen" f.
    // Where all begin alike, the choice moves along the word: Save s, Search e, Send n.
    const struct {
        const char* language;
        QStringList buttons;
        QStringList boxes;
        QString expected;  // the buttons' letters, then the boxes'
    } cases[] = {
        {"English", {"OK", "Cancel", "Apply"}, {"Open the file", "Run the program", "Ask before the action"}, "ocatrb"},
        {"German", {"OK", "Abbrechen", "Übernehmen"}, {"Öffnen", "Ausführen", "Vorher fragen"}, "oabfuv"},
        {"the same first letters", {"Save", "Search", "Send"}, {"Sound", "Status"}, "senot"},
    };
    for (const auto& c : cases) {
        QWidget window;
        QStringList texts;
        QList<QAbstractButton*> controls;
        for (const QString& text : c.buttons) controls << new QPushButton(text, &window);
        for (const QString& text : c.boxes) controls << new QCheckBox(text, &window);
        assignMnemonics(window);
        for (const QAbstractButton* control : controls) texts << control->text();
        EXPECT_EQ(letters(texts), c.expected) << c.language << ": " << texts.join(QLatin1Char('|')).toStdString();
        // Taking the mark out must give back the text the control was made with, so choosing a
        // letter changes nothing else in it.
        for (int i = 0; i < controls.size(); ++i)
            EXPECT_EQ(withoutMnemonic(controls[i]->text()), (c.buttons + c.boxes)[i]) << "the text reads the same";
    }
}

TEST(Mnemonics, WrittenAmpersandsStayTextsWithoutLettersAndToolbarsAreLeftAloneAndLettersAreChosenAnew) {
    QWidget window;
    auto* marked = new QPushButton(QStringLiteral("E&xit"), &window);
    auto* fish = new QPushButton(QStringLiteral("Fish && Chips"), &window);
    auto* exit = new QPushButton(QStringLiteral("Exit"), &window);
    auto* minute = new QCheckBox(QStringLiteral("15"), &window);
    auto* toolBar = new QToolBar(&window);
    QAction* tool = toolBar->addAction(QStringLiteral("Options"));
    auto* tabs = new QTabWidget(&window);
    tabs->addTab(new QWidget, QStringLiteral("General"));
    tabs->addTab(new QWidget, QStringLiteral("Email"));
    auto* field = new QLineEdit(&window);
    auto* label = new QLabel(QStringLiteral("Server:"), &window);
    // In Qt a label's mnemonic moves the focus to its buddy, so this call is what makes the label
    // worth a letter.
    label->setBuddy(field);
    auto* plain = new QLabel(QStringLiteral("Status"), &window);
    assignMnemonics(window);
    EXPECT_EQ(marked->text(), QStringLiteral("&Exit")) << "an old mark is chosen anew";
    EXPECT_EQ(fish->text(), QStringLiteral("&Fish && Chips"));
    EXPECT_EQ(exit->text(), QStringLiteral("E&xit")) << "E is taken";
    EXPECT_EQ(minute->text(), QStringLiteral("15"));
    EXPECT_EQ(tool->text(), QStringLiteral("Options"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("&General"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("E&mail"));
    EXPECT_EQ(label->text(), QStringLiteral("&Server:"));
    EXPECT_EQ(plain->text(), QStringLiteral("Status")) << "a label without a buddy reaches nothing";
    // The mark is dropped and the doubled ampersand is read as one.
    EXPECT_EQ(withoutMnemonic(fish->text()), QStringLiteral("Fish & Chips"));

    // A second call starts afresh and does not build on the marks of the first. "Beenden" takes b,
    // which leaves e to "Exit"; the Email tab comes later, finds e taken as before and stays at m.
    marked->setText(QStringLiteral("Beenden"));  // relabelled in another language
    assignMnemonics(window);
    EXPECT_EQ(marked->text(), QStringLiteral("&Beenden"));
    EXPECT_EQ(exit->text(), QStringLiteral("&Exit")) << "E is free again";
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("E&mail"));
}

// A letter has to be unique only among controls that can be seen at once: those of one page
// together with the window's own, tab titles included. Both boxes may therefore have o, while
// neither may have the s of Save.
TEST(Mnemonics, PagesThatNeverShowTogetherShareLettersButNotTheWindowsOwn) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget(&window);
    layout->addWidget(tabs);
    QList<QCheckBox*> sound;
    for (const char* page : {"First", "Second"}) {
        auto* content = new QWidget;
        auto* rows = new QVBoxLayout(content);
        rows->addWidget(sound.emplaceBack(new QCheckBox(QStringLiteral("Sound"))));
        tabs->addTab(content, QString::fromLatin1(page));
    }
    // Created after the boxes on the pages and still given S, so the order of creation does not
    // decide between the window's controls and a page's.
    auto* ok = new QPushButton(QStringLiteral("Save"), &window);
    layout->addWidget(ok);
    assignMnemonics(window);
    EXPECT_EQ(ok->text(), QStringLiteral("&Save")) << "the window's own first";
    EXPECT_EQ(sound[0]->text(), QStringLiteral("S&ound"));
    EXPECT_EQ(sound[1]->text(), QStringLiteral("S&ound")) << "the same letter on the other page";
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("&First"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("S&econd"));
}

TEST(Mnemonics, OnACrowdedPageOthersMoveOrGiveWaySoThatEveryLabelReachesItsField) {
    // A label with a buddy may push others aside. For "A:" the button "AB" moves from a to b; with
    // "BC" holding b, that one moves on to c first. A control with nowhere to go loses its letter:
    // in the fourth case "A" goes without, so that "AB" keeps b and the label gets a.
    const struct {
        const char* what;
        QStringList buttons;
        QStringList boxes;
        QString label;
        QString expected;  // the buttons' letters, the boxes', then the label's
    } cases[] = {
        {"a button moves to its next letter", {"AB"}, {}, "A:", "ba"},
        {"moves in a row", {"AB", "BC"}, {}, "A:", "bca"},
        {"a box that finds no other letter gives way", {}, {"A"}, "A:", "-a"},
        {"a button gives way", {"A", "AB"}, {}, "AB:", "-ba"},
        {"room for everyone: nothing moves", {"Save"}, {"Print"}, "Name:", "spn"},
    };
    for (const auto& c : cases) {
        QWidget window;
        QList<QWidget*> controls;
        for (const QString& text : c.buttons) controls << new QPushButton(text, &window);
        for (const QString& text : c.boxes) controls << new QCheckBox(text, &window);
        auto* label = new QLabel(c.label, &window);
        label->setBuddy(new QLineEdit(&window));
        assignMnemonics(window);
        QStringList texts;
        // The cast holds because the list contains only push buttons and check boxes, both derived
        // from QAbstractButton; the label is added separately.
        for (QWidget* control : controls) texts << static_cast<QAbstractButton*>(control)->text();
        texts << label->text();
        EXPECT_EQ(letters(texts), c.expected) << c.what << ": " << texts.join(QLatin1Char('|')).toStdString();
    }
}

TEST(Mnemonics, PanesMarkedAsPagesOfTheirOwnShareLetters) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QList<QLabel*> every;
    for (int pane = 0; pane < 2; ++pane) {
        auto* content = new QWidget(&window);
        // Both panes stand in one layout and nothing hides either, so this property alone makes
        // them count as separate pages. It has to be set before assignMnemonics runs.
        content->setProperty(controls::kOwnPage, true);
        auto* rows = new QVBoxLayout(content);
        rows->addWidget(every.emplaceBack(new QLabel(QStringLiteral("Every"))));
        auto* field = new QLineEdit;
        rows->addWidget(field);
        every.last()->setBuddy(field);
        layout->addWidget(content);
    }
    // As one of the window's own controls it takes E before the panes choose, which leaves v as
    // the next letter of "Every" on each of them.
    auto* end = new QCheckBox(QStringLiteral("End"), &window);
    layout->addWidget(end);
    assignMnemonics(window);
    EXPECT_EQ(end->text(), QStringLiteral("&End"));
    EXPECT_EQ(every[0]->text(), QStringLiteral("E&very"));
    EXPECT_EQ(every[1]->text(), QStringLiteral("E&very")) << "the same letter on the other pane";
}

TEST(Mnemonics, ALabelOnAPageTakesTheLetterOfABoxOnItsPageBeforeOneOfTheWindowsOwnButtons) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* save = new QPushButton(QStringLiteral("Ab"), &window);  // shows on every page
    layout->addWidget(save);
    auto* pane = new QWidget(&window);
    pane->setProperty(controls::kOwnPage, true);
    layout->addWidget(pane);
    auto* rows = new QVBoxLayout(pane);
    auto* box = new QCheckBox(QStringLiteral("Ba"));
    auto* label = new QLabel(QStringLiteral("Ab:"));
    auto* field = new QLineEdit;
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* control : {static_cast<QWidget*>(box), static_cast<QWidget*>(label), static_cast<QWidget*>(field)})
        rows->addWidget(control);
    label->setBuddy(field);
    assignMnemonics(window);
    // Save starts with a and the box with b, and the label can use only these two. It takes b from
    // the box, which finds its other letter a held by Save and goes without.
    EXPECT_EQ(letters({save->text(), box->text(), label->text()}), QStringLiteral("a-b"));
}

// A spare caption (a Cancel button) chooses after everybody, among the letters they leave, and
// gives its letter up where another control can have one only so: on a page that needs its
// letters it goes without; where one is left, it has it.
TEST(Mnemonics, ASpareButtonTakesOnlyALetterTheOthersLeave) {
    // "Cancel" tries its letters in turn: a after "Check All" has c, n when a is gone as well, and
    // none once c, a, n, e and l are all held. In the last case "Ab" first has a and the spare b;
    // "Ab" then moves to b, "A" gets a, and the spare is left without.
    const struct {
        const char* name;
        QStringList others;
        QString spare;
        QString expected;  // the others' letters, then the spare's
    } cases[] = {
        {"a letter left", {"Save", "Check All"}, "Cancel", "sca"},
        {"its first letters taken", {"Close", "Add"}, "Cancel", "can"},
        {"every letter taken", {"Close", "Apply", "Next", "Edit", "Line"}, "Cancel", "canel-"},
        // "A" can have its letter only when "Ab" moves to the spare's one.
        {"needed by another", {"Ab", "A"}, "B", "ba-"},
    };
    for (const auto& c : cases) {
        QWidget window;
        // Created before the others, so its choosing last comes from the property and not from its
        // place among the window's children.
        auto* cancel = new QPushButton(c.spare, &window);
        cancel->setProperty(controls::kSpareMnemonic, true);
        QList<QPushButton*> others;
        for (const QString& text : c.others) others << new QPushButton(text, &window);
        assignMnemonics(window);
        QStringList texts;
        for (const QPushButton* other : others) texts << other->text();
        texts << cancel->text();
        EXPECT_EQ(letters(texts), c.expected) << c.name << ": " << texts.join(QLatin1Char('|')).toStdString();
    }
}

}  // namespace
