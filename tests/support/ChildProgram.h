#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

// Starts a program of the tests as a child process with the test's environment, less its TARNPC_
// variables, plus the given ones; its error output goes to the log file. Returns its process id,
// or -1 when it could not start.
pid_t StartChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment, const std::filesystem::path& log);

// Waits for a started child. Returns the wait status, or -1 when it was still running at the
// limit (it is then killed).
int WaitForChildProgram(pid_t child, std::chrono::seconds limit = std::chrono::seconds(60));

// Starts a child and waits for it: the wait status, or -1 when it could not start or was still
// running at the limit.
int RunChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, const std::filesystem::path& log,
                    std::chrono::seconds limit = std::chrono::seconds(60));

// The numbers a child program wrote into a report file, whitespace apart (empty when there is none).
std::vector<std::int32_t> ReadReportedNumbers(const std::filesystem::path& report);
