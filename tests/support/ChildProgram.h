#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// Runs a program of the tests as a child process with the test's environment, less its TARNPC_
// variables, plus the given ones; its error output goes to the log file. Returns the wait status,
// or -1 when it could not start or was still running at the limit (it is then killed).
int RunChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, const std::filesystem::path& log,
                    std::chrono::seconds limit = std::chrono::seconds(60));
