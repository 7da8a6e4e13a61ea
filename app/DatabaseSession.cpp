#include "app/DatabaseSession.h"

#include "runtime/registry/Registry.h"
#include "storage/BackgroundUpgrade.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

namespace session {

DatabaseSession::DatabaseSession() {
    // What the database's state and its upgrade tell goes on to whoever shows it.
    storage::DatabaseAvailability& availability = storage::availability();
    connect(&availability, &storage::DatabaseAvailability::noticeChanged, this, &DatabaseSession::tellAvailability);
    connect(&availability, &storage::DatabaseAvailability::commandRefused, this, &DatabaseSession::commandRefused);
    connect(&availability, &storage::DatabaseAvailability::writableChanged, this, &DatabaseSession::writableChanged);
    storage::BackgroundUpgrade& upgrade = storage::backgroundUpgrade();
    connect(&upgrade, &storage::BackgroundUpgrade::progressed, this, &DatabaseSession::upgradeProgressed);
    connect(&upgrade, &storage::BackgroundUpgrade::ended, this, [this](const QString& path) {
        // The file the ticks wait for is connected at the next tick, without the rest that a
        // busy file is given: its lists come as soon as its upgrade is over.
        if (connectionWaits_ && path == gDatabasePath) retryConnectionNow_ = true;
        emit upgradeEnded();
    });
}

DatabaseSession::~DatabaseSession() = default;

void DatabaseSession::tellAvailability(const storage::AvailabilityNotice& notice) {
    Notice told;
    told.key = storage::NoticeKey::availability();
    told.status = notice.status;
    told.text = notice.text;
    // Reminders still come while the file cannot be written: the title says what is wrong.
    told.title = notice.state == storage::Availability::NotWritable ? lggDatabaseNotWritableTitle : lggDatabaseBusyTitle;
    told.desktopMessage = notice.desktopMessage;
    emit noticeChanged(told);
}

DatabaseSession& databaseSession() {
    return registry::get<DatabaseSession>([] { return std::make_shared<DatabaseSession>(); });
}

}  // namespace session
