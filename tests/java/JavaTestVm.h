#pragma once

#include <jni.h>

#include <string>

#include "game/host/HostBackend.h"

namespace tftest {

// The one Java VM of the test process, started in-process on first use over the recording
// test host, with a folder the host copies pictures into. Every test begins the way the game
// does when a VM loads it: JNI_OnLoad makes the Java host the game's host.
class JavaTestVm {
  public:
    static JavaVM* vm();
    // The calling thread's environment (the thread that started the VM is attached for good).
    static JNIEnv* env();
    static const std::string& photoFolder();

    // What JNI_OnLoad does when the host application loads the game as a library.
    static void loadGame();

    // A static call into the test host's function library through the game's own host path.
    static HostValue callLibrary(const std::string& method, const std::string& signature,
                                 const HostArgs& args = {});
    // What the VM's checks of JNI use have complained of since the last time.
    static std::string takeJniWarnings();
    // The host calls recorded since the last time, one per line.
    static std::string takeCalls();
};

}  // namespace tftest
