/*
 * Starts xdg-open for a link while the game runs on. open() goes through its refusals first
 * (target, display, PATH), logging each, and only then forks twice. The game waits for the
 * short-lived child alone; the handler, one process further down, runs with its standard streams
 * on /dev/null.
 */
#include "app/host/SystemOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace tf::app {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool SystemOpener::hasDisplay() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

bool SystemOpener::onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    // An empty PATH entry means the current folder: "/bin:" is tried as "/bin" and then, with
    // `start` equal to the size, as ".".
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

bool SystemOpener::open(const std::string& target) {
    if (target.empty() || target.front() == '-') {
        log("host: not opening \"%s\"", target.c_str());
        return false;
    }
    if (!hasDisplay()) {
        log("host: no display to open %s", target.c_str());
        return false;
    }
    if (!onPath("xdg-open")) {
        log("host: no xdg-open to open %s", target.c_str());
        return false;
    }
    std::vector<std::string> args = {"xdg-open", target};
    std::vector<char*> argv;
    // The pointers lead into `args`, which must stay unchanged until the exec. Building the list
    // before the fork keeps its allocation out of the child, where a lock held by another thread
    // would never be released.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The child starts the handler in a grandchild and leaves at once, so the handler is
    // nobody's zombie and the game never waits for a browser.
    const pid_t child = fork();
    if (child < 0) {
        log("host: cannot start xdg-open for %s", target.c_str());
        return false;
    }
    if (child == 0) {
        if (fork() == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execvp(argv[0], argv.data());
            _exit(127);
        }
        // _exit skips the exit handlers and unflushed buffers inherited from the game, which are
        // the game's own to run and write.
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tf::app
