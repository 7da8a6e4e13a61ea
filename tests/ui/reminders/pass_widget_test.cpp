// The pass over the due reminders on the loaded main window: each action kind, the popup
// places, e-mails through the mail service, refills, and reminders removed while it walks.

#include "ReminderFixture.h"

#include "runtime/os/ProcessIdentity.h"
#include "storage/DueClaims.h"

#include "tests/support/OtherConnection.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <sqlite3.h>

namespace remindertest {
namespace {

class Pass : public ReminderTest {};

TEST_F(Pass, TwoMessagesDueTogetherGetTwoPopupsInListOrderEachWithItsSound) {
    const qint32 tea = addDue(DueRow().note(QStringLiteral("Tea")).sound(1));
    const qint32 call = addDue(DueRow().note(QStringLiteral("Call Ann")).sound(2, QStringLiteral("/home/me/bell.wav")));
    start();
    ASSERT_EQ(placeOf(tea), 0);
    ASSERT_EQ(placeOf(call), 1);
    EXPECT_EQ(popup(0).item(mPopup::item::kMessage).caption(), QStringLiteral("Tea"));
    EXPECT_EQ(popup(1).item(mPopup::item::kMessage).caption(), QStringLiteral("Call Ann"));
    EXPECT_EQ(soundsPlayed(), (QStringList{gDefaultSound, QStringLiteral("/home/me/bell.wav")}));
    EXPECT_EQ(entry(tea)->state, reminders::ReminderState::Handled);
    // Later passes leave reminders that wait for the user alone.
    handler->UpdatePopups();
    EXPECT_EQ(shownCount(), 2);
    EXPECT_EQ(soundsPlayed().size(), 2);
    EXPECT_TRUE(dueInDatabase(tea) && dueInDatabase(call));
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(Pass, SixMessagesFillFivePlacesAndTheSixthTakesTheFirstPlaceThatIsFreed) {
    QList<qint32> ids;
    for (int i = 0; i < 6; ++i) ids << addDue(DueRow().note(QStringLiteral("Note %1").arg(i)));
    start();
    EXPECT_EQ(shownCount(), 5);
    EXPECT_EQ(placeOf(ids[5]), -1);
    EXPECT_EQ(entry(ids[5])->state, reminders::ReminderState::Pending);
    popup(2).userClose();  // closed without an answer: its reminder stays due
    EXPECT_EQ(placeOf(ids[5]), 2) << "the closing runs the pass";
    EXPECT_TRUE(dueInDatabase(ids[2]));
    EXPECT_EQ(entry(ids[2])->state, reminders::ReminderState::Handled) << "no new popup until a refill";
}

TEST_F(Pass, ASoundOnlyReminderIsDoneOnceItsSoundStarts) {
    struct Case {
        const char* what;
        bool soundOn;
        DueRow row;
        QStringList heard;
    };
    const Case cases[] = {
        {"its own sound", true, DueRow().action(0).sound(2, QStringLiteral("/b.wav")), {QStringLiteral("/b.wav")}},
        {"the default sound", true, DueRow().action(0).sound(1), {QStringLiteral("/sounds/default.mp3")}},
        {"sounds switched off", false, DueRow().action(0).sound(1), {}},
        {"no sound at all", true, DueRow().action(0).sound(0), {}},
    };
    for (const Case& c : cases) {
        sound->calls.clear();
        gEnableSound = c.soundOn;
        const qint32 id = addDue(c.row);
        if (gForm1 == nullptr) start();
        else arrive();
        EXPECT_FALSE(dueInDatabase(id)) << c.what;
        EXPECT_FALSE(dueInList(id)) << c.what;
        EXPECT_EQ(soundsPlayed(), c.heard) << c.what;
        EXPECT_EQ(shownCount(), 0) << c.what;
    }
}

class ActionPass : public ReminderTest {
protected:
    QString file(const QString& name, const QByteArray& content, bool executable = false) {
        const QString path = files.file(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        f.close();
        if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    DueRow open(const QString& path, bool run, bool isFile, bool ask = false) {
        return DueRow()
            .action(2)
            .set(QStringLiteral("TaskObjectPath"), path)
            .set(QStringLiteral("TaskActionIsRun"), run)
            .set(QStringLiteral("TaskObjectIsFile"), isFile)
            .set(QStringLiteral("TaskAskBeforeAction"), ask)
            .sound(1);
    }
    testsupport::TempDir files;
};

TEST_F(ActionPass, EachKindOfObjectGoesToTheLauncherAndTheReminderIsDone) {
    const QString program = file(QStringLiteral("tool.sh"), "#!/bin/sh\n", true);
    const QString document = file(QStringLiteral("notes.txt"), "text");
    const qint32 run = addDue(open(program, true, true));
    const qint32 openDoc = addDue(open(document, true, true));
    const qint32 showFile = addDue(open(document, false, true));
    const qint32 showFolder = addDue(open(files.path() + QStringLiteral("/"), false, false));
    start();
    ASSERT_EQ(launcher->runs.size(), 1);
    EXPECT_EQ(launcher->runs[0].program, program);
    EXPECT_TRUE(launcher->runs[0].arguments.isEmpty()) << "an argument vector, no command line";
    EXPECT_EQ(launcher->openedUrls, QList<QUrl>{QUrl::fromLocalFile(document)});
    EXPECT_EQ(launcher->shownInFileManager, (QStringList{document, files.path()}));
    for (const qint32 id : {run, openDoc, showFile, showFolder}) {
        EXPECT_FALSE(dueInDatabase(id));
        EXPECT_FALSE(dueInList(id));
    }
    EXPECT_EQ(soundsPlayed().size(), 4);
    EXPECT_EQ(shownCount(), 0);
}

TEST_F(ActionPass, AMissingFileIsStoredAsTheFailureAndComesBackAsAnErrorPopup) {
    const QString missing = files.file(QStringLiteral("gone.sh"));
    const qint32 id = addDue(open(missing, true, true));
    start();
    EXPECT_TRUE(launcher->runs.isEmpty());
    EXPECT_EQ(dueValue(id, "ErrorMessage").toString(), QStringLiteral("The specified file was not found."));
    EXPECT_EQ(entry(id)->state, reminders::ReminderState::Pending);
    EXPECT_EQ(shownCount(), 0) << "the failure shows on the next pass";
    handler->UpdatePopups();
    const int place = placeOf(id);
    ASSERT_GE(place, 0);
    EXPECT_EQ(popup(place).item(mPopup::item::kRealMessage).caption(),
              QStringLiteral("The specified file was not found.\r\n") + missing);
    EXPECT_EQ(popup(place).item(mPopup::item::kError).caption(), QStringLiteral("1"));
    bool errorIcon = false;
    for (int i = 0; i < popup(place).itemCount(); ++i) errorIcon |= popup(place).item(i).iconKey() == QStringLiteral("Run_error");
    EXPECT_TRUE(errorIcon);
    EXPECT_EQ(soundsPlayed().size(), 1) << "the sound comes with the error popup";
    EXPECT_TRUE(dueInDatabase(id));
}

TEST_F(ActionPass, TwoRemindersThatAskFirstGetTheirOwnPopupsWithThePlainIcon) {
    const QString document = file(QStringLiteral("a.txt"), "a");
    const qint32 first = addDue(open(document, true, true, true));
    const qint32 second = addDue(open(files.path() + QStringLiteral("/sub/"), false, false, true));
    start();
    EXPECT_TRUE(launcher->openedUrls.isEmpty() && launcher->shownInFileManager.isEmpty()) << "nothing runs before the answer";
    ASSERT_EQ(placeOf(first), 0);
    ASSERT_EQ(placeOf(second), 1);
    EXPECT_EQ(popup(0).item(mPopup::item::kRealMessage).caption(), document);
    EXPECT_EQ(popup(1).item(mPopup::item::kRealMessage).caption(), files.path() + QStringLiteral("/sub"));
    EXPECT_EQ(popup(0).item(mPopup::item::kIcon).caption(), QStringLiteral("2"));
    EXPECT_EQ(popup(1).item(mPopup::item::kIcon).caption(), QStringLiteral("3"));
    EXPECT_EQ(popup(0).item(mPopup::item::kError).caption(), QStringLiteral("0"));
}

class MailPass : public ReminderTest {
protected:
    DueRow mailRow(bool ask = false) {
        return DueRow()
            .action(3)
            .task(4)
            .set(QStringLiteral("EmailSMTPServer"), QStringLiteral("127.0.0.1"))
            .set(QStringLiteral("EmailPort"), qint32(2525))
            .set(QStringLiteral("EmailSender"), QStringLiteral("a@example.com"))
            .set(QStringLiteral("EmailRecipient"), QStringLiteral("b@example.com"))
            .set(QStringLiteral("EmailSubject"), QStringLiteral("Report"))
            .set(QStringLiteral("EmailMessage"), QStringLiteral("Send it"))
            .set(QStringLiteral("EmailAuthentication"), true)
            .set(QStringLiteral("EmailUserName"), QStringLiteral("ann"))
            .set(QStringLiteral("EmailPassword"), QStringLiteral("secret-store:Tasks/4/EmailPassword"))
            .set(QStringLiteral("EmailAskBeforeAction"), ask)
            .sound(1);
    }
    /// The e-mail reminder arrives once the fake mail service is in place.
    qint32 arriveMail(bool ask = false) {
        start();
        const qint32 id = addDue(mailRow(ask));
        arrive();
        return id;
    }
};

TEST_F(MailPass, AnAcceptedSendIsHandedOverOnceAndTheReminderGoesWhenItWasSent) {
    const qint32 id = arriveMail();
    ASSERT_EQ(mail.reminderRequests.size(), 1);
    const auto& handed = mail.reminderRequests[0];
    EXPECT_EQ(handed.key, (mail::ReminderKey{gDatabasePath, id}));
    EXPECT_EQ(handed.request.server, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(handed.request.port, 2525);
    EXPECT_EQ(handed.request.subject, QStringLiteral("Report"));
    EXPECT_EQ(handed.request.password.kind(), mail::PasswordSource::Kind::SecretStore)
        << "the password is read from the secret store when the send starts";
    EXPECT_EQ(handed.request.password.secretKey(), QStringLiteral("Tasks/4/EmailPassword"));
    EXPECT_EQ(entry(id)->state, reminders::ReminderState::EmailHandedOver);

    handler->UpdatePopups();
    mail.start();
    handler->UpdatePopups();
    EXPECT_EQ(mail.reminderRequests.size(), 1);
    EXPECT_TRUE(soundsPlayed().isEmpty());
    mail.finish(true);  // the end of the send runs a pass, which collects it
    EXPECT_FALSE(dueInDatabase(id));
    EXPECT_FALSE(dueInList(id));
    EXPECT_EQ(soundsPlayed(), QStringList{gDefaultSound});
    EXPECT_FALSE(mail.isBusy());
    EXPECT_EQ(shownCount(), 0);
}

TEST_F(MailPass, ARefusedOrTimedOutSendStoresItsFailureAndFreesTheSender) {
    for (const QString& cause : {QStringLiteral("550 no such user"), QStringLiteral("the server did not answer in time"),
                                 QString(400, QLatin1Char('x'))}) {
        const qint32 id = arriveMail();
        mail.start();
        mail.finish(false, cause);
        EXPECT_FALSE(mail.isBusy()) << "the sender is free for the next e-mail";
        EXPECT_TRUE(dueInDatabase(id));
        const QString failure = entry(id)->lastError;
        EXPECT_TRUE(failure.contains(cause));
        EXPECT_EQ(dueValue(id, "ErrorMessage").toString(), failure.left(255)) << "cut to the field, never an error";
        // The pass that collected the failure made it pending; the next one shows it whole.
        handler->UpdatePopups();
        const int place = placeOf(id);
        ASSERT_GE(place, 0);
        EXPECT_EQ(popup(place).item(mPopup::item::kRealMessage).caption(),
                  failure + QStringLiteral("\r\nReport\r\nSend it"));
        EXPECT_EQ(mail.reminderRequests.size(), 1) << "a failure is never sent again on its own";
        EXPECT_TRUE(reports->reports.isEmpty());
        delete gForm1;
        gForm1 = nullptr;
        mail.reminderRequests.clear();
        db.database().Execute(QStringLiteral("DELETE FROM TasksShow"));
    }
}

TEST_F(MailPass, AReminderThatFindsTheSenderBusyStaysPendingAndGoesOutLater) {
    start();
    mail::MailRequest test;
    ASSERT_EQ(mail.handOverTest(test), mail::MailHandOver::Acceptance::Accepted);
    const qint32 id = addDue(mailRow());
    arrive();
    EXPECT_TRUE(mail.reminderRequests.isEmpty());
    EXPECT_EQ(entry(id)->state, reminders::ReminderState::Pending);
    mail.start();
    mail.finish(true);
    handler->UpdatePopups();
    EXPECT_TRUE(mail.reminderRequests.isEmpty()) << "the test send's window is still open";
    mail.closeTest();
    handler->UpdatePopups();
    ASSERT_EQ(mail.reminderRequests.size(), 1);
    EXPECT_EQ(mail.reminderRequests[0].key.reminderId, id);
}

TEST_F(MailPass, ARefillDuringTheSendNeitherSendsAgainNorLosesTheResult) {
    const qint32 id = arriveMail();
    mail.start();
    gForm1->FillAll2();  // a change of language refills the lists
    EXPECT_EQ(mail.reminderRequests.size(), 1);
    EXPECT_EQ(entry(id)->state, reminders::ReminderState::EmailHandedOver);
    mail.finish(true);
    EXPECT_FALSE(dueInDatabase(id));
    EXPECT_FALSE(mail.isBusy());

    // A send that ended before the refill is collected by the first pass after it.
    const qint32 next = addDue(mailRow());
    arrive();
    mail.start();
    {
        const QSignalBlocker quiet(&mail);  // the end is not announced before the refill
        mail.finish(true);
    }
    gForm1->FillAll2();
    EXPECT_FALSE(dueInDatabase(next));
    EXPECT_EQ(mail.reminderRequests.size(), 2);
}

/// Another program holds the database's write lock for as long as it lives.
class WriteLockOfAnotherProgram {
public:
    explicit WriteLockOfAnotherProgram(const QString& path) {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLockOfAnotherProgram() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    WriteLockOfAnotherProgram(const WriteLockOfAnotherProgram&) = delete;
    WriteLockOfAnotherProgram& operator=(const WriteLockOfAnotherProgram&) = delete;

private:
    sqlite3* db_ = nullptr;
};

// The database refused to record a send that succeeded: the hand-over had forgotten it, and
// every later pass sent the e-mail again. The outcome waits for its write, across passes and
// refills, and only the write is tried again.
TEST_F(MailPass, ASendWhoseRecordingFailsIsSentOnceAndRecordedLater) {
    const qint32 id = arriveMail();
    mail.start();
    {
        const WriteLockOfAnotherProgram locked(db.path());
        mail.finish(true);  // its pass collects the outcome; the removal waits for the lock
        EXPECT_TRUE(reports->reports.isEmpty()) << "a busy database is no program error";
        EXPECT_TRUE(dueInDatabase(id));
        EXPECT_EQ(soundsPlayed(), QStringList{gDefaultSound}) << "sent: its sound plays, once";
        clock.advanceSeconds(5);
        handler->UpdatePopups();
        EXPECT_TRUE(dueInDatabase(id)) << "the removal waits for the lock";
    }
    clock.advanceSeconds(5);
    gForm1->FillAll2();  // a refill makes every reminder pending again; its pass writes the removal
    EXPECT_FALSE(dueInDatabase(id));
    EXPECT_FALSE(dueInList(id));
    EXPECT_EQ(soundsPlayed(), QStringList{gDefaultSound}) << "and not again";
    handler->UpdatePopups();
    EXPECT_EQ(mail.reminderRequests.size(), 1) << "sent once";
    EXPECT_FALSE(mail.isBusy());
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

// Another program held the file when a reminder's row was to go after its sound or action:
// the sound played again at every pass and the program ran again after a refill. The effect
// comes once; only the removal waits, and it goes through once the file is free. A program
// waits for the file: it starts only once its row is marked carried out.
TEST_F(ActionPass, AFileHeldAtTheRemovalNeverRepeatsTheSoundOrTheProgram) {
    const QString program = file(QStringLiteral("tool.sh"), "#!/bin/sh\n", true);
    start();
    const qint32 ring = addDue(DueRow().action(reminders::SoundOnly).sound(1));
    const qint32 run = addDue(open(program, true, true));
    // This copy claimed the program's row before the other program took the lock.
    db.database().Execute(QStringLiteral("INSERT INTO DueClaims (ID, Holder, Claimed) VALUES (?, ?, ?)"),
                          {vb::Variant(run), vb::Variant(os::processIdentity()), kStart});
    {
        const WriteLockOfAnotherProgram locked(db.path());
        arrive();
        for (int pass = 0; pass < 3; ++pass) {
            clock.advanceSeconds(5);
            handler->UpdatePopups();
        }
        gForm1->FillAll2();  // a refill makes every reminder pending again
        EXPECT_TRUE(dueInDatabase(ring) && dueInDatabase(run)) << "the rows wait for the lock";
        EXPECT_TRUE(launcher->runs.isEmpty()) << "the program waits until its row can be marked";
    }
    EXPECT_EQ(soundsPlayed().size(), 1) << "the sound once";
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
    clock.advanceSeconds(5);
    handler->UpdatePopups();
    EXPECT_FALSE(dueInDatabase(ring));
    EXPECT_FALSE(dueInDatabase(run));
    EXPECT_FALSE(dueInList(ring) || dueInList(run));
    EXPECT_EQ(soundsPlayed().size(), 2) << "the program's sound comes with it";
    EXPECT_EQ(launcher->runs.size(), 1) << "the program once";
    clock.advanceSeconds(5);
    handler->UpdatePopups();
    EXPECT_EQ(soundsPlayed().size(), 2);
    EXPECT_EQ(launcher->runs.size(), 1);
}

// Another program takes the file as a program starts, before its row can go, and a second
// program fails to start meanwhile (its file is missing). Neither is lost nor started again: a
// refill while the file is held, and another copy of the program that looks at the claims once
// it is free, leave both to this copy, which then removes the first and shows the failure.
TEST_F(ActionPass, AFileTakenAsProgramsStartNeitherLosesNorRepeatsThem) {
    class LockingLauncher : public testsupport::FakeLauncher {
    public:
        std::function<void()> atRun;
        os::LaunchResult run(const QString& program, const QStringList& arguments) override {
            if (atRun) std::exchange(atRun, nullptr)();
            return FakeLauncher::run(program, arguments);
        }
    };
    auto locking = std::make_shared<LockingLauncher>();
    os::ScopedService<os::Launcher, &os::Services::setLauncher> lockingInstalled{locking};
    const qint32 started = addDue(open(file(QStringLiteral("tool.sh"), "#!/bin/sh\n", true), true, true));
    const qint32 missing = addDue(open(files.file(QStringLiteral("gone.sh")), true, true));
    std::optional<WriteLockOfAnotherProgram> locked;
    locking->atRun = [&] { locked.emplace(db.path()); };
    start();
    ASSERT_TRUE(locked.has_value()) << "the program started";
    gForm1->FillAll2();  // every reminder pending again, the failure's text not written yet
    clock.advanceSeconds(5);
    handler->UpdatePopups();
    EXPECT_EQ(locking->runs.size(), 1);
    EXPECT_TRUE(dueInDatabase(started) && dueInDatabase(missing)) << "the rows wait for the lock";
    locked.reset();
    storage::DueClaimKeeper otherCopy{QStringLiteral("another-machine|b9|pid:[9]|9|9")};
    const storage::ClaimsKept kept = otherCopy.keepUp(db.workspace(), db.database(), {started, missing}, kStart,
                                                      storage::kClaimLeaseMs);
    EXPECT_TRUE(kept.cameBack.isEmpty() && kept.takenOver.isEmpty()) << "the copy that started them runs";
    clock.advanceSeconds(5);
    handler->UpdatePopups();
    EXPECT_FALSE(dueInDatabase(started)) << "removed once the file is free";
    EXPECT_EQ(locking->runs.size(), 1) << "and never started again";
    ASSERT_TRUE(dueInDatabase(missing));
    EXPECT_EQ(dueValue(missing, "ErrorMessage").toString(), QStringLiteral("The specified file was not found."));
    handler->UpdatePopups();
    EXPECT_GE(placeOf(missing), 0) << "its failure shows";
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

// Many programs due at once (what a spell of a file that could not be written leaves) run a
// slice at a time, the pass going on at the next turns of the event loop: each starts only once
// its row is marked started in a commit, so that an end at any moment never runs it again, and
// each runs once.
TEST_F(ActionPass, ManyProgramsRunASliceAtATimeEachMarkedStartedBeforeItStarts) {
    /// Notes, as each program starts, how the file names its row's claim then.
    class MarkWatchingLauncher : public testsupport::FakeLauncher {
    public:
        std::function<QString(const QString&)> claimOf;
        QStringList claimsAtStart;
        os::LaunchResult run(const QString& program, const QStringList& arguments) override {
            claimsAtStart << claimOf(program);
            return FakeLauncher::run(program, arguments);
        }
    };
    auto watching = std::make_shared<MarkWatchingLauncher>();
    os::ScopedService<os::Launcher, &os::Services::setLauncher> watchingInstalled{watching};
    constexpr int kPrograms = 40;
    constexpr int kPerSlice = 16;
    QHash<QString, qint32> rowOf;
    for (int n = 0; n < kPrograms; ++n) {
        const QString program = file(QStringLiteral("tool-%1.sh").arg(n), "#!/bin/sh\n", true);
        rowOf.insert(program, addDue(open(program, true, true)));
    }
    testsupport::OtherConnection file(db.path());
    watching->claimOf = [&](const QString& program) {
        const QStringList holder =
            file.texts(QStringLiteral("SELECT Holder FROM DueClaims WHERE ID = %1").arg(rowOf.value(program)).toUtf8().constData());
        return holder.value(0);
    };
    handler->setSlices(std::chrono::hours(1), kPerSlice);
    start();
    EXPECT_EQ(watching->runs.size(), kPerSlice) << "the first slice";
    EXPECT_TRUE(handler->passUnderWay());
    for (int turn = 0; turn < kPrograms && handler->passUnderWay(); ++turn) QCoreApplication::processEvents();
    EXPECT_FALSE(handler->passUnderWay()) << "the next turns of the event loop went on with it";
    ASSERT_EQ(watching->runs.size(), kPrograms);
    QSet<QString> started;
    for (const testsupport::FakeLauncher::Run& run : watching->runs) started.insert(run.program);
    EXPECT_EQ(started.size(), kPrograms) << "each once";
    EXPECT_EQ(watching->claimsAtStart, QStringList(kPrograms, storage::StartedBy(os::processIdentity())));
    EXPECT_EQ(file.texts("SELECT COUNT(*) FROM TasksShow"), QStringList{"0"});
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

// Run on a popup that asks first, while another program holds the file: the program ran and
// its row could not go, so the popup stayed and asked again, and a second Run started the
// program twice. It runs once; the popup closes and only the removal waits for the file.
TEST_F(ActionPass, RunOnAPopupWhileTheFileIsHeldRunsTheProgramOnce) {
    const QString program = file(QStringLiteral("tool.sh"), "#!/bin/sh\n", true);
    const qint32 id = addDue(open(program, true, true, true));
    start();
    ASSERT_EQ(placeOf(id), 0);
    {
        const WriteLockOfAnotherProgram locked(db.path());
        click(0, mPopup::id::kRun);
        EXPECT_EQ(launcher->runs.size(), 1);
        EXPECT_EQ(placeOf(id), -1) << "carried out: nothing asks again";
    }
    clock.advanceSeconds(20);
    gForm1->FillAll2();  // the lists filled anew once the file is free
    handler->UpdatePopups();
    EXPECT_EQ(placeOf(id), -1);
    EXPECT_FALSE(dueInDatabase(id)) << "the removal is written once the file is free";
    EXPECT_EQ(launcher->runs.size(), 1);
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

// Two copies show the same popup that asks first; the user answered Run in the other, which
// ran the program and removed the row. Run in this copy's popup runs nothing again.
TEST_F(ActionPass, RunOnAReminderAnotherCopyCarriedOutRunsNothing) {
    const QString program = file(QStringLiteral("tool.sh"), "#!/bin/sh\n", true);
    const qint32 id = addDue(open(program, true, true, true));
    start();
    ASSERT_EQ(placeOf(id), 0);
    db.database().Execute(QStringLiteral("DELETE FROM TasksShow WHERE ID = ?"), {vb::Variant(id)});
    storage::DueClaimKeeper::CarriedOut(db.database(), id, clock.utcNow());
    click(0, mPopup::id::kRun);
    EXPECT_TRUE(launcher->runs.isEmpty());
    EXPECT_EQ(placeOf(id), -1);
    EXPECT_FALSE(dueInList(id));
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

// Remind Later chosen while another program holds the file: nothing was postponed, yet the
// popup closed and the reminder never came back by itself. It stays due and keeps its popup.
TEST_F(Pass, RemindLaterThatAHeldFileRefusedKeepsTheReminderShowing) {
    const qint32 id = addDue(DueRow().note(QStringLiteral("later")).task(3));
    start();
    ASSERT_EQ(placeOf(id), 0);
    {
        const WriteLockOfAnotherProgram locked(db.path());
        menus->choose(10003);
        click(0, mPopup::id::kRemindLater);
    }
    EXPECT_TRUE(dueInDatabase(id));
    EXPECT_EQ(db.count(QStringLiteral("Tasks")), 0) << "nothing was postponed";
    for (int pass = 0; pass < 3; ++pass) {
        clock.advanceSeconds(20);
        handler->UpdatePopups();
    }
    EXPECT_GE(placeOf(id), 0);
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

// Two copies of the program on one file: only the copy that claimed a reminder's row carries
// out its action; a claim whose holder is gone is taken over, one of a copy this copy cannot
// see (here of an older name, by host name) once its lease ran out unrenewed.
TEST_F(ActionPass, AnActionIsCarriedOutOnlyByTheCopyThatClaimedItsRow) {
    const QString program = file(QStringLiteral("tool.sh"), "#!/bin/sh\n", true);
    QProcess otherCopy;
    otherCopy.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(otherCopy.waitForStarted());
    const QString running = os::processIdentity(otherCopy.processId());
    ASSERT_FALSE(running.isEmpty());
    const qint32 here = addDue(open(program, true, true));
    const qint32 elsewhere = addDue(open(program, true, true));
    db.database().Execute(QStringLiteral("INSERT INTO DueClaims (ID, Holder, Claimed) VALUES (?, ?, ?), (?, ?, ?)"),
                          {vb::Variant(here), vb::Variant(running), kStart, vb::Variant(elsewhere),
                           vb::Variant(QStringLiteral("another-machine|boot|4242|17")), kStart});
    start();
    EXPECT_TRUE(launcher->runs.isEmpty()) << "both are claimed by copies that run";
    EXPECT_TRUE(dueInDatabase(here) && dueInDatabase(elsewhere));

    otherCopy.kill();
    otherCopy.waitForFinished();
    clock.advanceSeconds(60);
    handler->UpdatePopups();
    EXPECT_EQ(launcher->runs.size(), 1) << "the claim of a copy that is gone is taken over";
    EXPECT_FALSE(dueInDatabase(here));
    EXPECT_TRUE(dueInDatabase(elsewhere)) << "a claim this copy cannot judge holds for its lease";

    // A lease on, as the passes of every minute count it.
    for (qint64 waited = 0; waited < storage::kClaimLeaseMs; waited += storage::kClaimRenewalMs) {
        clock.advanceSeconds(storage::kClaimRenewalMs / 1000);
        handler->UpdatePopups();
    }
    EXPECT_EQ(launcher->runs.size(), 2);
    EXPECT_FALSE(dueInDatabase(elsewhere));
    dao::Recordset claims = db.database().OpenRecordset(QStringLiteral("SELECT DISTINCT Holder FROM DueClaims"),
                                                        dao::dbOpenSnapshot);
    EXPECT_EQ(claims.Value(u"Holder").toString(), storage::kCarriedOutHolder) << "the rows' claims mark them carried out";
    claims.MoveNext();
    EXPECT_TRUE(claims.Eof());
    claims.Close();
}

TEST_F(MailPass, AfterADatabaseSwitchTheOldSendsResultIsDroppedAndTheSameIdIsSentAfresh) {
    const qint32 id = arriveMail();
    mail.start();
    const QString firstDatabase = gDatabasePath;
    mCommon::Disconnect();  // another database is taken into use
    EXPECT_TRUE(mail.discardedDatabases.contains(firstDatabase));
    schedtest::TaskDatabase other;
    gDatabasePath = other.path();
    gNotConnected = false;
    other.database().Execute(QStringLiteral("INSERT INTO TasksShow (ID, TaskID, Type, AcionType, SoundType, EmailSubject, "
                                            "EventTime, ExecutedTime) VALUES (?, 9, 5, 3, 0, 'Other database', ?, ?)"),
                             {vb::Variant(id), kStart.toMinute(), kStart.toMinute()});
    gForm1->FillAll();
    ASSERT_EQ(mail.reminderRequests.size(), 2);
    EXPECT_EQ(mail.reminderRequests[1].key, (mail::ReminderKey{other.path(), id}));
    EXPECT_EQ(mail.reminderRequests[1].request.subject, QStringLiteral("Other database"));
    mail.start();
    mail.finish(true);
    EXPECT_EQ(other.count(QStringLiteral("TasksShow")), 0);
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

TEST_F(MailPass, AnEmailThatAsksFirstWaitsForSend) {
    const qint32 id = arriveMail(true);
    EXPECT_TRUE(mail.reminderRequests.isEmpty());
    const int place = placeOf(id);
    ASSERT_GE(place, 0);
    EXPECT_EQ(popup(place).item(mPopup::item::kRealMessage).caption(), QStringLiteral("Report\r\nSend it"));
    click(place, mPopup::id::kRun);
    EXPECT_FALSE(shown(place)) << "Send closes the popup at once";
    ASSERT_EQ(mail.reminderRequests.size(), 1);
    EXPECT_TRUE(dueInDatabase(id)) << "the reminder goes once the e-mail was sent";
    mail.start();
    mail.finish(true);
    EXPECT_FALSE(dueInDatabase(id));
}

TEST_F(MailPass, SendWhileTheSenderIsBusySaysSoAndLeavesTheReminderPending) {
    const qint32 id = arriveMail(true);
    ASSERT_EQ(mail.handOverTest(mail::MailRequest{}), mail::MailHandOver::Acceptance::Accepted);
    const int place = placeOf(id);
    click(place, mPopup::id::kRun);
    ASSERT_EQ(questions->shown.size(), 1);
    EXPECT_TRUE(questions->shown[0].prompt.contains(QStringLiteral("another e-mail is being sent")));
    EXPECT_TRUE(mail.reminderRequests.isEmpty());
    EXPECT_TRUE(dueInDatabase(id));
    EXPECT_GE(placeOf(id), 0) << "pending again: its popup asks once more";
}

// While the "another e-mail is being sent" message waits, the timers fill the lists anew and
// the reminder's popup shows again in the same place: closing the message leaves that popup.
TEST_F(MailPass, TheBusySendersMessageLeavesThePopupThatARefillShowedMeanwhile) {
    const qint32 id = arriveMail(true);
    ASSERT_EQ(mail.handOverTest(mail::MailRequest{}), mail::MailHandOver::Acceptance::Accepted);
    const int place = placeOf(id);
    ASSERT_GE(place, 0);
    questions->whileAsking = [] { gForm1->FillAll2(); };
    click(place, mPopup::id::kRun);
    ASSERT_EQ(questions->shown.size(), 1);
    handler->UpdatePopups();
    EXPECT_GE(placeOf(id), 0) << "still due: its popup shows";
}

class PassSafety : public ReminderTest {
protected:
    /// Sets a value of due row `id` past the table's checks (another program, a damaged file).
    void damage(qint32 id, const QString& assignment) const {
        db.database().Execute(QStringLiteral("PRAGMA ignore_check_constraints = 1"));
        db.database().Execute(QStringLiteral("UPDATE TasksShow SET %1 WHERE ID = ?").arg(assignment), {vb::Variant(id)});
        db.database().Execute(QStringLiteral("PRAGMA ignore_check_constraints = 0"));
    }
};

TEST_F(PassSafety, APassAskedForDuringAPassRunsOnceAfterIt) {
    // The first reminder's sound asks for a pass and acknowledges the second reminder (as a
    // handler running inside the pass could).
    struct NestingSound : testsupport::FakeSoundDevice {
        std::function<void()> onPlay;
        bool play(const QString& alias) override {
            if (onPlay) std::exchange(onPlay, nullptr)();
            return FakeSoundDevice::play(alias);
        }
    };
    auto nesting = std::make_shared<NestingSound>();
    os::ScopedService<os::SoundDevice, &os::Services::setSound> nestingInstalled{nesting};
    const qint32 first = addDue(DueRow().note(QStringLiteral("first")).sound(1));
    const qint32 second = addDue(DueRow().note(QStringLiteral("second")));
    const qint32 third = addDue(DueRow().note(QStringLiteral("third")));
    int asked = 0;
    nesting->onPlay = [&] {
        ++asked;
        handler->UpdatePopups();  // nested: only noted, it runs after this pass
        handler->TaskShowOK(maintest::dueRow(second));
    };
    start();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(placeOf(first), 0);
    EXPECT_EQ(placeOf(second), -1) << "removed while the pass walked: skipped";
    EXPECT_EQ(placeOf(third), 1) << "the places are taken in list order, once";
    EXPECT_EQ(shownCount(), 2);
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(PassSafety, ARefillMakesEveryReminderPendingAgain) {
    const qint32 id = addDue(DueRow().note(QStringLiteral("again")));
    start();
    ASSERT_EQ(placeOf(id), 0);
    gForm1->FillAll2();
    EXPECT_EQ(placeOf(id), 0) << "its popup is shown anew";
    EXPECT_EQ(shownCount(), 1);
}

TEST_F(PassSafety, AnUnreadableRowIsReportedOnceAndTheOthersGoOn) {
    const qint32 bad = addDue(DueRow().note(QStringLiteral("damaged")));
    const qint32 good = addDue(DueRow().note(QStringLiteral("fine")));
    damage(bad, QStringLiteral("Type = 100000"));  // no 16-bit Type holds it
    start();
    EXPECT_GE(placeOf(good), 0);
    EXPECT_EQ(placeOf(bad), -1);
    handler->UpdatePopups();
    handler->UpdatePopups();
    ASSERT_EQ(reports->reports.size(), 1) << qPrintable(reports->reports.join(QLatin1Char(10)));
    EXPECT_TRUE(reports->reports[0].contains(QStringLiteral("Form1.UpdateTasksShowAndLogList")))
        << "the list's fill met the damage first; the pass does not report it again";
}

TEST_F(PassSafety, DamageThatOnlyThePassReadsIsReportedByThePassOnce) {
    const qint32 bad = addDue(DueRow().note(QStringLiteral("damaged")));
    const qint32 good = addDue(DueRow().note(QStringLiteral("fine")));
    damage(bad, QStringLiteral("EmailPort = 10000000000"));  // the list shows no port: its fill finds the row whole
    start();
    EXPECT_GE(placeOf(good), 0);
    EXPECT_EQ(placeOf(bad), -1);
    handler->UpdatePopups();
    ASSERT_EQ(reports->reports.size(), 1) << qPrintable(reports->reports.join(QLatin1Char(10)));
    EXPECT_TRUE(reports->reports[0].contains(QStringLiteral("mPopup.ReadDueReminder")));
}

TEST_F(PassSafety, AMessageTaskFiredByTheTickGetsItsPopup) {
    addTask(TaskRow::once(at(10, 1)), QStringLiteral("Water the plants"), at(9, 0));
    start();
    tickAt(at(10, 0, 30));
    EXPECT_EQ(shownCount(), 0);
    tickAt(at(10, 1, 2));
    ASSERT_EQ(shownCount(), 1);
    EXPECT_EQ(popup(0).item(mPopup::item::kMessage).caption(), QStringLiteral("Water the plants"));
    EXPECT_TRUE(popup(0).item(mPopup::item::kTitle).caption().startsWith(lggOnce + QStringLiteral(", ")));
}

// Reminders that wait for the user leave the file at rest: while nothing comes due and the
// user does nothing, nothing is written into it (a sync tool or a backup watches it).
TEST_F(PassSafety, AnIdleProgramWithRemindersWaitingLeavesTheFileAsItIs) {
    addTask(TaskRow::once(at(10, 1)), QStringLiteral("Water the plants"), at(9, 0));
    addTask(TaskRow::once(at(10, 1)), QStringLiteral("Call Ann"), at(9, 0));
    start();
    tickAt(at(10, 0, 30));
    tickAt(at(10, 1, 2));
    ASSERT_EQ(shownCount(), 2);
    const auto fileBytes = [this] {
        QFile file(db.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray recorded = fileBytes();
    for (int tick = 0; tick < 10 * 60 / 5; ++tick) {
        clock.advanceSeconds(5);
        gForm1->tmrCheck_Timer();
    }
    EXPECT_EQ(fileBytes(), recorded) << "ten minutes at rest";
    EXPECT_EQ(shownCount(), 2);
    EXPECT_TRUE(reports->reports.isEmpty()) << qPrintable(reports->reports.join(QLatin1Char(10)));
}

}  // namespace
}  // namespace remindertest
