// The options window's database page and its tests (sound, popups, mail): a new database in place of an existing
// file (the old file intact when the creation fails before its rename), the move within a
// file system and across file systems with the new place stored, the move's refusals, every
// database command refused in the read-only access mode, and the test popups shown and stopped.

#include "OptionsWindowFixture.h"

#include "tests/storage/MaintenanceStepHook.h"
#include "tests/support/SecondFileSystem.h"

#include "ui/main/CommandTable.h"
#include "texts/InterfaceTexts.h"
#include "ui/main/mCommonWindows.h"

#include "app/AccessConnection.h"

#include "runtime/controls/DesktopPopups.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/dao/DaoErrors.h"
#include "storage/DatabaseReplacement.h"
#include "storage/StorageState.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

namespace optionstest {
namespace {

QByteArray hashOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QString storedDatabasePath() {
    return vb::GetSetting(mRegSettings::kProgramTitle, QStringLiteral("DatabaseLocation"), QStringLiteral("Path"),
                          QStringLiteral("<missing>"));
}

/// The number of Tasks rows of the database in use.
qint32 tasksInUse() {
    return gDatabase.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Tasks"), dao::dbOpenSnapshot).Fields(0).Value().toLong();
}

class OptionsDatabaseTest : public OptionsWindowTest {
protected:
    ~OptionsDatabaseTest() override { storagetest::setStepHook({}); }

