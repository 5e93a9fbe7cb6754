/*
 * Returns TARNPC_HOME when it is set and non-empty. Otherwise it uses the folder of the
 * executable, read through the Linux /proc/self/exe link.
 */
#include "ProgramFolder.h"

#include <cstdlib>

std::filesystem::path FindProgramFolder() {
    if (const char* home = std::getenv("TARNPC_HOME"); home && *home) {
        return std::filesystem::path(home);
    }
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        // If the link cannot be read, the current working directory is used.
        return std::filesystem::current_path();
    }
    return executable.parent_path();
}
