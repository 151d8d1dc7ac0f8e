/*
 * Holds settings as typed entries in a map and mirrors them to one SQLite table. Opening loads the
 * whole table through openStore(), and getters then answer from the map through find(). A
 * single-key setter changes the map first, then changed() adds the key to m_unsaved, saveUnsaved()
 * writes the waiting keys in one transaction, and report() decides from the result whether to
 * finish, retry later, rebuild the file or give up. m_upsert doubles as the sign of an open store:
 * while it is null, changes stay in the map.
 */
#include "engine/storage/UserDefault.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <limits>
#include <string_view>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TextNumbers.h"
#include "engine/resources/FileUtils.h"

namespace tf {

namespace {

UserDefault* g_instance = nullptr;
int g_busyWaitMs = 5000;

constexpr const char* kFileName = "store.sqlite";
// A start that finds the file busy through a whole wait tries this often before it gives up.
constexpr int kOpenAttempts = 3;
// Once a change waits for a busy file, later tries are brief: a game frame must not stall a
// whole busy wait on every setter.
constexpr int kRetryWaitMs = 50;
constexpr float kRetryInterval = 0.5f;
constexpr const char* kRetryKey = "UserDefault.retry";

// A stat() that fails for whatever reason counts as no file, so a true result is certain and a
// false one is not; copyFile() still refuses a name that turns out to be taken.
bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Extended result codes carry the primary code in their low byte, and connect() turns them on.
// SQLITE_BUSY_SNAPSHOT is 517, or 2 * 256 + 5, and 517 & 0xff gives 5, SQLITE_BUSY; a plain
// comparison would miss it.
bool isBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A complete, synced copy that never replaces a file; false with the reason otherwise.
bool copyFile(const std::string& from, const std::string& to, std::string& error) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = std::strerror(errno);
        return false;
    }
    // O_EXCL makes this fail when the name is taken, even by a file that appeared after the caller
    // looked for one.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        // The reason is read before close(), which may overwrite errno.
        error = std::strerror(errno);
        ::close(in);
        return false;
    }
    char buffer[16384];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // write() may take only part of the block. If it takes 10000 of 16384 bytes, the next
        // round starts at buffer + 10000 with 6384 left.
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0)
                ok = false;
            else
                done += put;
        }
        if (!ok) break;
    }
    if (ok && ::fsync(out) != 0) ok = false;
    if (!ok) error = std::strerror(errno);
    ::close(in);
    // close() stands first in the condition so that the descriptor is released after a failure
    // too; its own error counts only when nothing failed before, which keeps the first reason.
    if (::close(out) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    // A partial copy must not remain, since it would look like a complete one.
    if (!ok) ::unlink(to.c_str());
    return ok;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!g_instance) {
        // The file name is appended without a separator, so the folder has to end in one. An empty
        // folder gives an empty path, which open() takes as memory only.
        const std::string& folder = FileUtils::getInstance()->getWritablePath();
        g_instance = new UserDefault(folder.empty() ? std::string() : folder + kFileName);
    }
    return g_instance;
}

void UserDefault::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void UserDefault::setBusyWait(int milliseconds) {
    g_busyWaitMs = std::max(milliseconds, 0);
}

UserDefault::UserDefault(std::string path) : m_path(std::move(path)) {
    open();
}

UserDefault::~UserDefault() {
    const size_t waiting = m_unsaved.size();
    try {
        // This must come before close(), which finalizes the statements that saving needs. If the
        // file is still busy, report() may schedule a retry that captures this; close() then
        // cancels it before the object is gone.
        if (!flush()) {
            log("store %s stayed busy to the end: %zu changes of this run are not saved",
                m_path.c_str(), waiting);
        }
    } catch (const std::exception& error) {
        // Out of memory at the very end: what is not saved is lost, the file stays sound.
        log("store %s: the last changes are not saved: %s", m_path.c_str(), error.what());
    }
    close();
}

