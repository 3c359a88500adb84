#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// A program run as a child process with its own folder and environment
// (only the variables given, plus what the display and the sanitizers
// need); standard input, output and error are pipes.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::string& folder,
                 const std::map<std::string, std::string>& environment,
                 const std::vector<std::string>& arguments = {});
    ~ChildProcess();

    // Reads standard output up to and including the next line end.
    std::string ReadLine();
    void CloseInput();
    // Waits for the end; the raw wait status.
    int Wait();
    // Asks the program to end (SIGTERM, so that it can clean up) and waits.
    int Terminate();
    // True once the program has ended (it is not waited for).
    bool HasEnded();
    std::string ErrorText() const { return Error; }
    pid_t GetPid() const { return Pid; }

private:
    pid_t Pid = -1;
    int Input = -1, Output = -1, ErrorPipe = -1;
    std::string Error;
    bool Ended = false;
    bool Reaped = false;
    int Status = 0;
};

}  // namespace testsupport
