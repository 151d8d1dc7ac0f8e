#pragma once

#include <set>
#include <string>

#include "game/host/HostBackend.h"
#include "game/shell/CSingleton.h"

// Calls static methods of the host application, one routine per signature the game uses. A
// method the host does not have is skipped: the call yields false, 0 or empty text, and the
// first miss of each method is logged. Main thread only.
class CJavaHelper {
  public:
    static constexpr const char* kFunctionLibrary = "cn/velmarin/toolkit/FunctionLibrary";
    static constexpr const char* kSoundNotePlayer = "SoundNotePlayer";

    // nullptr goes back to the registry of this build's host functions.
    void setBackend(HostBackend* backend);

    // "()V"
    void callStaticVoid(const std::string& className, const std::string& method);
    // "(Z)V"
    void callStaticVoidBool(const std::string& className, const std::string& method, bool value);
    // "(I)V"
    void callStaticVoidInt(const std::string& className, const std::string& method, int value);
    // "(Ljava/lang/String;)V"
    void callStaticVoidString(const std::string& className, const std::string& method,
                              const std::string& value);
    // "()Z"
    bool callStaticBool(const std::string& className, const std::string& method);
    // "(Ljava/lang/String;Ljava/lang/String;)Z"
    bool callStaticBoolStringString(const std::string& className, const std::string& method,
                                    const std::string& first, const std::string& second);

    // The general form behind the routines above. The result has the type the signature
    // returns: its default (false, 0, "") when the method is missing or answers with another
    // type; false for void methods.
    HostValue callStatic(const std::string& className, const std::string& method,
                         const std::string& signature, const HostArgs& args);

  private:
    friend class CSingleton<CJavaHelper>;
    CJavaHelper() = default;

    void reportOnce(const std::string& className, const std::string& method,
                    const std::string& signature, const char* what);

    HostBackend* m_backend = nullptr;
    std::set<std::string> m_reported;
};
