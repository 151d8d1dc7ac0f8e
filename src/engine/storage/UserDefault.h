#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tf {

// The persistent key-value store: "store.sqlite" in FileUtils' writable path. Every setter is
// durable when it returns (its own transaction, fully synced). Entries are mirrored in memory,
// so reads never touch the disk and a store that cannot be written still holds this run's
// values. A file that is not a valid store is moved aside and a fresh one is started.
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

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

  private:
    // What SQLite keeps: integers (bools too), reals and texts.
    using Entry = std::variant<int64_t, double, std::string>;

    explicit UserDefault(std::string path);
    ~UserDefault();

    enum { kOpened, kDamaged, kUnavailable };

    void open();
    int openStore(std::string& damage);
    int failure(int code, std::string& damage);
    int loadEntries();
    bool moveDamagedAside(const std::string& damage);
    void close();
    const Entry* find(const std::string& key) const;
    void store(const std::string& key, Entry value);
    // One upsert; the SQLite result.
    int write(const std::string& key, const Entry& value);
    // Sets the damaged file aside and writes every entry into a fresh one; false when that
    // cannot be done.
    bool rebuild(const std::string& damage);

    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    std::unordered_map<std::string, Entry> m_entries;
    bool m_saveFailureLogged = false;
};

}  // namespace tf
