#pragma once

#include <filesystem>

// The program folder: TARNPC_HOME when it is set, else the folder of the executable.
std::filesystem::path FindProgramFolder();