    /// The file dialog answers `path` for the next create or open command.
    void chooseFile(const QString& path) {
        dialogs->fileAnswer.accepted = true;
        dialogs->fileAnswer.files = QStringList{path};
    }
    /// A folder of the documents folder, made now.
    QString newFolder(const QString& name) {
        const QString folder = documents.file(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }
    /// A copy of the test's task database (with its two tasks) at `path`.
    void copyDatabaseTo(const QString& path) { ASSERT_TRUE(QFile::copy(db.path(), path)); }

    void addTwoTasks() {
        addTask(maintest::TaskRow::hourly(QStringLiteral("5"), at(0, 0)), QStringLiteral("first"), at(10, 0));
        addTask(maintest::TaskRow::hourly(QStringLiteral("9"), at(0, 0)), QStringLiteral("second"), at(10, 0));
    }
};

TEST_F(OptionsDatabaseTest, CreateReplacesAnExistingFileOnlyWithACompleteDatabase) {
    addTwoTasks();
    const QString target = documents.file(QStringLiteral("other.qlby"));
    copyDatabaseTo(target);
    const QByteArray before = hashOf(target);
    Form4& window = open();

    // A failure after the new database is complete but before it replaces the file.
    storagetest::setStepHook([](storage::MaintenanceStep step) {
        if (step == storage::MaintenanceStep::CreateBeforeReplace) dao::raise(dao::err::kPermissionDenied);
    });
    chooseFile(target);
    window.Command1_Click();
    EXPECT_EQ(hashOf(target), before) << "the old file is intact";
    EXPECT_FALSE(QFileInfo::exists(storage::CreationTempName(target)));
    EXPECT_TRUE(gNotConnected);

    // Without the failure the new, empty database takes its place and is the one in use.
    storagetest::setStepHook({});
    chooseFile(target);
    boxes->shown.clear();
    window.Command1_Click();
    EXPECT_FALSE(gNotConnected);
    EXPECT_EQ(gDatabasePath, target);
    EXPECT_EQ(storedDatabasePath(), target);
    EXPECT_EQ(tasksInUse(), 0);
    EXPECT_EQ(window.fdDatabasePath->toPlainText(), target);
    EXPECT_TRUE(window.bnMoveDatabase->isEnabled());
}

TEST_F(OptionsDatabaseTest, AnotherDatabaseTakenIntoUseClosesTheEditorsAMoveKeepsThem) {
    const QString other = documents.file(QStringLiteral("other.qlby"));
    copyDatabaseTo(other);
    const QString folder = newFolder(QStringLiteral("moved"));
    Form4& window = open();
    const struct {
        const char* command;
        std::function<void()> run;
        bool closesEditors;
    } commands[] = {
        {"Open", [&] { chooseFile(other); window.bnDatabasePath_Click(); }, true},
        {"Create", [&] { chooseFile(documents.file(QStringLiteral("new.qlby"))); window.Command1_Click(); }, true},
        {"Move", [&] { dialogs->folderAnswer = folder; window.bnMoveDatabase_Click(); }, false},
        {"Clear", [&] { boxes->answers.push_back(os::msgbox::vbYes); window.bnClearDatabase_Click(); }, true},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        log.calls.clear();
        c.run();
        EXPECT_FALSE(gNotConnected);
        EXPECT_EQ(log.calls.count(QStringLiteral("closeEditorsForDatabaseChange")), c.closesEditors ? 1 : 0);
    }
}

TEST_F(OptionsDatabaseTest, CreateAddsTheExtensionAndNeverReplacesAFolder) {
    Form4& window = open();
    const QString folder = newFolder(QStringLiteral("taken.qlby"));
    chooseFile(documents.file(QStringLiteral("taken")));  // becomes taken.qlby, the folder
    window.Command1_Click();
    EXPECT_EQ(shownMessages(), QStringList{lggUnconfirmedReplace.arg(folder)});
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(gDatabasePath, db.path()) << "nothing changed";

    boxes->shown.clear();
    chooseFile(folder);
    window.Command1_Click();
    EXPECT_EQ(shownMessages(), QStringList{lggNotAFile.arg(folder)});
    EXPECT_TRUE(QFileInfo(folder).isDir());

    boxes->shown.clear();
    chooseFile(documents.file(QStringLiteral("fresh")));
    window.Command1_Click();
    EXPECT_EQ(gDatabasePath, documents.file(QStringLiteral("fresh.qlby")));
    EXPECT_TRUE(QFileInfo(gDatabasePath).isFile());
    EXPECT_FALSE(gNotConnected);
}

TEST_F(OptionsDatabaseTest, MoveWithinAFileSystemStoresTheNewPlace) {
    addTwoTasks();
    const QString source = db.path();
    const QString folder = newFolder(QStringLiteral("moved"));
    const QString target = folder + QLatin1Char('/') + QFileInfo(source).fileName();
    Form4& window = open();
    dialogs->folderAnswer = folder;
    window.bnMoveDatabase_Click();
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join('\n').toStdString();
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(gDatabasePath, target);
    EXPECT_EQ(storedDatabasePath(), target);
    EXPECT_EQ(window.fdDatabasePath->toPlainText(), target);
    EXPECT_FALSE(gNotConnected);
    EXPECT_FALSE(gReadOnly);
    EXPECT_EQ(tasksInUse(), 2);
}

TEST_F(OptionsDatabaseTest, MoveAcrossFileSystemsStoresTheNewPlace) {
    testsupport::SecondFileSystem other(documents.path());
    if (other.path().isEmpty()) GTEST_SKIP() << other.how().toStdString();
    addTwoTasks();
    const QString source = db.path();
    const QString target = other.path() + QLatin1Char('/') + QFileInfo(source).fileName();
    Form4& window = open();
    dialogs->folderAnswer = other.path();
    window.bnMoveDatabase_Click();
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(gDatabasePath, target);
    EXPECT_EQ(storedDatabasePath(), target);
    EXPECT_FALSE(gNotConnected);
    EXPECT_EQ(tasksInUse(), 2);
    storage::closeConnection();  // before the file system goes
}

TEST_F(OptionsDatabaseTest, AMoveThatCannotBeDoneLeavesTheDatabaseWhereItWas) {
    addTwoTasks();
    const QString source = db.path();
    const QString name = QFileInfo(source).fileName();
    Form4& window = open();

    // Its own folder (the target is the file itself), and a folder that holds that name already.
    const QString taken = newFolder(QStringLiteral("taken"));
    QFile occupant(taken + QLatin1Char('/') + name);
    ASSERT_TRUE(occupant.open(QIODevice::WriteOnly));
    occupant.write("someone else's");
    occupant.close();
    for (const QString& folder : {QFileInfo(source).absolutePath(), taken}) {
        SCOPED_TRACE(folder.toStdString());
        boxes->shown.clear();
        dialogs->folderAnswer = folder;
        window.bnMoveDatabase_Click();
        EXPECT_EQ(shownMessages(), QStringList{lggAbortDatabaseMove});
        EXPECT_TRUE(QFileInfo(source).isFile());
        EXPECT_EQ(gDatabasePath, source);
        EXPECT_FALSE(gNotConnected);
    }
    QFile kept(taken + QLatin1Char('/') + name);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("someone else's"));

