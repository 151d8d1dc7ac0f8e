/*
 * Passes the Java host's reports on to CPlatformDelegate and, when the VM loads the library,
 * installs a JavaHost with the class loader of the host's function library.
 */
#include "java/JavaEntryPoints.h"

#include "engine/core/Log.h"
#include "game/host/CJavaHelper.h"
#include "game/host/CPlatformDelegate.h"
#include "java/JavaHost.h"

namespace {

// The loader of the host's function library: the one that finds the host's classes from the
// game's own thread later on.
jobject classLoaderOf(JNIEnv* env, jclass library) {
    // The class of a class object is java.lang.Class, so getClassLoader is looked up there and
    // called on the library itself.
    jclass classClass = env->GetObjectClass(library);
    jmethodID getLoader =
        env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getLoader ? env->CallObjectMethod(library, getLoader) : nullptr;
    // Covers both a failed lookup and a throwing call; the caller then goes on with a null loader.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return loader;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_cn_velmarin_toolkit_FunctionLibrary_onBannerShow(JNIEnv*, jclass) {
    CPlatformDelegate::onBannerShow();
}

JNIEXPORT void JNICALL Java_cn_velmarin_toolkit_FunctionLibrary_onInterstitialClosed(JNIEnv*,
                                                                                     jclass) {
    CPlatformDelegate::onInterstitialClosed();
}

JNIEXPORT void JNICALL Java_cn_velmarin_toolkit_FunctionLibrary_onSongImported(JNIEnv* env, jclass,
                                                                               jstring error) {
    CPlatformDelegate::onSongImported(tf::java::JavaHost::textOf(env, error));
}

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), tf::java::JavaHost::kVersion) != JNI_OK)
        return JNI_ERR;
    // The frame collects the local references made here, so one pop releases them on either path.
    if (env->PushLocalFrame(4) != JNI_OK) {
        env->ExceptionClear();
        return JNI_ERR;
    }
    jobject loader = nullptr;
    if (jclass library = env->FindClass(CJavaHelper::kFunctionLibrary)) {
        loader = classLoaderOf(env, library);
    } else {
        env->ExceptionClear();
        tf::log("host: the Java host has no %s", CJavaHelper::kFunctionLibrary);
    }
    // Must come before the pop: the loader is a local reference, and JavaHost makes its own global
    // one from it. A null loader is accepted, and classes are then looked up with FindClass.
    tf::java::JavaHost::install(vm, loader);
    env->PopLocalFrame(nullptr);
    return tf::java::JavaHost::kVersion;
}
}
