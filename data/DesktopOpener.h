#pragma once

#include <filesystem>
#include <functional>

// The object name of the process that OpenWithDesktop runs while it runs.
inline constexpr const char* DesktopOpenerName = "desktop-opener";

// Opens the file with the program the desktop has for its kind (xdg-open) without waiting for
// it: the opener runs as a child process of the application, and when it cannot be started or
// ends with a failure (no program registered for the file, say), failed runs on the GUI thread.
void OpenWithDesktop(const std::filesystem::path& file, std::function<void()> failed);
