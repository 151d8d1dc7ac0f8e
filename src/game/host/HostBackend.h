#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

// A value crossing to or from the host: the Java types our calls use (boolean, int, String).
using HostValue = std::variant<bool, int, std::string>;
using HostArgs = std::vector<HostValue>;

// How static host methods are reached: by class, method name and JNI signature. On the phone
// this goes through the Java VM; on the desktop it is a table of C++ functions.
class HostBackend {
  public:
    virtual ~HostBackend() = default;

    // The method's result (anything for a void method), or nothing when the host has no such
    // method.
    virtual std::optional<HostValue> callStatic(const std::string& className,
                                                const std::string& method,
                                                const std::string& signature,
                                                const HostArgs& args) = 0;
};
