/*
 * Carries the game's calls to static Java methods over JNI and binds the host's reports to native
 * functions. callStatic() checks the arguments against the JNI signature, gets the calling
 * thread's environment, finds class and method through two caches, and turns the result or the
 * exception into a HostValue. install() makes a new host the backend of CJavaHelper and retires
 * the previous one. Local references end with each call, while the cached classes are global
 * references.
 */
#include "java/JavaHost.h"

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "game/host/CJavaHelper.h"
#include "game/shell/CSingleton.h"
#include "java/JavaEntryPoints.h"
#include "java/ModifiedUtf8.h"

namespace tf::java {

namespace {

// The Java types a host call can pass or return: those of HostValue, and void.
enum class JavaType { Void, Boolean, Int, String };

struct Signature {
    std::vector<JavaType> parameters;
    JavaType result = JavaType::Void;
};

constexpr std::string_view kStringType = "Ljava/lang/String;";
// Room for the local references of one call: its class and method lookups, its string
// arguments, its result and an exception's description.
constexpr jint kLocalsPerCall = 16;

// Takes one type off the front of the caller's view, so repeated calls walk through a signature.
// After nullopt the view may or may not have moved, so the caller has to give up. Arrays, other
// classes and the remaining primitives are refused.
std::optional<JavaType> readType(std::string_view& text) {
    if (text.empty()) return std::nullopt;
    const char code = text.front();
    if (code == 'L') {
        if (text.substr(0, kStringType.size()) != kStringType) return std::nullopt;
        text.remove_prefix(kStringType.size());
        return JavaType::String;
    }
    text.remove_prefix(1);
    if (code == 'V') return JavaType::Void;
    if (code == 'Z') return JavaType::Boolean;
    if (code == 'I') return JavaType::Int;
    return std::nullopt;
}

// Turns "(Ljava/lang/String;I)Z" into the parameters String and Int with the result Boolean. The
// whole text must be used up: "(I" lacks its bracket, "()" its result, and "()VI" has a type too
// many. Void is accepted as a result but not as a parameter.
std::optional<Signature> parseSignature(std::string_view text) {
    if (text.empty() || text.front() != '(') return std::nullopt;
    text.remove_prefix(1);
    Signature signature;
    while (!text.empty() && text.front() != ')') {
        std::optional<JavaType> type = readType(text);
        if (!type || *type == JavaType::Void) return std::nullopt;
        signature.parameters.push_back(*type);
    }
    if (text.empty()) return std::nullopt;
    text.remove_prefix(1);
    std::optional<JavaType> result = readType(text);
    if (!result || !text.empty()) return std::nullopt;
    signature.result = *result;
    return signature;
}

// The match is exact, with no conversion between bool and int. JNI does not check the jvalue array
// against the method, so a wrong type has to be caught here.
bool argumentsFit(const std::vector<JavaType>& parameters, const HostArgs& args) {
    if (parameters.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool fits =
            (parameters[i] == JavaType::Boolean && std::holds_alternative<bool>(args[i])) ||
            (parameters[i] == JavaType::Int && std::holds_alternative<int>(args[i])) ||
            (parameters[i] == JavaType::String && std::holds_alternative<std::string>(args[i]));
        if (!fits) return false;
    }
    return true;
}

// Stands in for the result of a call that threw. Void shares false with Boolean, because HostValue
// has no empty state of its own here.
HostValue defaultOf(JavaType type) {
    if (type == JavaType::Int) return 0;
    if (type == JavaType::String) return std::string();
    return false;
}

// NewStringUTF reads modified UTF-8, which encodes the zero character and characters above U+FFFF
// differently from plain UTF-8. On failure it returns null and leaves an exception pending.
jstring javaString(JNIEnv* env, const std::string& text) {
    return env->NewStringUTF(ModifiedUtf8::fromUtf8(text).c_str());
}

// Clears the pending exception and says what it was.
std::string takeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return "no exception";
    // Cleared before the lookups below, since JNI forbids most calls while an exception is
    // pending.
    env->ExceptionClear();
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    auto description =
        toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    // Either the toString lookup or the call can raise a new exception, which must not stay behind
    // for the caller.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "an exception";
    }
    return JavaHost::textOf(env, description);
}

HostValue invoke(JNIEnv* env, jclass type, jmethodID method, JavaType result,
                 const jvalue* values) {
    switch (result) {
        case JavaType::Void:
            env->CallStaticVoidMethodA(type, method, values);
            return false;
        case JavaType::Boolean:
            return env->CallStaticBooleanMethodA(type, method, values) != JNI_FALSE;
        case JavaType::Int:
            return int(env->CallStaticIntMethodA(type, method, values));
        case JavaType::String: {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodA(type, method, values));
            // After a throw the returned reference means nothing, and reading a string with an
            // exception pending is not allowed.
            return env->ExceptionCheck() ? std::string() : JavaHost::textOf(env, text);
        }
    }
    return false;
}

