#pragma once

#include <jni.h>

#include <map>
#include <optional>
#include <string>

#include "game/host/HostBackend.h"

namespace tf::java {

// The host application's static methods, called through the Java VM that hosts the game.
// Host classes are found through the given class loader (the application's, which a thread
// the VM did not start does not see on its own), or through the calling thread's FindClass
// without one. A missing class or method, or a Java exception, is cleared and never left
// pending; every local reference a call makes is freed with it. A thread the VM has not seen
// is attached on its first call and detached when it ends. Main thread only.
class JavaHost : public HostBackend {
  public:
    // The JNI version the game asks of the VM; Android's VMs offer it too.
    static constexpr jint kVersion = JNI_VERSION_1_6;
    // The name a thread the game attaches has in the VM.
    static constexpr const char* kThreadName = "tilefall";

    // `classLoader` may be a local reference; the host keeps its own.
    JavaHost(JavaVM* vm, jobject classLoader);
    ~JavaHost() override;
    JavaHost(const JavaHost&) = delete;
    JavaHost& operator=(const JavaHost&) = delete;

    // What the platform layer runs where a Java VM hosts the game, before the game's first
    // host call: a JavaHost over `vm` becomes the game's host, and the function library's
    // native report methods are bound to the game's entry points (a host that loaded the game
    // as a library finds them by name anyway; one that embeds the VM finds them this way).
    static void install(JavaVM* vm, jobject classLoader);

    std::optional<HostValue> callStatic(const std::string& className, const std::string& method,
                                        const std::string& signature,
                                        const HostArgs& args) override;
    // A Java string as the game's UTF-8 text; "" for null.
    static std::string textOf(JNIEnv* env, jstring string);

  private:
    // The calling thread's JNI environment, attaching the thread first if need be.
    JNIEnv* env();
    // A global reference to the class, or nullptr when the host has none; both are kept.
    jclass findClass(JNIEnv* env, const std::string& className);
    jclass loadClass(JNIEnv* env, const std::string& className);
    // The static method, or nullptr when the class has none of that name and signature; both
    // are kept.
    jmethodID findMethod(JNIEnv* env, jclass type, const std::string& className,
                         const std::string& method, const std::string& signature);
    void bindEntryPoints(JNIEnv* env);

    JavaVM* m_vm;
    jobject m_classLoader = nullptr;
    std::map<std::string, jclass> m_classes;
    // Keyed by class, method and signature; nullptr for a method the class does not have.
    std::map<std::string, jmethodID> m_methods;
};

}  // namespace tf::java