void UserDefault::open() {
    if (m_path.empty()) {
        log("no writable folder is set: settings last for this run only");
        return;
    }
    std::string damage;
    Outcome result = Outcome::Busy;
    // Only Busy leads to another round. With the default wait of 5000 ms and a file locked
    // throughout, the three attempts take about 15 seconds.
    for (int attempt = 0; attempt < kOpenAttempts && result == Outcome::Busy; ++attempt) {
        if (attempt == 1) {
            log("store %s is held by another program: waiting for it", m_path.c_str());
        }
        result = openStore(damage);
        // openStore() can stop with a connection or a statement still open. Closing here lets the
        // next attempt connect anew, and leaves m_upsert null when there is none.
        if (result != Outcome::Opened) close();
    }
    switch (result) {
        case Outcome::Opened:
        case Outcome::Unavailable:
            return;
        case Outcome::Busy:
            log("store %s stayed busy: it is left as it is and settings last for this run only",
                m_path.c_str());
            return;
        case Outcome::Damaged:
            break;
    }
    if (!keepDamagedAside(damage)) return;
    // Runs on the connection keepDamagedAside() left open. There is just one such try: a file that
    // is still damaged after being emptied is not copied aside again.
    result = openStore(damage);
    if (result == Outcome::Opened) return;
    close();
    if (result != Outcome::Unavailable) {
        log("fresh store %s cannot be started (%s): settings last for this run only",
            m_path.c_str(), result == Outcome::Busy ? "busy" : damage.c_str());
    }
}

// False (logged) when the file cannot be opened or created.
bool UserDefault::connect() {
    const int opened =
        sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a handle even when opening fails, so m_db may be set here; close()
    // releases it.
    if (opened != SQLITE_OK) {
        log("cannot open store %s (%s): settings last for this run only", m_path.c_str(),
            sqlite3_errstr(opened));
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, g_busyWaitMs);
    return true;
}

// Opened with the statements ready and the entries loaded; Damaged, with the reason, when the
// file is there but is not a valid store; Busy when another connection held it through the
// wait; Unavailable (logged) when it cannot be opened, read or created.
UserDefault::Outcome UserDefault::openStore(std::string& damage) {
    // Entries from an earlier attempt must not mix with what this one loads.
    m_entries.clear();
    // An existing connection is reused, which is the case after keepDamagedAside() has emptied the
    // file.
    if (!m_db && !connect()) return Outcome::Unavailable;

    // The check reads every page, so a truncated or overwritten file shows here.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    // Only the first row is read: a sound file gives the single row "ok", a damaged one gives a
    // description of its first problem. SQLite may also refuse the file with an error code instead
    // of a row, which failure() sorts out below.
    if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) return failure(rc, damage);
    if (verdict != "ok") {
        damage = verdict;
        return Outcome::Damaged;
    }

    // Durable on return: every set is its own transaction, synced to the disk before commit.
    sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // The rollback journal stays beside the file between transactions, its header zeroed: a
    // set then creates, deletes and syncs no directory entry, which makes it about a third
    // quicker, and the first ones of a start (before the menu shows) are as quick as any.
    sqlite3_exec(m_db, "PRAGMA journal_mode=PERSIST", nullptr, nullptr, nullptr);

    sqlite3_stmt* tables = nullptr;
    int tableCount = -1;
    // sqlite_master lists indexes as well as tables, so 0 means a completely empty database. A
    // store made below counts 2: the table and the automatic index of its text primary key.
    rc = sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_master", -1, &tables, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(tables)) == SQLITE_ROW) {
        tableCount = sqlite3_column_int(tables, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(tables);
    if (rc != SQLITE_OK) return failure(rc, damage);
    if (tableCount == 0) {
        // Another start may create it at the same moment.
        rc = sqlite3_exec(
            m_db, "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value)",
            nullptr, nullptr, nullptr);
        if (isBusy(rc)) return Outcome::Busy;
        if (rc != SQLITE_OK) {
            log("cannot create store %s (%s): settings last for this run only", m_path.c_str(),
                sqlite3_errstr(rc));
            return Outcome::Unavailable;
        }
    } else {
        // Our table, keyed by text: anything else means this file is somebody else's.
        sqlite3_stmt* columns = nullptr;
        rc = sqlite3_prepare_v2(m_db, "PRAGMA table_info(entries)", -1, &columns, nullptr);
        bool hasKey = false;
        bool hasValue = false;
        // A failed prepare skips the loop and leaves its code in rc. Otherwise the loop ends on
        // SQLITE_DONE or an error, so anything but SQLITE_DONE afterwards is a failure.
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            if ((rc = sqlite3_step(columns)) != SQLITE_ROW) break;
            const unsigned char* text = sqlite3_column_text(columns, 1);
            const std::string_view name = text ? reinterpret_cast<const char*>(text) : "";
            // In table_info, column 1 is the name and column 5 the position within the primary
            // key, 0 for columns outside it. Without an entries table there are no rows, both
            // flags stay false and the layout is unknown.
            if (name == "key" && sqlite3_column_int(columns, 5) == 1) hasKey = true;
            if (name == "value") hasValue = true;
        }
        sqlite3_finalize(columns);
        if (rc != SQLITE_DONE) return failure(rc, damage);
        if (!hasKey || !hasValue) {
            damage = "unknown layout";
            return Outcome::Damaged;
        }
    }

    // Both statements are prepared once and reused for each save. OR REPLACE lets one statement
    // serve new and existing keys.
    rc = sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)", -1,
                            &m_upsert, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(m_db, "DELETE FROM entries WHERE key = ?1", -1, &m_delete, nullptr);
    }
    if (rc == SQLITE_OK) rc = loadEntries();
    // On any result but Opened the caller has to call close(), because one or both statements may
    // already exist.
    return rc == SQLITE_OK ? Outcome::Opened : failure(rc, damage);
}

