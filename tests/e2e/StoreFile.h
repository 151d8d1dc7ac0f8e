#pragma once

#include <map>
#include <optional>
#include <string>

// Reads the program's store (store.sqlite in a data folder) the way another tool would, to
// check what a run left behind.
class StoreFile {
  public:
    explicit StoreFile(const std::string& dataDir);

    const std::string& path() const { return m_path; }
    // True when the file opens as a database, passes its integrity check and has the entries
    // table.
    bool valid() const;
    // The number stored under `key`; nothing when the file or the key is not there.
    std::optional<double> number(const std::string& key) const;
    // Every record (a key ending in "_new_record") with its value.
    std::map<std::string, double> records() const;
    // Stores `value` under `key`, creating the file and its table as the program does.
    bool setNumber(const std::string& key, double value) const;

  private:
    std::string m_path;
};