// Calls the method with the game's arguments; an exception it throws is left to the caller.
HostValue callMethod(JNIEnv* env, jclass type, jmethodID method, const Signature& signature,
                     const HostArgs& args) {
    // One jvalue per argument, with the union member chosen by the type the variant holds. The
    // Java strings made here are local references that the caller's frame releases.
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (auto* b = std::get_if<bool>(&args[i])) values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        if (auto* n = std::get_if<int>(&args[i])) values[i].i = *n;
        if (auto* s = std::get_if<std::string>(&args[i])) values[i].l = javaString(env, *s);
        // A string that could not be made stops the call; the pending exception tells callStatic()
        // why.
        if (env->ExceptionCheck()) return defaultOf(signature.result);
    }
    return invoke(env, type, method, signature.result, values.data());
}

// Desktop JDKs declare the environment argument as void**, Android's as JNIEnv**.
template <class Vm>
jint attachThread(Vm* vm, JNIEnv** env, JavaVMAttachArgs* args) {
    // The choice depends on the template parameter, so the branch that does not fit the jni.h in
    // use is discarded instead of failing to compile.
    if constexpr (std::is_invocable_v<decltype(&Vm::AttachCurrentThread), Vm*, JNIEnv**, void*>) {
        return vm->AttachCurrentThread(env, args);
    } else {
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), args);
    }
}

// A thread attached for the game's calls leaves the VM when it ends: the VM waits for every
// attached thread before it can shut down.
struct Attachment {
    // Stays null on threads that were already attached when env() met them; those are not ours to
    // detach.
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment t_attachment;

// The host that install() made last, kept so that the next install can delete it.
JavaHost* g_installed = nullptr;

}  // namespace

std::string JavaHost::textOf(JNIEnv* env, jstring string) {
    if (!string) return {};
    const char* chars = env->GetStringUTFChars(string, nullptr);
    // Null means the VM could not provide the characters and has left an exception pending.
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    // The length is in bytes of modified UTF-8, as the view needs. The text is converted into its
    // own string before the characters are released.
    std::string text =
        ModifiedUtf8::toUtf8(std::string_view(chars, size_t(env->GetStringUTFLength(string))));
    env->ReleaseStringUTFChars(string, chars);
    return text;
}

JavaHost::JavaHost(JavaVM* vm, jobject classLoader) : m_vm(vm) {
    JNIEnv* env = this->env();
    // The loader arrives as a local reference, valid only on this thread and until its frame ends;
    // the global one serves later calls from other threads.
    if (env && classLoader) m_classLoader = env->NewGlobalRef(classLoader);
}

JavaHost::~JavaHost() {
    JNIEnv* env = this->env();
    if (!env) return;
    for (const auto& [name, type] : m_classes) {
        // Classes that were looked up and not found are in the map as null.
        if (type) env->DeleteGlobalRef(type);
    }
    if (m_classLoader) env->DeleteGlobalRef(m_classLoader);
}

void JavaHost::install(JavaVM* vm, jobject classLoader) {
    auto* host = new JavaHost(vm, classLoader);
    // The helper is pointed at the new host before the old one is deleted, so it is not left with
    // a deleted backend.
    CSingleton<CJavaHelper>::getInstance()->setBackend(host);
    delete g_installed;
    g_installed = host;
    if (JNIEnv* env = host->env()) host->bindEntryPoints(env);
}

// A JNIEnv belongs to one thread, so it is asked for on each use and not stored. A thread unknown
// to the VM is attached on its first call and stays attached until it ends.
JNIEnv* JavaHost::env() {
    JNIEnv* env = nullptr;
    if (m_vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) == JNI_OK) return env;
    // Named, so that the VM's thread dumps show whose thread it is.
    JavaVMAttachArgs attach{kVersion, const_cast<char*>(kThreadName), nullptr};
    if (attachThread(m_vm, &env, &attach) != JNI_OK) {
        log("host: this thread cannot reach the Java VM");
        return nullptr;
    }
    // Recorded only after a successful attach, which makes this thread's Attachment detach it at
    // exit.
    t_attachment.vm = m_vm;
    return env;
}

jclass JavaHost::findClass(JNIEnv* env, const std::string& className) {
    if (auto it = m_classes.find(className); it != m_classes.end()) return it->second;
    // FindClass on a thread attached from native code searches the system loader, which may not
    // know the host's classes, so the stored loader is preferred.
    jclass found = m_classLoader ? loadClass(env, className)
                                 : env->FindClass(ModifiedUtf8::fromUtf8(className).c_str());
    // NoClassDefFoundError or ClassNotFoundException: the host has no such class.
    if (env->ExceptionCheck()) env->ExceptionClear();
    jclass global = found ? static_cast<jclass>(env->NewGlobalRef(found)) : nullptr;
    if (found) env->DeleteLocalRef(found);
    // Misses are stored as null too, so an absent class is searched for once. The global reference
    // lets the entry outlive the caller's local frame.
    m_classes[className] = global;
    return global;
}