UserDefault::Outcome UserDefault::failure(int code, std::string& damage) {
    // The code is sorted by its primary part; what is neither damage nor busy, such as an I/O
    // error, leaves the file alone and is logged here.
    if (isDamage(code)) {
        damage = sqlite3_errstr(code);
        return Outcome::Damaged;
    }
    if (isBusy(code)) return Outcome::Busy;
    log("cannot read store %s (%s): settings last for this run only", m_path.c_str(),
        sqlite3_errmsg(m_db));
    return Outcome::Unavailable;
}

// Fills m_entries from the table, choosing the variant type from the type SQLite stored for each
// row. An error midway empties the map again, so a partly read store is not mistaken for a whole
// one.
int UserDefault::loadEntries() {
    sqlite3_stmt* all = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT key, value FROM entries", -1, &all, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (!key) continue;
        switch (sqlite3_column_type(all, 1)) {
            case SQLITE_INTEGER:
                m_entries[key] = Entry(sqlite3_column_int64(all, 1));
                break;
            case SQLITE_FLOAT:
                m_entries[key] = Entry(sqlite3_column_double(all, 1));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                // The text is fetched before its size because column_text() may convert the value,
                // and column_bytes() then gives the length of the converted form. Passing the size
                // keeps zero bytes inside a text.
                const unsigned char* text = sqlite3_column_text(all, 1);
                const int size = sqlite3_column_bytes(all, 1);
                m_entries[key] = Entry(std::string(reinterpret_cast<const char*>(text), size));
                break;
            }
            default:
                break;  // NULL: as if absent
        }
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) {
        m_entries.clear();
        return rc;
    }
    return SQLITE_OK;
}

