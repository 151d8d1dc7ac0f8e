#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "game/host/HostBackend.h"

// The host methods of this build, as C++ functions registered under the host's class and
// method names. A method is found only with the signature it was registered with, like a
// static method looked up through the Java VM. Main thread only.
class HostRegistry : public HostBackend {
  public:
    using Function = std::function<HostValue(const HostArgs&)>;

    static HostRegistry* getInstance();

    // Registering a class and method again replaces the earlier function.
    void add(const std::string& className, const std::string& method, const std::string& signature,
             Function function);
    void remove(const std::string& className, const std::string& method);
    void clear();
    bool contains(const std::string& className, const std::string& method) const;

    std::optional<HostValue> callStatic(const std::string& className, const std::string& method,
                                        const std::string& signature,
                                        const HostArgs& args) override;

  private:
    struct Entry {
        std::string signature;
        Function function;
    };

    std::map<std::pair<std::string, std::string>, Entry> m_entries;
};