// ClassLoader.loadClass takes dotted names where JNI uses slashes: "java/lang/String" becomes
// "java.lang.String". Any exception raised here is left pending for findClass() to clear.
jclass JavaHost::loadClass(JNIEnv* env, const std::string& className) {
    std::string binaryName = className;
    for (char& c : binaryName) {
        if (c == '/') c = '.';
    }
    jclass loaderType = env->GetObjectClass(m_classLoader);
    jmethodID load =
        env->GetMethodID(loaderType, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderType);
    jstring name = load ? javaString(env, binaryName) : nullptr;
    if (!name) return nullptr;
    auto type = static_cast<jclass>(env->CallObjectMethod(m_classLoader, load, name));
    env->DeleteLocalRef(name);
    return type;
}

jmethodID JavaHost::findMethod(JNIEnv* env, jclass type, const std::string& className,
                               const std::string& method, const std::string& signature) {
    // The signature is part of the key because overloads share a name: "a/B.f()V" and "a/B.f(I)V"
    // are separate entries. The IDs stay valid because m_classes keeps their classes loaded.
    const std::string key = className + "." + method + signature;
    if (auto it = m_methods.find(key); it != m_methods.end()) return it->second;
    jmethodID id =
        env->GetStaticMethodID(type, ModifiedUtf8::fromUtf8(method).c_str(), signature.c_str());
    // NoSuchMethodError: the host has no such method.
    if (env->ExceptionCheck()) env->ExceptionClear();
    m_methods[key] = id;
    return id;
}

// Registers the functions explicitly, so the link does not depend on the VM finding them by their
// exported names.
void JavaHost::bindEntryPoints(JNIEnv* env) {
    jclass library = findClass(env, CJavaHelper::kFunctionLibrary);
    if (!library) {
        log("host: no %s to bind the host's reports to", CJavaHelper::kFunctionLibrary);
        return;
    }
    const JNINativeMethod reports[] = {
        {const_cast<char*>("onBannerShow"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_cn_velmarin_toolkit_FunctionLibrary_onBannerShow)},
        {const_cast<char*>("onInterstitialClosed"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_cn_velmarin_toolkit_FunctionLibrary_onInterstitialClosed)},
        {const_cast<char*>("onSongImported"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_cn_velmarin_toolkit_FunctionLibrary_onSongImported)},
    };
    // One at a time: a host without one of the reports (an older one has no song import) still
    // gets the others.
    for (const JNINativeMethod& report : reports) {
        // A report the class does not declare leaves an exception pending; takeException() clears
        // it, which the next registration needs.
        if (env->RegisterNatives(library, &report, 1) != JNI_OK) {
            log("host: %s.%s: %s", CJavaHelper::kFunctionLibrary, report.name,
                takeException(env).c_str());
        }
    }
}

// Returns nullopt when the signature, the arguments, the thread, the class or the method rules the
// call out. Once a method is found there is always a value: its result, or the default for its
// type if an exception came up.
std::optional<HostValue> JavaHost::callStatic(const std::string& className,
                                              const std::string& method,
                                              const std::string& signature, const HostArgs& args) {
    const std::optional<Signature> shape = parseSignature(signature);
    if (!shape || !argumentsFit(shape->parameters, args)) {
        log("host: cannot call %s.%s %s with these arguments", className.c_str(), method.c_str(),
            signature.c_str());
        return std::nullopt;
    }
    JNIEnv* env = this->env();
    if (!env) return std::nullopt;
    // A thread that never returns to Java would otherwise pile up local references with every
    // call.
    if (env->PushLocalFrame(kLocalsPerCall) != JNI_OK) {
        log("host: %s.%s %s: %s", className.c_str(), method.c_str(), signature.c_str(),
            takeException(env).c_str());
        return std::nullopt;
    }

    std::optional<HostValue> result;
    jclass type = findClass(env, className);
    jmethodID id = type ? findMethod(env, type, className, method, signature) : nullptr;
    if (id) {
        result = callMethod(env, type, id, *shape, args);
        if (env->ExceptionCheck()) {
            log("host: %s.%s %s threw %s", className.c_str(), method.c_str(), signature.c_str(),
                takeException(env).c_str());
            result = defaultOf(shape->result);
        }
    }
    // By now a string result has been copied into the HostValue, so nothing returned depends on
    // the frame.
    env->PopLocalFrame(nullptr);
    return result;
}

}  // namespace tf::java
