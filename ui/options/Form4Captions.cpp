// Every caption of the options window that is an interface text, the entries of its four
// drop-down lists and the rows of the two remind-later lists. The load uses it, and so does
// the relabelling after a change of language: lists are refilled with their chosen entry and
// current row kept, no value of the window changes, and the fixed captions ("...", "<<") stay
// as they are.

#include "ui/options/Form4.h"

#include "ui/options/LaterMenuEditor.h"

#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/PageList.h"
#include "runtime/controls/VbComboBox.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

// Puts the interface texts into the options window, reading the text globals at the moment of the
// call, so a new language has to be loaded into them before SetCaptions runs. SetCaptions goes
// through the pages, hands drop-downs and remind-later lists to the two refill helpers and leaves
// the last two pages to setPopupAndLanguageCaptions. Choices are carried over by position, not by
// text, since the text is what changes. The page list and the mnemonics come last, once the
// captions are in place.
void Form4::refillCombo(controls::VbComboBox* combo, std::initializer_list<const QString*> entries) {
    // Read before clear(), which drops the entries and the choice with them.
    const int chosen = combo->listIndex();
    combo->clear();
    for (const QString* entry : entries) combo->addItem(*entry);
    // With no choice yet the index is negative and nothing is selected. With index 2 of three
    // entries, 2 < 3 holds and the same position is chosen again under its new text.
    if (chosen >= 0 && chosen < combo->listCount()) combo->setListIndex(chosen);
}

// Both current rows are read first, because showLaterMenuRows clears the list it fills and brings
// back only selection marks and scroll position. The active list is rebuilt from gLaterMenuItems,
// so edits not yet stored there are lost here.
void Form4::refillLaterMenuLists() {
    const int allRow = lstMenuSet->currentRow();
    const int workRow = lstMenuWork->currentRow();
    showLaterMenuRows(lstMenuSet, options::AllLaterMenuChoices());
    // The active list shows the live list, as stored by the save that came just before.
    LoadLaterMenu();
    // Row -1 means there was no current row. Depending on the list's selection mode, setCurrentRow
    // may also select the row.
    if (allRow >= 0 && allRow < lstMenuSet->count()) lstMenuSet->setCurrentRow(allRow);
    // The rebuilt list can be shorter than before: old row 5 in a list of five rows fails 5 < 5
    // and is dropped.
    if (workRow >= 0 && workRow < lstMenuWork->count()) lstMenuWork->setCurrentRow(workRow);
}

