/*
 * Spawns a program with its environment and descriptors arranged, collects what it writes to one
 * descriptor, and waits for its end. RunChild first reads the pipe until end of file, then hands
 * the pid to Reap for the exit status; both work to one deadline counted from the spawn, so the
 * timeout covers the whole run. ReportValues then parses the collected text.
 */
#include "child_run.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Waits for the child to end, killing it once the deadline has passed. Polls
// briefly, so that the end is seen within a fraction of a millisecond.
int Reap(pid_t pid, Clock::time_point deadline, bool& killed)
{
    int status = 0;
    // WNOHANG gives 0 while the child still runs. After the kill the wait blocks instead, so that
    // status holds the real end and no zombie stays behind.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            killed = true;
            waitpid(pid, &status, 0);
            break;
        }
        usleep(200);
    }
    return status;
}

} // namespace

ChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, int reportFd,
                  bool keepStderr, int timeoutSeconds)
{
    std::vector<std::string> envStrings;
    for (char** entry = environ; *entry; ++entry) {
        const std::string item = *entry;
        const bool overridden = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& extra) {
            // Compares the name with its '=', so an extra A=1 replaces an inherited A=2 but leaves
            // AB=2 alone.
            return item.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        });
        if (!overridden)
            envStrings.push_back(item);
    }
    envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
    // Holds bare pointers into envStrings, so that vector must be complete before this loop and
    // outlive the spawn.
    std::vector<char*> env;
    for (std::string& item : envStrings)
        env.push_back(item.data());
    env.push_back(nullptr);
    std::vector<std::string> argStrings = argv;
    std::vector<char*> args;
    for (std::string& item : argStrings)
        args.push_back(item.data());
    args.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    // The originals of both ends close on exec in the child; the copy made by dup2 below does not
    // carry the flag and stays open.
    if (reportFd >= 0 && pipe2(pipeFds, O_CLOEXEC) != 0)
        Fail("pipe failed");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (reportFd != 1)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (reportFd != 2 && !keepStderr)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (reportFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], reportFd);

    ChildRun run;
    pid_t pid = 0;
    run.spawned = Clock::now();
    const int spawnError = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0)
        Fail("cannot start " + argv[0] + ": " + std::strerror(spawnError));

    bool killed = false;
    const Clock::time_point deadline = run.spawned + std::chrono::seconds(timeoutSeconds);
    if (reportFd >= 0) {
        // The pipe gives end of file only once no write end is open, this process's own included.
        close(pipeFds[1]);
        char buffer[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd readable{pipeFds[0], POLLIN, 0};
            // Less than a millisecond left rounds down to 0 and counts as timed out.
            if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
                kill(pid, SIGKILL);
                killed = true;
                break;
            }
            const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            run.report.append(buffer, static_cast<std::size_t>(got));
        }
        close(pipeFds[0]);
    }
    const int status = Reap(pid, deadline, killed);
    run.ended = Clock::now();
    run.exitedCleanly = !killed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::map<std::string, long long> ReportValues(const ChildRun& run)
{
    std::map<std::string, long long> values;
    std::istringstream lines(run.report);
    std::string key;
    long long value = 0;
    // Stops at the first pair that does not parse; a repeated key keeps its last value.
    while (lines >> key >> value)
        values[key] = value;
    return values;
}
