#include "engine/storage/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/TextNumbers.h"
#include "engine/resources/FileUtils.h"

namespace tf {

namespace {

UserDefault* g_instance = nullptr;

constexpr const char* kFileName = "store.sqlite";

bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!g_instance) {
        const std::string& folder = FileUtils::getInstance()->getWritablePath();
        g_instance = new UserDefault(folder.empty() ? std::string() : folder + kFileName);
    }
    return g_instance;
}

void UserDefault::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

UserDefault::UserDefault(std::string path) : m_path(std::move(path)) {
    open();
}

UserDefault::~UserDefault() {
    close();
}

void UserDefault::open() {
    if (m_path.empty()) {
        log("no writable folder is set: settings last for this run only");
        return;
    }
    std::string damage;
    const int result = openStore(damage);
    if (result == kOpened) return;
    close();
    if (result == kUnavailable) return;
    if (!moveDamagedAside(damage)) return;
    const int fresh = openStore(damage);
    if (fresh == kOpened) return;
    close();
    if (fresh == kDamaged) {
        log("fresh store %s cannot be started (%s): settings last for this run only",
            m_path.c_str(), damage.c_str());
    }
}

// kOpened with the statements ready and the entries loaded; kDamaged, with the reason, when the
// file is there but is not a valid store; kUnavailable (logged) when it cannot be opened or
// created.
int UserDefault::openStore(std::string& damage) {
    m_entries.clear();
    const int opened =
        sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        log("cannot open store %s (%s): settings last for this run only", m_path.c_str(),
            sqlite3_errstr(opened));
        return kUnavailable;
    }
    sqlite3_extended_result_codes(m_db, 1);

    // The check reads every page, so a truncated or overwritten file shows here.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) return failure(rc, damage);
    if (verdict != "ok") {
        damage = verdict;
        return kDamaged;
    }

    // Durable on return: every set is its own transaction, synced to the disk before commit.
    sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);

    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_master", -1, &tables, nullptr);
    const bool empty = sqlite3_step(tables) == SQLITE_ROW && sqlite3_column_int(tables, 0) == 0;
    sqlite3_finalize(tables);
    if (empty) {
        rc = sqlite3_exec(m_db, "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            log("cannot create store %s (%s): settings last for this run only", m_path.c_str(),
                sqlite3_errstr(rc));
            return kUnavailable;
        }
    } else {
        // Our table, keyed by text: anything else means this file is somebody else's.
        sqlite3_stmt* columns = nullptr;
        sqlite3_prepare_v2(m_db, "PRAGMA table_info(entries)", -1, &columns, nullptr);
        bool hasKey = false;
        bool hasValue = false;
        while (columns && sqlite3_step(columns) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(columns, 1);
            const std::string_view name = text ? reinterpret_cast<const char*>(text) : "";
            if (name == "key" && sqlite3_column_int(columns, 5) == 1) hasKey = true;
            if (name == "value") hasValue = true;
        }
        sqlite3_finalize(columns);
        if (!hasKey || !hasValue) {
            damage = "unknown layout";
            return kDamaged;
        }
    }

    rc = sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)", -1,
                            &m_upsert, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(m_db, "DELETE FROM entries WHERE key = ?1", -1, &m_delete, nullptr);
    }
    if (rc == SQLITE_OK) rc = loadEntries();
    return rc == SQLITE_OK ? kOpened : failure(rc, damage);
}

int UserDefault::failure(int code, std::string& damage) {
    const int primary = code & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
        primary == SQLITE_ERROR) {
        damage = sqlite3_errstr(code);
        return kDamaged;
    }
    log("cannot read store %s (%s): settings last for this run only", m_path.c_str(),
        sqlite3_errstr(code));
    return kUnavailable;
}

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

bool UserDefault::moveDamagedAside(const std::string& damage) {
    std::string aside = m_path + ".damaged-" + std::to_string(std::time(nullptr));
    for (int n = 2; fileExists(aside); ++n) {
        aside = m_path + ".damaged-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
    }
    if (std::rename(m_path.c_str(), aside.c_str()) != 0) {
        log("store %s is not a valid store (%s) and cannot be moved aside (%s): settings last "
            "for this run only",
            m_path.c_str(), damage.c_str(), std::strerror(errno));
        return false;
    }
    log("store %s is not a valid store (%s): moved to %s, starting a fresh one", m_path.c_str(),
        damage.c_str(), aside.c_str());
    // A leftover journal belongs to the old file; left in place it would be played into the new.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string side = m_path + suffix;
        if (fileExists(side)) std::rename(side.c_str(), (aside + suffix).c_str());
    }
    return true;
}

void UserDefault::close() {
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    m_upsert = nullptr;
    m_delete = nullptr;
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

const UserDefault::Entry* UserDefault::find(const std::string& key) const {
    const auto entry = m_entries.find(key);
    return entry == m_entries.end() ? nullptr : &entry->second;
}

void UserDefault::store(const std::string& key, Entry value) {
    m_entries[key] = value;
    if (!m_upsert) return;
    const int rc = write(key, value);
    if (rc == SQLITE_DONE) return;
    const int primary = rc & 0xff;
    // Damaged under us (another program, a bad disk): every entry is still in memory, so a
    // fresh file gets them all and nothing stored before the damage is lost.
    if ((primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) && rebuild(sqlite3_errstr(rc)))
        return;
    if (m_saveFailureLogged) return;
    // A store that cannot be written fails at every setter; one line says it for all of them.
    m_saveFailureLogged = true;
    log("cannot save \"%s\" to store %s (%s): kept for this run only, like every later change "
        "that cannot be saved",
        key.c_str(), m_path.c_str(), sqlite3_errstr(rc));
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
    const int rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    return rc;
}

bool UserDefault::rebuild(const std::string& damage) {
    std::unordered_map<std::string, Entry> entries = std::move(m_entries);
    close();
    std::string freshDamage;
    const bool fresh = moveDamagedAside(damage) && openStore(freshDamage) == kOpened;
    if (!fresh) close();
    m_entries = std::move(entries);
    if (!fresh) return false;
    sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    int rc = SQLITE_DONE;
    for (const auto& [key, value] : m_entries) {
        if ((rc = write(key, value)) != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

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
    if (std::isnan(number)) return defaultValue;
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
        char buffer[32];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *real);
        return error == std::errc() ? std::string(buffer, end) : defaultValue;
    }
    return std::get<std::string>(*entry);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    store(key, Entry(int64_t{value ? 1 : 0}));
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, Entry(int64_t{value}));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    store(key, Entry(static_cast<double>(value)));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    store(key, Entry(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, Entry(value));
}

void UserDefault::setIntegersForKeys(const std::vector<std::pair<std::string, int>>& entries) {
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
    if ((primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) && rebuild(sqlite3_errstr(rc)))
        return;
    if (m_saveFailureLogged) return;
    m_saveFailureLogged = true;
    log("cannot save %zu entries to store %s (%s): kept for this run only, like every later "
        "change that cannot be saved",
        entries.size(), m_path.c_str(), sqlite3_errstr(rc));
}

void UserDefault::deleteValueForKey(const std::string& key) {
    m_entries.erase(key);
    if (!m_delete) return;
    sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(m_delete);
    sqlite3_reset(m_delete);
    sqlite3_clear_bindings(m_delete);
    if (rc != SQLITE_DONE) {
        log("cannot delete \"%s\" from store %s (%s): gone for this run only", key.c_str(),
            m_path.c_str(), sqlite3_errstr(rc));
    }
}

}  // namespace tf