void Form4::SetCaptions() {
    GroupBox2->setTitle(lggShowMissedReminders);
    setWindowTitle(lggOptions);
    refillCombo(cmbBackupPeriod, {&lggMinutess, &lggHourss});
    TabControl1->setTabText(kGeneralPage, lggGeneral);
    chStartUp->setText(lggStartUp);
    chShowToolTip->setText(lggShowToolTips);
    chShowToolText->setText(lggShowToolText);
    chStatusbar->setText(lggShowStatusbar);
    chDeleteReminderWarning->setText(lggWarningReminderDelete);
    TabControl1->setTabText(kWindowPage, lggWindowSettings);
    chSaveWindowLocation->setText(lggSaveWindowPosition);
    chSaveWindowSize->setText(lggSaveWindowSize);
    GroupBox1->setTitle(lggCloseWindow);
    chWindowAnimation1->setText(lggCloseWindowFadeEffect);
    Label5->setText(lggSlow);
    Label4->setText(lggFast);
    TabControl1->setTabText(kDatabasePage, lggDatabase);
    lbLocation->setText(lggLocationColon);
    lbSize->setText(lggFileSizeColon);
    Command1->setText(lggCreateNewDatabase);
    bnDatabasePath->setText(lggOpenDatabase);
    bnMoveDatabase->setText(lggMoveDatabaseTo);
    bnClearDatabase->setText(lggClearDatabase);
    bnAccessOptions->setText(lggAccessOptions);
    TabControl1->setTabText(kBackupPage, lggBackup);
    Label1->setText(lggBackupLocation);
    Label2->setText(lggMakeBackupEach);
    Label3->setText(lggNumberOfCopies);
    bnOK->setText(lggOK);
    bnCancel->setText(lggCancel);
    bnApply->setText(lggApply);
    TabControl1->setTabText(kSoundPage, lggSound);
    chEnableSound->setText(lggEnableSound);
    Label6->setText(lggDefaultSoundColon);
    chEnablePrivateProtection->setText(lggEnablePrivateProtection);
    bnPlay->setText(lggPlay);
    TabControl1->setTabText(kEmailPage, lggEmail);
    lblServer->setText(lggSMTPServer);
    lblPort->setText(lggPort);
    lblFrom->setText(lggSenderEmail);
    lblTo->setText(lggRecipientEmail);
    cmbTest->setText(lggSendTestEmail);
    fraOptions->setTitle(lggOptions);
    lblPriority->setText(lggPriority);
    lblMailFormat->setText(lggMailFormat);
    chAuthentication->setText(lggSMTPAuthentication);
    lblUsername->setText(lggUsername);
    lblPassword->setText(lggPassword);
    // The order is part of the meaning: position 0 is normal, 1 high, 2 low. Reordering the
    // entries would make a kept index stand for another priority.
    refillCombo(cmbPriority, {&lggNormal, &lggHigh, &lggLow});
    refillCombo(cmbMailFormat, {&lggPlainText, &lggHtml});
    TabControl1->setTabText(kTrayPage, lggTrayIcon);
    Frame8->setTitle(lggLeftMouseClick);
    opActionType->setCaption(0, lggSingleClick);
    opActionType->setCaption(1, lggDoubleClick);
    Label7->setText(lggLeftMouseClickAction);
    refillCombo(cmbIconClickAction, {&lggHideRestore, &lggAddNewReminder, &lggEnablePrivateProtection2});
    chSingleReminders->setText(lggSingleReminders2);
    chPeriodicReminders->setText(lggPeriodicReminders2);
    TabControl1->setTabText(kLaterMenuPage, lggCustomizeLaterMenu);
    bnMultiUp->setText(lggUp);
    bnMultiDown->setText(lggDown);
    bnRemove->setText(lggRemove);
    bnRestoreDefaults->setText(lggRestoreDefaults);
    Label9->setText(lggSelectedMenuItems);
    Label8->setText(lggAllMenuItems);
    refillLaterMenuLists();
    setPopupAndLanguageCaptions();
    // Runs after setPopupAndLanguageCaptions, which sets the last two tab texts.
    lstPages->syncTexts();
    // Stays last, as a later setText would replace a caption whole, along with any mnemonic in it.
    controls::assignMnemonics(*this);
}

void Form4::setPopupAndLanguageCaptions() {
    TabControl1->setTabText(kPopupPage, lggMessagesPage);
    GroupBox3->setTitle(lggPopupPosition);
    const QString* corners[] = {&lggLowerRightCorner, &lggLowerLeftCorner, &lggUpperRightCorner, &lggUpperLeftCorner};
    // These buttons are numbered from 1 but the array from 0: button 1 takes corners[0], lower
    // right, and button 4 takes corners[3], upper left.
    for (int i = 1; i <= 4; ++i) opPopupPosition->setCaption(i, *corners[i - 1]);
    GroupBox4->setTitle(lggPopupAnimation);
    const QString* animations[] = {&lggAnimationNone, &lggAnimationFade, &lggAnimationSlide, &lggAnimationUnfold};
    // Unlike the corners, the animation buttons count from 0, so button and array index agree.
    for (int i = 0; i < 4; ++i) opPopupAnimation->setCaption(i, *animations[i]);
    bnPopupTest->setText(lggTest);
    bnPopupStopTest->setText(lggStopTest);
    TabControl1->setTabText(kLanguagePage, lggLanguagePage);
    Label10->setText(lggAvailableLanguages);
    bnNewLanguage->setText(lggHowToAddLanguage);
}
