#pragma once

#include <filesystem>

// Makes a program folder at base with the prototypes and the empty system database that the
// build made.
inline void CopyBuiltProgramFolder(const std::filesystem::path& base) {
    const std::filesystem::path built = TARN_BENCH_PROGRAM_DIR;
    std::filesystem::create_directories(base);
    std::filesystem::copy(built / "prototyp", base / "prototyp", std::filesystem::copy_options::recursive);
    std::filesystem::copy(built / "data", base / "data", std::filesystem::copy_options::recursive);
}
