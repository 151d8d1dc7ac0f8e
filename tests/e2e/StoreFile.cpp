/*
 * Reaches the entries table of store.sqlite through SQLite. Each check, read or write opens its
 * own connection and closes it before returning, so an object holds nothing but the path and a
 * later call sees what another process has committed since. The three reading methods open
 * read-only and turn a missing file or a failed step into false, nothing or an empty map; only
 * setNumber creates anything on disk.
 */
#include "StoreFile.h"

#include <sqlite3.h>

#include <filesystem>

StoreFile::StoreFile(const std::string& dataDir)
    : m_path((std::filesystem::path(dataDir) / "store.sqlite").string()) {}

bool StoreFile::valid() const {
    if (!std::filesystem::exists(m_path)) return false;
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            // The text belongs to the statement, so it is compared before the finalize below. A
            // sound database gives the single row "ok"; otherwise the first row describes a
            // problem.
            const unsigned char* verdict = sqlite3_column_text(check, 0);
            ok = verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
        }
        sqlite3_finalize(check);
        // Preparing this fails when the table or either column is missing, while an empty table
        // still passes.
        ok = ok && sqlite3_exec(db, "SELECT key, value FROM entries LIMIT 1", nullptr, nullptr,
                                nullptr) == SQLITE_OK;
    }
    sqlite3_close(db);
    return ok;
}

std::optional<double> StoreFile::number(const std::string& key) const {
    if (!std::filesystem::exists(m_path)) return std::nullopt;
    sqlite3* db = nullptr;
    std::optional<double> value;
    if (sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &query,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // SQLite converts on reading, so a value stored as non-numeric text comes back as 0,
            // not as nothing.
            if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_double(query, 0);
        }
        sqlite3_finalize(query);
    }
    // A failed open can still leave a handle to release, and closing null does nothing, so this
    // runs on every path past the open.
    sqlite3_close(db);
    return value;
}

std::map<std::string, double> StoreFile::records() const {
    std::map<std::string, double> found;
    if (!std::filesystem::exists(m_path)) return found;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        // A bare underscore in LIKE matches any character, hence the escapes: "ceru_new_record"
        // matches, "ceru-new-record" does not.
        if (sqlite3_prepare_v2(
                db, "SELECT key, value FROM entries WHERE key LIKE '%\\_new\\_record' ESCAPE '\\'",
                -1, &query, nullptr) == SQLITE_OK) {
            while (sqlite3_step(query) == SQLITE_ROW) {
                const unsigned char* key = sqlite3_column_text(query, 0);
                if (key)
                    found[reinterpret_cast<const char*>(key)] = sqlite3_column_double(query, 1);
            }
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return found;
}

bool StoreFile::setNumber(const std::string& key, double value) const {
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path());
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open(m_path.c_str(), &db) == SQLITE_OK &&
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value)",
                     nullptr, nullptr, nullptr) == SQLITE_OK) {
        sqlite3_stmt* upsert = nullptr;
        // The primary key makes a second write under the same key replace the first row.
        if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)",
                               -1, &upsert, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(upsert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(upsert, 2, value);
            ok = sqlite3_step(upsert) == SQLITE_DONE;
        }
        sqlite3_finalize(upsert);
    }
    sqlite3_close(db);
    return ok;
}
