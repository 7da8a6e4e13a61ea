/*
 * Turns rows of TasksShow into desktop popups. UpdatePopups walks the rows by ExecutedTime, skips
 * the IDs in shown_ and gives each remaining message to a closed popup place until none is left.
 * CloseAllReminders empties shown_ and closes the places, so the next pass can show the same rows
 * again.
 */
#include "ui/main/BasicReminderPass.h"

#include "ui/main/Form1.h"

#include "runtime/controls/DesktopPopups.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/Screens.h"
#include "runtime/os/Services.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

namespace mainwindow {

namespace {

constexpr int kMessageAction = 1;
constexpr int kMargin = 8;

int freePlace(const controls::DesktopPopups& places) {
    for (int i = 0; i < places.count(); ++i)
        if (places.place(i).state() == controls::PopupState::Closed) return i;
    return -1;
}

void showReminder(controls::DesktopPopup& popup, int place, qint32 id, const QString& note) {
    const QRect work = os::services().screens().primary().workArea;
    const QSize size = popup.popupSize();
    popup.removeAllItems();
    popup.setTag(QString::number(id));
    // QRect's right() and bottom() lie one short of the true edge, hence the + 1. With a work area
    // from 0 to 1040 and popups 100 high, place 0 is anchored at y 1040 and place 2 at 840, so
    // they stack upwards.
    popup.setAnchor(QPoint(work.right() + 1, work.bottom() + 1 - place * size.height()));
    popup.addItem(kMargin, kMargin, size.width() - 24, 28, lggQuillaby).setBold(true);
    popup.addItem(kMargin, 32, size.width() - kMargin, size.height() - kMargin, note).setWordWrap(true);
    popup.show();
}

}  // namespace

void BasicReminderPass::UpdatePopups() {
    // running_ turns away a call made from inside a running pass; Reset clears it on every way
    // out, an exception included.
    if (running_ || gForm1 == nullptr || !gDatabaseOpen) return;
    running_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    dao::Recordset rs = gDatabase.OpenRecordset(
        QStringLiteral("SELECT ID, Note, AcionType FROM TasksShow ORDER BY ExecutedTime, ID"), dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint32 id = rs.Value(u"ID").toLong();
        const vb::Variant action = rs.Value(u"AcionType");
        if (shown_.contains(id) || action.isNull() || action.toLong() != kMessageAction) continue;
        const int place = freePlace(gForm1->PopupControl1);
        // The row is not yet in shown_, so a later pass shows it once a place has closed.
        if (place < 0) break;
        shown_.insert(id);
        const vb::Variant note = rs.Value(u"Note");
        showReminder(gForm1->PopupControl1.place(place), place, id, note.isNull() ? QString() : note.toString());
    }
}

void BasicReminderPass::CloseAllReminders() {
    shown_.clear();
    if (gForm1 == nullptr) return;
    for (int i = 0; i < gForm1->PopupControl1.count(); ++i) gForm1->PopupControl1.place(i).close();
}

}  // namespace mainwindow