bool UserDefault::keepDamagedAside(const std::string& damage) {
    // Our connection is closed first: a descriptor of ours closed on the file while SQLite holds
    // its locks would drop them.
    close();
    // The name ends in the time in seconds; a second copy within the same second gets "-2", the
    // next "-3", until a name is free.
    std::string aside = m_path + ".damaged-" + std::to_string(std::time(nullptr));
    for (int n = 2; fileExists(aside); ++n) {
        aside = m_path + ".damaged-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
    }
    std::string error;
    // The copy has to be complete and synced before the file is emptied, as it is then the only
    // place with the old bytes.
    if (!copyFile(m_path, aside, error)) {
        log("store %s is not a valid store (%s) and cannot be kept aside (%s): settings last "
            "for this run only",
            m_path.c_str(), damage.c_str(), error.c_str());
        return false;
    }
    // Success leaves this connection open for the openStore() call that follows.
    if (!connect()) return false;
    if (!emptyInPlace()) {
        log("store %s is not a valid store (%s); kept as %s but it cannot be emptied (%s): "
            "settings last for this run only",
            m_path.c_str(), damage.c_str(), aside.c_str(), sqlite3_errmsg(m_db));
        close();
        return false;
    }
    log("store %s is not a valid store (%s): kept as %s, starting a fresh one", m_path.c_str(),
        damage.c_str(), aside.c_str());
    return true;
}

