/*
 * Runs a program with its stdin and stdout on pipes and its stderr in a file, so that a test can
 * talk to it line by line with time limits. The constructor forks, writeLine and readLine carry
 * the conversation, and wait or killNow collects the exit. Once m_status is set the child has been
 * reaped, and its pid must not be waited for or signalled again.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::optional<std::string>>& environment,
                           const std::string& stderrFile)
    : m_stderrFile(stderrFile) {
    // A driver that stops reading must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    // Starts from this process's own variables; an entry with a value replaces or adds one, an
    // entry without a value removes it.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        size_t eq = text.find('=');
        if (eq != std::string::npos) variables[text.substr(0, eq)] = text.substr(eq + 1);
    }
    for (const auto& [name, value] : environment) {
        if (value) {
            variables[name] = *value;
        } else {
            variables.erase(name);
        }
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : variables) envText.push_back(name + "=" + value);
    std::vector<char*> envp, args;
    // Pointers are taken only once envText is complete, since a growing vector would move its
    // strings and leave them dangling.
    for (std::string& text : envText) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = argv;
    for (std::string& text : argText) args.push_back(text.data());
    args.push_back(nullptr);

    int in[2], out[2];
    // Close-on-exec keeps the child from inheriting the parent's pipe ends; holding a write end of
    // its own stdin, it would never see end of input. The copies made by dup2 do not carry the
    // flag and survive the exec.
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    // Truncating means stderrText shows only the latest child started with this file.
    int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        if (err >= 0) dup2(err, STDERR_FILENO);
        execve(args[0], args.data(), envp.data());
        // A failed exec therefore appears as exit status 127. _exit skips the exit handlers and
        // stdio buffers copied from the parent.
        _exit(127);
    }
    // With out[1] still open here, readLine would never see the end of the child's output.
    close(in[0]);
    close(out[1]);
    if (err >= 0) close(err);
    m_toChild = in[1];
    m_fromChild = out[0];
}

// Closing the input first lets a child that reads until end of input leave by itself within the 5
// seconds; after that wait kills it.
ChildProcess::~ChildProcess() {
    closeInput();
    if (m_pid > 0 && !m_status) wait(5000);
    if (m_fromChild >= 0) close(m_fromChild);
}

bool ChildProcess::writeLine(const std::string& line) {
    return write(line + "\n");
}

bool ChildProcess::write(const std::string& text) {
    if (m_toChild < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text, so the loop goes on from what was accepted.
        ssize_t n = ::write(m_toChild, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

void ChildProcess::closeInput() {
    if (m_toChild >= 0) close(m_toChild);
    m_toChild = -1;
}

// The deadline covers the whole call, however many reads it takes. Bytes after the newline stay in
// m_buffer: a chunk "a\nb" returns "a" now, and "b" waits for its newline. Timeout, end of output
// and a read error all give nullopt.
std::optional<std::string> ChildProcess::readLine(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t newline = m_buffer.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_buffer.substr(0, newline);
            m_buffer.erase(0, newline + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (m_fromChild < 0 || left.count() <= 0) return std::nullopt;
        pollfd fd{m_fromChild, POLLIN, 0};
        if (poll(&fd, 1, int(left.count())) <= 0) return std::nullopt;
        char chunk[4096];
        ssize_t n = read(m_fromChild, chunk, sizeof chunk);
        if (n <= 0) return std::nullopt;
        m_buffer.append(chunk, size_t(n));
    }
}

int ChildProcess::wait(int timeoutMs) {
    if (m_status) return *m_status;
    if (m_pid <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int raw = 0;
    for (;;) {
        // WNOHANG keeps the call from blocking, so the deadline can be checked every 5 ms.
        pid_t done = waitpid(m_pid, &raw, WNOHANG);
        if (done == m_pid) break;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &raw, 0);
            m_status = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // An exit by signal has no exit code and is reported as -1, like a timeout.
    m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return *m_status;
}

void ChildProcess::signal(int signal) {
    if (m_pid > 0 && !m_status) kill(m_pid, signal);
}

void ChildProcess::killNow() {
    if (m_pid <= 0 || m_status) return;
    kill(m_pid, SIGKILL);
    int raw = 0;
    // SIGKILL cannot be caught, so this blocking call ends soon and leaves no zombie.
    waitpid(m_pid, &raw, 0);
    m_status = -1;
}

std::string ChildProcess::stderrText() const {
    std::ifstream file(m_stderrFile);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int ChildProcess::run(const std::vector<std::string>& argv, const std::string& input,
                      const std::map<std::string, std::optional<std::string>>& environment,
                      const std::string& stderrFile, std::string* output) {
    ChildProcess child(argv, environment, stderrFile);
    if (!child.started()) return -1;
    child.write(input);
    // End of input tells a program that reads all its stdin that nothing more will come.
    child.closeInput();
    std::string all;
    while (std::optional<std::string> line = child.readLine()) all += *line + "\n";
    if (output) *output = all;
    return child.wait();
}
