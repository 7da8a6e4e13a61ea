// The action page: the three switches that exclude each other (message, object, e-mail), the
// object to open, run or show with its chooser and test, and the sound with its chooser and
// play button.

#include "ui/editor/Form2.h"

#include "ui/editor/EditorHost.h"

#include "app/mCommonFiles.h"
#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/mCommonPaths.h"
#include "platform/mCmnDlg.h"
#include "platform/mSound.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/StatePalette.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/MessageBoxes.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

/// The folder browser's root (the computer's drives) and flags (file-system folders only).
constexpr qint32 kBrowseRoot = 17;
constexpr qint32 kBrowseFlags = 1;

}  // namespace

void Form2::setTextBoxLook(QWidget* box, bool enabled) {
    // An editable box has the colour of an editable field (the kind list's), a box that cannot
    // be edited the window's; greyed, it takes the desktop's disabled face.
    const QPalette& colours = enabled ? cmbType->palette() : palette();
    controls::setEnabledFace(*box, colours.color(QPalette::Active, enabled ? QPalette::Base : QPalette::Window));
}

void Form2::chEnableMessage_Click() {
    ErrTrap::topLevel("Form2.chEnableMessage_Click", {}, [&] {
        const bool on = chEnableMessage->isChecked();
        if (on) {
            chEnableTask->setChecked(false);
            chEnableEmail->setChecked(false);
            chEnableTask_Click();
            chEnableEmail_Click();
        }
        fdNote->setEnabled(on);
        lblNote->setEnabled(on);
        setTextBoxLook(fdNote, on);
    });
}

void Form2::chEnableTask_Click() {
    ErrTrap::topLevel("Form2.chEnableTask_Click", {}, [&] {
        const bool on = chEnableTask->isChecked();
        if (on) {
            chEnableMessage->setChecked(false);
            chEnableEmail->setChecked(false);
            chEnableMessage_Click();
            chEnableEmail_Click();
        }
        switchTaskControls(on);
        // A folder keeps "Run" disabled.
        if (on) opFileFolder_Click(opFileFolder->value(0) ? 0 : 1);
    });
}

void Form2::switchTaskControls(bool on) {
    fdObjectPath->setEnabled(on);
    setTextBoxLook(fdObjectPath, on);
    for (QWidget* control : {static_cast<QWidget*>(GroupBox14), static_cast<QWidget*>(GroupBox15),
                             static_cast<QWidget*>(opFileFolder->button(0)), static_cast<QWidget*>(opFileFolder->button(1)),
                             static_cast<QWidget*>(opRunExplorer->button(0)), static_cast<QWidget*>(opRunExplorer->button(1)),
                             static_cast<QWidget*>(bnSelectObject), static_cast<QWidget*>(bnTaskTest),
                             static_cast<QWidget*>(chAskBeforeActionTask)})
        control->setEnabled(on);
}

void Form2::opFileFolder_Click(int index) {
    ErrTrap::topLevel("Form2.opFileFolder_Click(index)", ErrTrap::args(index), [&] {
        if (index != 0) {
            // A folder can only be shown in the file manager.
            opRunExplorer->setValue(1);
            opRunExplorer->button(0)->setEnabled(false);
        } else {
            opRunExplorer->button(0)->setEnabled(true);
        }
    });
}

void Form2::bnSelectObject_Click() {
    ErrTrap::topLevel("Form2.bnSelectObject_Click", {}, [&] {
        if (opFileFolder->value(0)) {
            const QString file = editor::editorHost().SelectFileObject(fdObjectPath->text());
            if (!file.isEmpty()) fdObjectPath->setText(file);
            return;
        }
        QString folder = mCmnDlg::BrowseForFolder(this, lggSelectDisk, fdObjectPath->text(), kBrowseRoot, kBrowseFlags);
        if (folder.isEmpty()) return;
        // A chosen folder is kept with its closing separator; the root is kept as it is.
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        fdObjectPath->setText(folder);
    });
}

void Form2::bnTaskTest_Click() {
    ErrTrap::topLevel("Form2.bnTaskTest_Click", {}, [&] {
        const QString path = fdObjectPath->text();
        if (path.isEmpty()) return;
        QString failure;
        if (opRunExplorer->value(0)) failure = mCommon::ExecuteFile(this, path);
        else if (opFileFolder->value(0)) failure = mCommon::OpenInExplorerList(this, path, true);
        else failure = mCommon::OpenInExplorerList(this, mCommon::SplitingParentFolder(path), false);
        // A failed test says why, instead of doing nothing.
        if (!failure.isEmpty()) os::MsgBox(failure, os::msgbox::vbExclamation, {}, this);
    });
}

void Form2::opSound_Click(int index) {
    ErrTrap::topLevel("Form2.opSound_Click(index)", ErrTrap::args(index), [&] {
        if (opSound->value(0)) {
            for (QWidget* control : {static_cast<QWidget*>(fdDefaultSound), static_cast<QWidget*>(bnDefaultSound),
                                     static_cast<QWidget*>(bnPlay)})
                control->setEnabled(false);
            setTextBoxLook(fdDefaultSound, false);
            fdDefaultSound->clear();
            return;
        }
        const bool ownFile = !opSound->value(1);
        bnDefaultSound->setEnabled(ownFile);
        fdDefaultSound->setText(ownFile ? TaskSoundPath : gDefaultSound);
        fdDefaultSound->setEnabled(true);
        bnPlay->setEnabled(true);
        setTextBoxLook(fdDefaultSound, true);
    });
}

void Form2::bnDefaultSound_Click() {
    ErrTrap::topLevel("Form2.bnDefaultSound_Click", {}, [&] {
        const QString file = editor::editorHost().SelectDefaultSound();
        if (file.isEmpty()) return;
        TaskSoundPath = file;
        fdDefaultSound->setText(file);
    });
}

void Form2::bnPlay_Click() {
    ErrTrap::topLevel("Form2.bnPlay_Click", {}, [&] {
        if (fdDefaultSound->text().isEmpty()) return;
        mSound::PlaySoundFile(fdDefaultSound->text(), QStringLiteral("tune"));
    });
}
