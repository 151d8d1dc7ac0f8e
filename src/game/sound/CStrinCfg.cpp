/*
 * Loads the text table when its singleton is first made and answers lookups from memory after
 * that. getLocalString goes through that one instance, so setStringFile has to come before the
 * first lookup, or loadString must run again for the new name to count. Whatever goes wrong while
 * loading, a lookup still gives some text: the key.
 */
#include "game/sound/CStrinCfg.h"

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/XmlDocument.h"
#include "game/shell/CSingleton.h"

CStrinCfg::CStrinCfg() {
    loadString();
}

void CStrinCfg::setStringFile(const std::string& name) {
    m_strFile = name;
}

void CStrinCfg::loadString() {
    // Cleared before anything can fail, so each early return below leaves an empty table instead
    // of texts from the file read before.
    m_strings.clear();
    tf::XmlDocument document;
    // Without a table every text shows its key: the game goes on, and says why once.
    if (!tf::FileUtils::getInstance()->isFileExist(m_strFile)) {
        tf::log("no string table %s: texts show their keys", m_strFile.c_str());
        return;
    }
    if (!document.loadFile(m_strFile)) return;
    const tf::XmlElement* table = document.getElement("string");
    if (!table) {
        tf::log("string table %s has no \"string\" element: texts show their keys",
                m_strFile.c_str());
        return;
    }
    int skipped = 0;
    for (const tf::XmlElement& item : table->getChildren()) {
        if (item.getName() != "item") continue;
        const std::string* key = item.getAttribute("key");
        const std::string* value = item.getAttribute("value");
        if (!key || !value) {
            ++skipped;
            continue;
        }
        // A later item with the same key replaces the earlier text.
        m_strings[*key] = *value;
    }
    if (skipped > 0) {
        tf::log("string table %s: %d item(s) without a key or a value skipped", m_strFile.c_str(),
                skipped);
    }
}

std::string CStrinCfg::operator[](const std::string& key) const {
    // find, unlike the map's own operator[], adds no entry for an unknown key.
    const auto found = m_strings.find(key);
    return found == m_strings.end() ? key : found->second;
}

std::string getLocalString(const std::string& key) {
    return (*CSingleton<CStrinCfg>::getInstance())[key];
}
