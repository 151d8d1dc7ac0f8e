#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Runs a program for the end-to-end tests with pipes on its standard input and output, so a
// test can talk to it line by line like a driver does. Standard error goes to a file that
// stderrText() reads after the program ended.
class ChildProcess {
  public:
    // `environment`: variables to set (a value) or remove (nullopt) on top of ours.
    ChildProcess(const std::vector<std::string>& argv,
                 const std::map<std::string, std::optional<std::string>>& environment,
                 const std::string& stderrFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    bool write(const std::string& text);
    bool writeLine(const std::string& line);
    void closeInput();
    // One line of standard output without its newline; nothing at the end of the output or
    // when no line came within `timeoutMs`.
    std::optional<std::string> readLine(int timeoutMs = 30000);
    // Exit status, or -1 when the program did not end within `timeoutMs` (it is then killed)
    // or was killed by a signal.
    int wait(int timeoutMs = 60000);
    // Sends `signal` to the program, leaving it to end as it does.
    void signal(int signal);
    // Kills the program with SIGKILL at once, the way a phone ends an app, and reaps it.
    void killNow();
    std::string stderrText() const;

    // Runs to the end with `input` on standard input; returns the exit status and fills
    // `output` with everything it wrote to standard output.
    static int run(const std::vector<std::string>& argv, const std::string& input,
                   const std::map<std::string, std::optional<std::string>>& environment,
                   const std::string& stderrFile, std::string* output = nullptr);

  private:
    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    std::string m_buffer;
    std::string m_stderrFile;
    std::optional<int> m_status;
};
