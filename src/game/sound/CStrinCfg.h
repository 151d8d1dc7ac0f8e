#pragma once

#include <map>
#include <string>

#include "game/shell/CSingleton.h"

// The localized string table of the current language ("config/strMap.xml" through the language
// search path). Used through CSingleton<CStrinCfg>; screens call getLocalString().
class CStrinCfg {
  public:
    // Changes the file the table is read from; takes effect for a table loaded afterwards.
    static void setStringFile(const std::string& name);
    static const std::string& getStringFile() { return m_strFile; }

    // Fills the table from the string file, replacing what it held. A missing file leaves it
    // empty; a damaged one too, with one log line.
    void loadString();

    // The text of `key`, or `key` itself when the table has none.
    std::string operator[](const std::string& key) const;

  private:
    friend class CSingleton<CStrinCfg>;
    // Loads the table from the current string file.
    CStrinCfg();

    static inline std::string m_strFile = "config/strMap.xml";
    std::map<std::string, std::string> m_strings;
};

// The localized text of `key`, or `key` itself.
std::string getLocalString(const std::string& key);
