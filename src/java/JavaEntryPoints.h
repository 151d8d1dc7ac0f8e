#pragma once

#include <jni.h>

// The native methods of the host's function library: the host reports a banner shown, a
// full-screen ad closed or a song import ended (with what went wrong, or ""), from any of its
// threads. JNI_OnLoad (declared by jni.h) makes the Java
// host the game's host when a Java VM loads the game as a library.
extern "C" {
JNIEXPORT void JNICALL Java_cn_velmarin_toolkit_FunctionLibrary_onBannerShow(JNIEnv* env,
                                                                             jclass library);
JNIEXPORT void JNICALL
Java_cn_velmarin_toolkit_FunctionLibrary_onInterstitialClosed(JNIEnv* env, jclass library);
JNIEXPORT void JNICALL Java_cn_velmarin_toolkit_FunctionLibrary_onSongImported(JNIEnv* env,
                                                                               jclass library,
                                                                               jstring error);
}