    // A folder that vanished after it was chosen: a failure of no class is reported once, and
    // the program is connected again to the file at its old place.
    boxes->shown.clear();
    dialogs->folderAnswer = documents.file(QStringLiteral("vanished"));
    window.bnMoveDatabase_Click();
    EXPECT_EQ(reports->reports.size(), 1);
    EXPECT_TRUE(QFileInfo(source).isFile());
    EXPECT_EQ(gDatabasePath, source);
    EXPECT_EQ(storedDatabasePath(), QStringLiteral("<missing>"));
    EXPECT_FALSE(gNotConnected);
    reports->reports.clear();

    // The dialog cancelled: nothing happens.
    boxes->shown.clear();
    dialogs->folderAnswer.clear();
    window.bnMoveDatabase_Click();
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(gDatabasePath, source);
    EXPECT_EQ(tasksInUse(), 2);
}

TEST_F(OptionsDatabaseTest, AFullFileSystemKeepsTheDatabaseAndSaysSo) {
    addTwoTasks();
    testsupport::SecondFileSystem small(documents.path(), 8 * 1024);
    if (!small.ownMount()) GTEST_SKIP() << "no tmpfs of a chosen size: " << small.how().toStdString();
    const QString source = db.path();
    Form4& window = open();
    dialogs->folderAnswer = small.path();
    window.bnMoveDatabase_Click();
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_TRUE(boxes->shown.first().prompt.startsWith(lggF5Mess333)) << boxes->shown.first().prompt.toStdString();
    EXPECT_TRUE(QDir(small.path()).isEmpty());
    EXPECT_EQ(gDatabasePath, source);
    EXPECT_EQ(storedDatabasePath(), QStringLiteral("<missing>"));
    EXPECT_FALSE(gNotConnected) << "connected again to the file at its old place";
    EXPECT_EQ(tasksInUse(), 2);
}

TEST_F(OptionsDatabaseTest, EveryDatabaseCommandIsRefusedInReadOnlyAccess) {
    addTwoTasks();
    const QString source = db.path();
    Form4& window = open();
    gAccessReadOnly = true;
    const QByteArray before = hashOf(source);
    chooseFile(documents.file(QStringLiteral("new.qlby")));
    dialogs->folderAnswer = newFolder(QStringLiteral("moved"));
    const struct {
        const char* name;
        void (Form4::*command)();
    } commands[] = {
        {"create", &Form4::Command1_Click},
        {"open", &Form4::bnDatabasePath_Click},
        {"move", &Form4::bnMoveDatabase_Click},
        {"clear", &Form4::bnClearDatabase_Click},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        boxes->shown.clear();
        (window.*c.command)();
        EXPECT_EQ(shownMessages(), QStringList{lggFullAccessNeeded});
    }
    EXPECT_TRUE(dialogs->fileRequests.isEmpty()) << "no dialog was offered";
    EXPECT_TRUE(dialogs->folderRequests.isEmpty());
    EXPECT_EQ(gDatabasePath, source);
    EXPECT_EQ(hashOf(source), before);
    EXPECT_FALSE(QFileInfo::exists(documents.file(QStringLiteral("new.qlby"))));
    EXPECT_EQ(tasksInUse(), 2);
}

/// The login for full access, answered as the user would: with the full-access password
/// (full access in force, the database open for writing) or not at all.
class ScriptedFullAccessLogin final : public mainwindow::AccessWindows {
public:
    explicit ScriptedFullAccessLogin(bool grant) : grant_(grant) {}
    bool login() override { return true; }
    bool loginForFullAccess(QWidget*) override {
        ++asked;
        if (!grant_) return false;
        gAccessReadOnly = false;
        dbaccess::ConnectForAccess(false);
        return true;
    }
    void openAbout() override {}
    int asked = 0;

private:
    bool grant_;
};

// A user in read-only access who knows the full-access password was refused every command
// that could lead to full access. The command now asks the login, and with full access gained
// the main window takes it into use (its commands, its tick) before the command goes on.
TEST_F(OptionsDatabaseTest, ACommandInReadOnlyAccessGoesOnOnceTheLoginGaveFullAccess) {
    addTwoTasks();
    Form4& window = open();
    gAccessReadOnly = true;
    dbaccess::ConnectForAccess(true);
    gForm1->ROSwitch();
    mCommon::RORestrictions(gForm1);
    ASSERT_FALSE(gForm1->CommandBars1->isEnabled(mainwindow::cmd::kAddNew));
    for (const bool grant : {false, true}) {
        SCOPED_TRACE(grant);
        const auto login = std::make_shared<ScriptedFullAccessLogin>(grant);
        const registry::Scoped<mainwindow::AccessWindows> installed{login};
        boxes->shown.clear();
        window.bnDatabasePath_Click();  // the file dialog is then cancelled
        EXPECT_EQ(login->asked, 1);
        EXPECT_EQ(shownMessages().isEmpty(), grant);
        EXPECT_EQ(dialogs->fileRequests.size(), grant ? 1 : 0) << "the command goes on only with full access";
        EXPECT_EQ(gReadOnly, !grant);
        EXPECT_EQ(gForm1->CommandBars1->isEnabled(mainwindow::cmd::kAddNew), grant);
        EXPECT_EQ(gDatabase.Updatable(), grant);
    }
    EXPECT_EQ(tasksInUse(), 2);
}

TEST_F(OptionsDatabaseTest, ThePopupTestShowsTestPopupsAndStopClosesThem) {
    // The fixture's recorder is put aside: the reminder handling's own popups show.
    registry::Scoped<options::TestPopups> realPopups{std::shared_ptr<options::TestPopups>()};
    Form4& window = open();
    const controls::DesktopPopups& places = gForm1->PopupControl1;
    const auto showing = [&] {
        int count = 0;
        for (int i = 0; i < places.count(); ++i)
            if (places.place(i).state() != controls::PopupState::Closed) ++count;
        return count;
    };
    window.opPopupPosition->setValue(2);
    window.opPopupAnimation->setValue(0);
    window.bnPopupTest_Click();
    EXPECT_EQ(showing(), 3);
    for (int i = 0; i < places.count(); ++i) {
        if (places.place(i).state() != controls::PopupState::Closed) {
            EXPECT_EQ(places.place(i).tag(), QStringLiteral("0"));
        }
    }
    window.bnPopupTest_Click();
    EXPECT_EQ(showing(), 3) << "a new test replaces the running one";
    window.bnPopupStopTest_Click();
    EXPECT_EQ(showing(), 0);
}

TEST_F(OptionsDatabaseTest, ThePopupTestUsesTheCornerAndAnimationChosenOnThePage) {
    Form4& window = open();
    window.opPopupPosition->setValue(3);
    window.opPopupAnimation->setValue(2);
    window.bnPopupTest_Click();
    EXPECT_EQ(popups->calls, QStringList{QStringLiteral("show 3 2")});
}

TEST_F(OptionsDatabaseTest, TheSoundTestPlaysTheFileOnThePageAlsoWithSoundOff) {
    gEnableSound = false;
    Form4& window = open();
    window.fdDefaultSound->setText(QStringLiteral("/srv/typed.wav"));
    window.bnPlay_Click();
    EXPECT_TRUE(sound->calls.contains(QStringLiteral("open /srv/typed.wav tune"))) << sound->calls.join(',').toStdString();
    EXPECT_TRUE(sound->calls.contains(QStringLiteral("play tune")));
    EXPECT_EQ(storedPreference(QStringLiteral("DefaultSound")), QStringLiteral("<missing>")) << "a test stores nothing";
}

TEST_F(OptionsDatabaseTest, TheMailTestSendsWhatThePageShows) {
    gEmailSMTPServer = QStringLiteral("stored.example.org");
    Form4& window = open();
    mail::setHandOver(&mail);  // in place of the main window's mail service
    window.txtServer->setText(QStringLiteral("127.0.0.1"));
    window.txtPort->setText(QStringLiteral("2525"));
    window.txtFrom->setText(QStringLiteral("me@example.org"));
    window.txtTo->setText(QStringLiteral("you@example.org"));
    window.chAuthentication->setChecked(true);
    window.txtUserName->setText(QStringLiteral("me"));
    window.txtPassword->setText(QStringLiteral("typed secret"));
    window.cmbTest_Click();
    ASSERT_EQ(mail.testRequests.size(), 1);
    const mail::MailRequest& sent = mail.testRequests.first();
    EXPECT_EQ(sent.server, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(sent.port, 2525);
    EXPECT_EQ(sent.to, QStringLiteral("you@example.org"));
    EXPECT_TRUE(sent.authentication);
    EXPECT_EQ(sent.subject, lggQuillaby);
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(storedPreference(QStringLiteral("EmailSMTPServer")), QStringLiteral("<missing>")) << "a test stores nothing";

    window.txtServer->setText(QStringLiteral("   "));
    window.cmbTest_Click();
    EXPECT_EQ(shownMessages(), QStringList{lggSpecifySMTPServer});
    EXPECT_EQ(mail.testRequests.size(), 1);
}

}  // namespace
}  // namespace optionstest
