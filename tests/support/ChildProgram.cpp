/*
 * Starts the tests' helper programs as child processes and waits for them. The child's environment
 * is the test's own without its TARNPC_ variables, plus the given ones, and its error output goes
 * to a log file. Waiting polls every 5 ms until a deadline, after which the child is killed and
 * reaped. ReadReportedNumbers reads back the integers a child wrote.
 */
#include "ChildProgram.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>

extern char** environ;

pid_t StartChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment, const std::filesystem::path& log) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // Only the given variables decide the child's TARNPC_ settings; they are appended after
        // the filtered copy.
        if (!std::string_view(*entry).starts_with("TARNPC_")) {
            variables.emplace_back(*entry);
        }
    }
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    // envp and argv point into the strings of variables and texts, which must stay unchanged until
    // posix_spawn has run.
    for (std::string& text : variables) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> texts = {program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is the child's error output; each start truncates the log.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than setting errno, so zero alone means started.
    return spawned == 0 ? child : -1;
}

int WaitForChildProgram(pid_t child, std::chrono::seconds limit) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Reaping after SIGKILL leaves no zombie behind.
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

int RunChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, const std::filesystem::path& log,
                    std::chrono::seconds limit) {
    const pid_t child = StartChildProgram(program, arguments, environment, log);
    return child == -1 ? -1 : WaitForChildProgram(child, limit);
}

std::vector<std::int32_t> ReadReportedNumbers(const std::filesystem::path& report) {
    std::ifstream file(report);
    std::vector<std::int32_t> numbers;
    // Reading stops at the end or at the first token that is not an integer; a missing file gives
    // an empty list.
    for (std::int32_t number = 0; file >> number;) {
        numbers.push_back(number);
    }
    return numbers;
}
