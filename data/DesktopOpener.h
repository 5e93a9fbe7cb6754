#pragma once

#include <filesystem>
#include <functional>

// The object name of the application's child that stands for an opener while it runs.
inline constexpr const char* DesktopOpenerName = "desktop-opener";

// Opens the file with the program the desktop has for its kind (xdg-open) without waiting for
// it: the opener runs as a child process of the program, watched on the GUI thread. When no
// program could show the file (the opener cannot be started, or it ends saying that it found none
// or could not try), failed runs on the GUI thread. An opener that ends with a failure of the
// program it started for the file (a viewer closed by a signal, say) has shown the file as far as
// it could: nothing is reported. An opener still running when the application ends is let go, to
// go on showing the file: it is neither ended nor reported.
void OpenWithDesktop(const std::filesystem::path& file, std::function<void()> failed);
