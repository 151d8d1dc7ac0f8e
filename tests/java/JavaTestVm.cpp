#include "JavaTestVm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "game/host/CJavaHelper.h"
#include "game/shell/CSingleton.h"
#include "support/TempFolder.h"

namespace tftest {

namespace {

std::mutex g_warningsMutex;
std::string g_warnings;

// Everything the VM prints passes here; its JNI checks' complaints are kept for the tests.
jint JNICALL printFromVm(FILE* stream, const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return length;
    std::string line(size_t(length) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, args);
    line.pop_back();
    std::fputs(line.c_str(), stream);
    if (line.find("WARNING in native method") != std::string::npos) {
        std::lock_guard<std::mutex> lock(g_warningsMutex);
        g_warnings += line;
    }
    return length;
}

// Removed when the process ends, unlike the VM.
TempFolder& photos() {
    static TempFolder folder;
    return folder;
}

struct StartedVm {
    JavaVM* vm = nullptr;

    StartedVm() {
        const std::string classPath = std::string("-Djava.class.path=") + TILEFALL_JAVA_HOST;
        const std::string photoFolder = "-Dtilefall.photos=" + photos().path();
        // -Xrs leaves SIGINT, SIGTERM and SIGQUIT to the test process, so that a test run is
        // stopped as any other. -Xcheck:jni makes the VM check every JNI call the game makes.
        // The small heap makes a leak of local references run out of memory within a test.
        std::vector<std::string> options = {classPath,     photoFolder, "-Xrs",
                                            "-Xcheck:jni", "-Xmx32m",   "-XX:-UsePerfData"};
        std::vector<JavaVMOption> vmOptions;
        for (std::string& option : options) vmOptions.push_back({option.data(), nullptr});
        vmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&printFromVm)});
        JavaVMInitArgs args{JNI_VERSION_1_8, jint(vmOptions.size()), vmOptions.data(), JNI_FALSE};
        void* env = nullptr;
        if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) vm = nullptr;
    }
};

StartedVm& started() {
    // Never destroyed: a VM cannot be started again in the same process.
    static StartedVm* vm = new StartedVm();
    return *vm;
}

}  // namespace

JavaVM* JavaTestVm::vm() {
    JavaVM* vm = started().vm;
    EXPECT_TRUE(vm) << "the Java VM did not start";
    return vm;
}

JNIEnv* JavaTestVm::env() {
    JNIEnv* env = nullptr;
    if (JavaVM* vm = JavaTestVm::vm()) vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

const std::string& JavaTestVm::photoFolder() {
    return photos().path();
}

void JavaTestVm::loadGame() {
    JavaVM* vm = JavaTestVm::vm();
    ASSERT_TRUE(vm);
    ASSERT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);
}

HostValue JavaTestVm::callLibrary(const std::string& method, const std::string& signature,
                                  const HostArgs& args) {
    return CSingleton<CJavaHelper>::getInstance()->callStatic(CJavaHelper::kFunctionLibrary, method,
                                                              signature, args);
}

std::string JavaTestVm::takeJniWarnings() {
    std::lock_guard<std::mutex> lock(g_warningsMutex);
    return std::exchange(g_warnings, std::string());
}

std::string JavaTestVm::takeCalls() {
    return std::get<std::string>(callLibrary("takeCalls", "()Ljava/lang/String;"));
}

}  // namespace tftest
