/*
 * Sends calls to a backend by class, method and JNI signature, and makes sure the answer has the
 * type the signature promises. The typed routines fix a signature and pass on to callStatic, which
 * does the work. Misses and wrong types turn into a default value and one log line per method and
 * signature.
 */
#include "game/host/CJavaHelper.h"

#include "engine/core/Log.h"
#include "game/host/HostRegistry.h"

namespace {

// The default value of the type a JNI signature returns.
HostValue defaultResult(const std::string& signature) {
    // The text after the last ")" is the return type: "(Ljava/lang/String;)Z" leaves "Z" and
    // yields false. Void and a signature without ")" end in false as well.
    const size_t close = signature.rfind(')');
    const std::string result = close == std::string::npos ? "" : signature.substr(close + 1);
    if (result == "I") return 0;
    if (result == "Ljava/lang/String;") return std::string();
    return false;
}

}  // namespace

void CJavaHelper::setBackend(HostBackend* backend) {
    // The pointer is kept, not owned, so the backend must outlive its use here.
    m_backend = backend;
}

HostValue CJavaHelper::callStatic(const std::string& className, const std::string& method,
                                  const std::string& signature, const HostArgs& args) {
    HostBackend* backend = m_backend ? m_backend : HostRegistry::getInstance();
    // Serves as the fallback and, through its variant index, as the expected type: for "()I" a
    // bool answer has another index and is replaced by 0.
    HostValue fallback = defaultResult(signature);
    std::optional<HostValue> result = backend->callStatic(className, method, signature, args);
    if (!result) {
        reportOnce(className, method, signature, "no such host method");
        return fallback;
    }
    const bool isVoid =
        signature.size() >= 2 && signature.compare(signature.size() - 2, 2, ")V") == 0;
    if (!isVoid && result->index() != fallback.index()) {
        reportOnce(className, method, signature, "host method answered with the wrong type");
        return fallback;
    }
    return isVoid ? fallback : *result;
}

void CJavaHelper::callStaticVoid(const std::string& className, const std::string& method) {
    callStatic(className, method, "()V", {});
}

void CJavaHelper::callStaticVoidBool(const std::string& className, const std::string& method,
                                     bool value) {
    callStatic(className, method, "(Z)V", {value});
}

void CJavaHelper::callStaticVoidInt(const std::string& className, const std::string& method,
                                    int value) {
    callStatic(className, method, "(I)V", {value});
}

void CJavaHelper::callStaticVoidString(const std::string& className, const std::string& method,
                                       const std::string& value) {
    callStatic(className, method, "(Ljava/lang/String;)V", {value});
}

bool CJavaHelper::callStaticBool(const std::string& className, const std::string& method) {
    // std::get cannot throw bad_variant_access here, because callStatic returns a bool for a
    // signature ending in Z.
    return std::get<bool>(callStatic(className, method, "()Z", {}));
}

bool CJavaHelper::callStaticBoolStringString(const std::string& className,
                                             const std::string& method, const std::string& first,
                                             const std::string& second) {
    return std::get<bool>(
        callStatic(className, method, "(Ljava/lang/String;Ljava/lang/String;)Z", {first, second}));
}

void CJavaHelper::reportOnce(const std::string& className, const std::string& method,
                             const std::string& signature, const char* what) {
    // insert reports whether the key is new. The key leaves out what, so a method logged as
    // missing is not logged again for a wrong type.
    if (m_reported.insert(className + "." + method + signature).second) {
        tf::log("host: %s: %s.%s %s", what, className.c_str(), method.c_str(), signature.c_str());
    }
}
