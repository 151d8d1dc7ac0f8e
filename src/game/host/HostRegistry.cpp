/*
 * Keeps C++ functions in a map keyed by class and method name, and answers callStatic by finding
 * the entry, comparing its signature and running the function. The signature is stored in the
 * entry and not in the key, so two overloads of one method cannot be registered side by side.
 */
#include "game/host/HostRegistry.h"

HostRegistry* HostRegistry::getInstance() {
    static HostRegistry* instance = new HostRegistry();
    return instance;
}

void HostRegistry::add(const std::string& className, const std::string& method,
                       const std::string& signature, Function function) {
    m_entries[{className, method}] = Entry{signature, std::move(function)};
}

void HostRegistry::remove(const std::string& className, const std::string& method) {
    m_entries.erase({className, method});
}

void HostRegistry::clear() {
    m_entries.clear();
}

bool HostRegistry::contains(const std::string& className, const std::string& method) const {
    return m_entries.count({className, method}) != 0;
}

std::optional<HostValue> HostRegistry::callStatic(const std::string& className,
                                                  const std::string& method,
                                                  const std::string& signature,
                                                  const HostArgs& args) {
    auto it = m_entries.find({className, method});
    // A different signature or an empty function counts as a missing method; calling an empty
    // std::function would throw.
    if (it == m_entries.end() || it->second.signature != signature || !it->second.function) {
        return std::nullopt;
    }
    // A copy, so that a function replacing its own entry does not pull itself from under us.
    Function function = it->second.function;
    return function(args);
}