// The file stays where it is, so every connection to it (another program's too) goes on with
// the empty database under SQLite's locks; this works on files SQLite calls damaged.
bool UserDefault::emptyInPlace() {
    // With this flag set, VACUUM discards the schema and content instead of compacting them. It is
    // switched off again whether or not VACUUM worked, so that a later one would behave normally.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
    const int rc = sqlite3_exec(m_db, "VACUUM", nullptr, nullptr, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
    return rc == SQLITE_OK;
}

// Can be called repeatedly or after a partial open, since finalizing a null statement does
// nothing. The statements go before the connection because sqlite3_close() refuses to close while
// any remain. m_entries is left alone, so reads go on working.
void UserDefault::close() {
    cancelRetry();
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    m_upsert = nullptr;
    m_delete = nullptr;
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

// The pointer goes into m_entries: adding other keys leaves it valid, while erasing the key or
// clearing the map does not. Use it at once.
const UserDefault::Entry* UserDefault::find(const std::string& key) const {
    const auto entry = m_entries.find(key);
    return entry == m_entries.end() ? nullptr : &entry->second;
}

void UserDefault::store(const std::string& key, Entry value) {
    m_entries[key] = std::move(value);
    changed(key);
}

void UserDefault::changed(const std::string& key) {
    // Without an open store the key is not recorded as unsaved, so nothing piles up that could
    // never be written.
    if (!m_upsert) return;
    // Taken before the insert, as it asks whether earlier changes were already waiting. The first
    // change to meet a busy file gets the full wait, later ones at most 50 ms.
    const bool behind = !m_unsaved.empty();
    m_unsaved.insert(key);
    if (behind) sqlite3_busy_timeout(m_db, std::min(kRetryWaitMs, g_busyWaitMs));
    const int rc = saveUnsaved();
    // The full wait is restored before report(), which may rebuild the store and replace m_db.
    if (behind) sqlite3_busy_timeout(m_db, g_busyWaitMs);
    report(rc, key);
}

int UserDefault::saveUnsaved() {
    // IMMEDIATE takes the write lock at the start, so a file held by another writer shows here,
    // before a row is written.
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    for (const std::string& key : m_unsaved) {
        // The value is looked up now, not when the key was queued: a key set three times while the
        // file was busy is written once, with its last value. A key missing from the map was
        // deleted and is deleted from the table too.
        const Entry* entry = find(key);
        rc = entry ? write(key, *entry) : remove(key);
        if (rc != SQLITE_DONE) break;
    }
    // A successful step gives SQLITE_DONE, a successful COMMIT gives SQLITE_OK. COMMIT can itself
    // find the file busy while another connection reads.
    if (rc == SQLITE_DONE) rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Ends the transaction, without which the next BEGIN would fail. m_unsaved keeps its keys,
        // so a later try writes them all again.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }
    m_unsaved.clear();
    return SQLITE_OK;
}

void UserDefault::report(int code, const std::string& key) {
    if (code == SQLITE_OK) {
        if (m_busyLogged)
            log("store %s is free again: the waiting changes are saved", m_path.c_str());
        // Cleared so that the next busy spell is logged again.
        m_busyLogged = false;
        cancelRetry();
        return;
    }
    if (isBusy(code)) {
        if (!m_busyLogged) {
            log("store %s is held by another program: changes wait in memory until it frees",
                m_path.c_str());
        }
        m_busyLogged = true;
        scheduleRetry();
        return;
    }
    // Damaged under us (another program, a bad disk): every entry is still in memory, so a
    // fresh file gets them all and nothing stored before the damage is lost.
    if (isDamage(code) && rebuild(sqlite3_errstr(code))) return;
    // Retrying would not help with an error of this kind, so the keys are dropped from the queue.
    // Their values stay in m_entries and reach the file only if they are set again or a rebuild
    // writes the whole map.
    m_unsaved.clear();
    cancelRetry();
    if (m_saveFailureLogged) return;
    // A store that cannot be written fails at every setter; one line says it for all of them.
    m_saveFailureLogged = true;
    log("cannot save \"%s\" to store %s (%s): kept for this run only, like every later change "
        "that cannot be saved",
        key.c_str(), m_path.c_str(), sqlite3_errstr(code));
}

bool UserDefault::flush() {
    if (!m_db || m_unsaved.empty()) return m_unsaved.empty();
    const int rc = saveUnsaved();
    report(rc, "");
    // After report(), keys remain only when the file was busy; for other failures it has emptied
    // the set.
    return m_unsaved.empty();
}

void UserDefault::scheduleRetry() {
    // Without a Director there is no timer, and the changes wait for the next setter or flush().
    if (!Director::hasInstance()) return;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // One timer serves all waiting keys, so further busy results must not add another.
    if (scheduler->isScheduled(kRetryKey, this)) return;
    scheduler->schedule(
        [this](float) {
            // This runs inside a game frame, hence the brief wait. m_db is valid here because
            // close() cancels the timer before it drops the connection. report() then either stops
            // the timer or leaves it running.
            sqlite3_busy_timeout(m_db, std::min(kRetryWaitMs, g_busyWaitMs));
            const int rc = saveUnsaved();
            sqlite3_busy_timeout(m_db, g_busyWaitMs);
            report(rc, "");
        },
        this, kRetryInterval, kRetryKey);
}

void UserDefault::cancelRetry() {
    if (Director::hasInstance())
        Director::getInstance()->getScheduler()->unschedule(kRetryKey, this);
}

int UserDefault::write(const std::string& key, const Entry& value) {
    sqlite3_reset(m_upsert);
    sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* number = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(m_upsert, 2, *number);
    } else if (const auto* real = std::get_if<double>(&value)) {
        sqlite3_bind_double(m_upsert, 2, *real);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(m_upsert, 2, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    // The result is kept before the reset, which makes the statement ready for the next key. A
    // reset keeps the bound values, so they are cleared separately.
    const int rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    return rc;
}

// Deleting a key the table does not have also gives SQLITE_DONE, so an entry set and deleted
// before it was ever saved causes no failure.
int UserDefault::remove(const std::string& key) {
    sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(m_delete);
    sqlite3_reset(m_delete);
    sqlite3_clear_bindings(m_delete);
    return rc;
}

bool UserDefault::rebuild(const std::string& damage) {
    // The map is moved out first because openStore() clears m_entries and loads them from the
    // emptied file.
    std::unordered_map<std::string, Entry> entries = std::move(m_entries);
    std::string freshDamage;
    const bool fresh = keepDamagedAside(damage) && openStore(freshDamage) == Outcome::Opened;
    // With the statements gone, later setters change only the map.
    if (!fresh) close();
    m_entries = std::move(entries);
    // Deletions still waiting can be forgotten, since the old rows went with the old content; the
    // keys that remain are all queued below.
    m_unsaved.clear();
    if (!fresh) return false;
    for (const auto& entry : m_entries) m_unsaved.insert(entry.first);
    if (saveUnsaved() == SQLITE_OK) return true;
    m_unsaved.clear();
    return false;
}

// Numbers count as true unless zero. A text is tried as a word first, then as a number, so "yes"
// and "2" are true, "0" is false, and a text that is neither gives the default.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Entry* entry = find(key);
    if (!entry) return defaultValue;
    if (const auto* number = std::get_if<int64_t>(entry)) return *number != 0;
    if (const auto* real = std::get_if<double>(entry)) return *real != 0.0;
    const std::string_view text = trimmed(std::get<std::string>(*entry));
    if (text == "true" || text == "yes") return true;
    if (text == "false" || text == "no") return false;
    double number = 0;
    return wholeNumber(text, number) ? number != 0.0 : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Entry* entry = find(key);
    if (!entry) return defaultValue;
    double number = 0;
    if (const auto* integer = std::get_if<int64_t>(entry)) {
        number = static_cast<double>(*integer);
    } else if (const auto* real = std::get_if<double>(entry)) {
        number = *real;
    } else if (!wholeNumber(std::get<std::string>(*entry), number)) {
        return defaultValue;
    }
    // NaN compares false with both limits below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(number)) return defaultValue;
    // Values beyond int are clamped rather than wrapped: 3000000000 reads as 2147483647. What
    // passes both checks is cut toward zero, so -2.7 gives -2.
    if (number >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(number);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Entry* entry = find(key);
    if (!entry) return defaultValue;
    if (const auto* integer = std::get_if<int64_t>(entry)) return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(entry)) return *real;
    double number = 0;
    return wholeNumber(std::get<std::string>(*entry), number) ? number : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    const Entry* entry = find(key);
    if (!entry) return defaultValue;
    if (const auto* integer = std::get_if<int64_t>(entry)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(entry)) {
        // to_chars() writes the shortest text that reads back as the same double, at most 24
        // characters, so 32 are enough. It ignores the locale, so the decimal separator is a
        // point.
        char buffer[32];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *real);
        return error == std::errc() ? std::string(buffer, end) : defaultValue;
    }
    return std::get<std::string>(*entry);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    // Bools are stored as 1 or 0, so getStringForKey() gives "1" for true, not "true".
    store(key, Entry(int64_t{value ? 1 : 0}));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, Entry(int64_t{value}));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    // Widening to double is exact, so a float reads back unchanged. As a double or text it shows
    // its real value: 0.1f reads as 0.10000000149011612.
    store(key, Entry(static_cast<double>(value)));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    store(key, Entry(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, Entry(value));
}

void UserDefault::setIntegersForKeys(const std::vector<std::pair<std::string, int>>& entries) {
    // The map is changed before any write, so the values hold for this run even without an open
    // store. If a key is listed twice, the last pair wins.
    for (const auto& [key, value] : entries) m_entries[key] = Entry(int64_t{value});
    if (!m_upsert) return;
    sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int rc = SQLITE_DONE;
    for (const auto& [key, value] : entries) {
        if ((rc = write(key, Entry(int64_t{value}))) != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) {
        rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return;
    }
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    const int primary = rc & 0xff;
    // rebuild() writes the whole map, which already has the new values, so its success means these
    // entries are saved as well.
    if ((primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) && rebuild(sqlite3_errstr(rc)))
        return;
    if (m_saveFailureLogged) return;
    m_saveFailureLogged = true;
    log("cannot save %zu entries to store %s (%s): kept for this run only, like every later "
        "change that cannot be saved",
        entries.size(), m_path.c_str(), sqlite3_errstr(rc));
}

void UserDefault::deleteValueForKey(const std::string& key) {
    // Erasing comes first: saveUnsaved() deletes the row because it no longer finds the key in the
    // map.
    m_entries.erase(key);
    changed(key);
}

}  // namespace tf
