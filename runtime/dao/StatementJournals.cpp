#include "runtime/dao/StatementJournals.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <new>

namespace dao::detail {

namespace {

// What a statement or a stretch of a pass changes again (a few MiB at the most) stays in the
// engine's own journal, one piece of memory for the transaction: the fastest there is (a
// journal of this layer for every transaction cost a catch-up twice the page faults).
constexpr int kKeptByTheEngineBytes = 8 * 1024 * 1024;
// A journal moved here (a long statement of an upgrade) starts with the engine's and doubles
// its room as it grows: one piece of memory, in which a record's place is its offset, given
// back when its transaction ends.
constexpr sqlite3_int64 kFirstRoom = kKeptByTheEngineBytes;

/// The bytes of one statement journal.
struct JournalBytes {
    char* data = nullptr;
    sqlite3_int64 size = 0;
    sqlite3_int64 room = 0;
    ~JournalBytes() { std::free(data); }
};

/// What the engine allocates for an open file: its methods first, as for every file.
struct JournalFile {
    sqlite3_file base;
    JournalBytes* bytes;
};

JournalBytes& bytesOf(sqlite3_file* file) { return *reinterpret_cast<JournalFile*>(file)->bytes; }

int closeJournal(sqlite3_file* file) {
    delete reinterpret_cast<JournalFile*>(file)->bytes;
    reinterpret_cast<JournalFile*>(file)->bytes = nullptr;
    return SQLITE_OK;
}

int readJournal(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    const JournalBytes& bytes = bytesOf(file);
    auto* out = static_cast<char*>(buffer);
    const sqlite3_int64 available = std::clamp<sqlite3_int64>(bytes.size - offset, 0, amount);
    if (available > 0) std::memcpy(out, bytes.data + offset, size_t(available));
    if (available == amount) return SQLITE_OK;
    // The engine expects the part past the end zeroed.
    std::memset(out + available, 0, size_t(amount - available));
    return SQLITE_IOERR_SHORT_READ;
}

/// Makes room for `end` bytes; false when the memory cannot be had.
bool reserve(JournalBytes& bytes, sqlite3_int64 end) {
    if (end <= bytes.room) return true;
    sqlite3_int64 room = std::max(bytes.room, kFirstRoom);
    while (room < end) room *= 2;
    char* const grown = static_cast<char*>(std::realloc(bytes.data, size_t(room)));
    if (grown == nullptr) return false;
    bytes.data = grown;
    bytes.room = room;
    return true;
}

int writeJournal(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    JournalBytes& bytes = bytesOf(file);
    if (!reserve(bytes, offset + amount)) return SQLITE_IOERR_NOMEM;
    // A write past the end leaves no stale bytes between (the engine never makes such a gap).
    if (offset > bytes.size) std::memset(bytes.data + bytes.size, 0, size_t(offset - bytes.size));
    std::memcpy(bytes.data + offset, buffer, size_t(amount));
    bytes.size = std::max(bytes.size, offset + amount);
    return SQLITE_OK;
}

int truncateJournal(sqlite3_file* file, sqlite3_int64 size) {
    JournalBytes& bytes = bytesOf(file);
    bytes.size = std::min(bytes.size, std::max<sqlite3_int64>(size, 0));
    return SQLITE_OK;
}

int fileSizeOfJournal(sqlite3_file* file, sqlite3_int64* size) {
    *size = bytesOf(file).size;
    return SQLITE_OK;
}

int nothingToDo(sqlite3_file*, int) { return SQLITE_OK; }
int neverReserved(sqlite3_file*, int* reserved) {
    *reserved = 0;
    return SQLITE_OK;
}
int noFileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int sectorSize(sqlite3_file*) { return 4096; }
int noCharacteristics(sqlite3_file*) { return 0; }

const sqlite3_io_methods kJournalMethods = {
    1,  // iVersion: no shared memory, no memory mapping
    closeJournal, readJournal, writeJournal, truncateJournal, nothingToDo, fileSizeOfJournal, nothingToDo,
    nothingToDo, neverReserved, noFileControl, sectorSize, noCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

/// The engine's own file layer, which opens every other file and does all else.
sqlite3_vfs* engine = nullptr;

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    if (!(flags & SQLITE_OPEN_SUBJOURNAL)) return engine->xOpen(engine, name, file, flags, outFlags);
    auto* journal = reinterpret_cast<JournalFile*>(file);
    journal->base.pMethods = nullptr;  // the engine closes nothing that failed to open
    journal->bytes = new (std::nothrow) JournalBytes;
    if (journal->bytes == nullptr) return SQLITE_NOMEM;
    journal->base.pMethods = &kJournalMethods;
    if (outFlags != nullptr) *outFlags = flags;
    return SQLITE_OK;
}

sqlite3_vfs makeFileLayer() {
    sqlite3_vfs vfs = *engine;
    vfs.iVersion = std::min(engine->iVersion, 3);
    vfs.szOsFile = std::max(engine->szOsFile, int(sizeof(JournalFile)));
    vfs.pNext = nullptr;
    vfs.zName = "unix-memory-statement-journals";
    vfs.pAppData = nullptr;
    vfs.xOpen = openFile;
    vfs.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) { return engine->xDelete(engine, name, syncDir); };
    vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* result) {
        return engine->xAccess(engine, name, flags, result);
    };
    vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
        return engine->xFullPathname(engine, name, size, out);
    };
    vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return engine->xDlOpen(engine, name); };
    vfs.xDlError = [](sqlite3_vfs*, int size, char* message) { engine->xDlError(engine, size, message); };
    vfs.xDlSym = [](sqlite3_vfs*, void* library, const char* symbol) { return engine->xDlSym(engine, library, symbol); };
    vfs.xDlClose = [](sqlite3_vfs*, void* library) { engine->xDlClose(engine, library); };
    vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) { return engine->xRandomness(engine, size, out); };
    vfs.xSleep = [](sqlite3_vfs*, int microseconds) { return engine->xSleep(engine, microseconds); };
    vfs.xCurrentTime = [](sqlite3_vfs*, double* now) { return engine->xCurrentTime(engine, now); };
    vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) { return engine->xGetLastError(engine, size, out); };
    vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* now) { return engine->xCurrentTimeInt64(engine, now); };
    vfs.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
        return engine->xSetSystemCall(engine, name, call);
    };
    vfs.xGetSystemCall = [](sqlite3_vfs*, const char* name) { return engine->xGetSystemCall(engine, name); };
    vfs.xNextSystemCall = [](sqlite3_vfs*, const char* name) { return engine->xNextSystemCall(engine, name); };
    return vfs;
}

}  // namespace

void keepStatementJournalsInMemory() {
    static const bool kept = [] {
        // The call fails, harmlessly, when the engine runs already: its journals then move to
        // this layer's memory beyond the engine's own threshold (64 KiB).
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kKeptByTheEngineBytes);
        engine = sqlite3_vfs_find(nullptr);
        if (engine == nullptr) return false;
        static sqlite3_vfs layer = makeFileLayer();
        return sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
    }();
    (void)kept;
}

}  // namespace dao::detail
