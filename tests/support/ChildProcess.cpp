/*
 * Runs a program as a child process with a small environment and pipes for its standard streams,
 * and tracks when it ends. The constructor forks and execs. ReadLine reads its output; Wait closes
 * its input, drains standard error into Error and reaps it; Terminate sends SIGTERM first;
 * HasEnded polls without blocking. Ended and Reaped keep Wait and the destructor from waiting or
 * signalling twice, and the destructor kills a child that is still running.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace testsupport {

ChildProcess::ChildProcess(const std::string& program, const std::string& folder,
                           const std::map<std::string, std::string>& environment,
                           const std::vector<std::string>& arguments) {
    // These are the base values: a variable passed through from the test run overrides them, and
    // `environment` overrides both, because the later assignment into the map wins.
    std::map<std::string, std::string> variables = {
        {"PATH", "/usr/bin:/bin"},
        {"GAME_HEADLESS", "1"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"LSAN_OPTIONS", "suppressions=" TEST_SOURCE_DIR "/lsan.supp:print_suppressions=0"},
    };
    // The run's sanitizer options carry its memory cap to the child too.
    for (const char* passed : {"DISPLAY", "XAUTHORITY", "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER", "ASAN_OPTIONS"})
        if (const char* value = std::getenv(passed)) variables[passed] = value;
    for (const auto& [name, value] : environment) variables[name] = value;
    std::vector<std::string> texts;
    // The map yields the entries in name order; the char pointers point into `texts` and `words`,
    // which must not change until execve.
    for (const auto& [name, value] : variables) texts.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& text : texts) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int in[2], out[2], err[2];
    // Close-on-exec, so that no other child holds these pipes open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    Pid = fork();
    if (Pid < 0) throw std::runtime_error("fork");
    // In the child, the pipe ends become descriptors 0, 1 and 2 and all six original descriptors
    // are closed; exit code 126 means the folder could not be entered and 127 that execve failed.
    if (Pid == 0) {
        // A crashing child leaves no core file behind.
        rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        if (chdir(folder.c_str()) != 0) _exit(126);
        // execve uses argv[0] as the path without searching PATH, so `program` must be a path.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // The parent closes the child's ends, so that reads from output and error see end of file once
    // the child has exited.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    Input = in[1];
    Output = out[0];
    ErrorPipe = err[0];
}

ChildProcess::~ChildProcess() {
    if (!Ended) {
        // A child that HasEnded already reaped is not signalled, because its pid may belong to
        // another process by then.
        if (!Reaped) kill(Pid, SIGKILL);
        Wait();
    }
    for (int fd : {Input, Output, ErrorPipe})
        if (fd != -1) close(fd);
}

std::string ChildProcess::ReadLine() {
    std::string line;
    char c;
    // Stops at a line end or at end of file or error; at end of file the result is empty or a
    // partial line.
    while (read(Output, &c, 1) == 1) {
        line += c;
        if (c == '\n') break;
    }
    return line;
}

void ChildProcess::CloseInput() {
    if (Input != -1) close(Input);
    Input = -1;
}

int ChildProcess::Wait() {
    if (Ended) return Status;
    // Closing input first lets a child that reads until end of file finish.
    CloseInput();
    // Drain standard error so that a talkative child cannot block on it.
    char buffer[4096];
    ssize_t n;
    // Reads until end of file, which comes when every holder of the write end has exited; EINTR
    // retries, and any other error stops the drain.
    while ((n = read(ErrorPipe, buffer, sizeof buffer)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        Error.append(buffer, static_cast<size_t>(n));
    }
    // Skipped once HasEnded has reaped the child, because Status already holds its wait status;
    // retried on EINTR.
    while (!Reaped && waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
    Ended = true;
    return Status;
}

int ChildProcess::Terminate() {
    if (!Ended && !Reaped) kill(Pid, SIGTERM);
    return Wait();
}

bool ChildProcess::HasEnded() {
    // With WNOHANG, waitpid returns 0 while the child runs; only a return of Pid marks it reaped
    // and stores Status.
    if (!Reaped && waitpid(Pid, &Status, WNOHANG) == Pid) Reaped = true;
    return Reaped;
}

}  // namespace testsupport
