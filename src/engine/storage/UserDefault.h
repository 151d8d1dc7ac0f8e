#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tf {

// The persistent key-value store: "store.sqlite" in FileUtils' writable path. Every setter is
// durable when it returns (its own transaction, fully synced), unless another program holds the
// file longer than the busy wait: the change then waits in memory and is written once the file
// frees (on the next change, twice a second while the game runs, and when the store closes).
// Entries are mirrored in memory, so reads never touch the disk and a store that cannot be
// written still holds this run's values.
//
// Only a file SQLite calls damaged, or a database of another layout, is given up: it is copied
// aside byte for byte and then emptied in place under SQLite's own locks, so a connection that
// another program has open never ends up on a file that moved. A busy file is waited for and
// never counts as damage; one that stays busy through the start leaves the file untouched and
// keeps this run's values in memory only, so nothing computed from defaults overwrites the
// player's.
//
// Reading an entry as another type converts: numbers between each other (reals truncate toward
// zero for integers), numbers as bools (non-zero is true), texts that hold a number or
// "true"/"false" as that; anything else gives the default. Main thread only.
class UserDefault {
  public:
    static UserDefault* getInstance();
    // Closes the store; the next getInstance() opens it again (from the writable path of then).
    static void destroyInstance();

    bool getBoolForKey(const std::string& key) const { return getBoolForKey(key, false); }
    bool getBoolForKey(const std::string& key, bool defaultValue) const;
    int getIntegerForKey(const std::string& key) const { return getIntegerForKey(key, 0); }
    int getIntegerForKey(const std::string& key, int defaultValue) const;
    float getFloatForKey(const std::string& key) const { return getFloatForKey(key, 0.f); }
    float getFloatForKey(const std::string& key, float defaultValue) const;
    double getDoubleForKey(const std::string& key) const { return getDoubleForKey(key, 0.0); }
    double getDoubleForKey(const std::string& key, double defaultValue) const;
    std::string getStringForKey(const std::string& key) const { return getStringForKey(key, ""); }
    std::string getStringForKey(const std::string& key, const std::string& defaultValue) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    // Sets several integer entries (bools as 0 and 1) in one transaction: after a crash the
    // store holds either all of them or none.
    void setIntegersForKeys(const std::vector<std::pair<std::string, int>>& entries);

    // Where the store lives; empty when there is no writable path and entries last one run.
    const std::string& getFilePath() const { return m_path; }

    // Writes the changes still waiting for a busy file, waiting for it up to the busy wait; true
    // when none waits any more.
    bool flush();
    // How long a file another connection holds is waited for before a step gives up (5 s unless
    // set); applies to stores opened afterwards.
    static void setBusyWait(int milliseconds);

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

  private:
    // What SQLite keeps: integers (bools too), reals and texts.
    using Entry = std::variant<int64_t, double, std::string>;

    explicit UserDefault(std::string path);
    ~UserDefault();

    enum class Outcome { Opened, Damaged, Busy, Unavailable };

    void open();
    bool connect();
    Outcome openStore(std::string& damage);
    // What a failed step means for the file: damage (with the reason), busy, or unavailable.
    Outcome failure(int code, std::string& damage);
    int loadEntries();
    // Copies the damaged file aside and empties it in place; false (logged) when either fails.
    bool keepDamagedAside(const std::string& damage);
    bool emptyInPlace();
    void close();
    const Entry* find(const std::string& key) const;
    void store(const std::string& key, Entry value);
    // Saves `key`, just changed in memory, with every change still waiting.
    void changed(const std::string& key);
    // Writes every unsaved key in one transaction; the SQLite result.
    int saveUnsaved();
    // Logs a failed save once and keeps busy changes for the retry.
    void report(int code, const std::string& key);
    void scheduleRetry();
    void cancelRetry();
    // One upsert or delete; the SQLite result.
    int write(const std::string& key, const Entry& value);
    int remove(const std::string& key);
    // Keeps the damaged file aside and writes every entry into the emptied one; false when that
    // cannot be done.
    bool rebuild(const std::string& damage);

    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    std::unordered_map<std::string, Entry> m_entries;
    // Keys changed in memory that the file does not have yet (deleted ones are absent from
    // m_entries).
    std::set<std::string> m_unsaved;
    bool m_saveFailureLogged = false;
    bool m_busyLogged = false;
};

}  // namespace tf
