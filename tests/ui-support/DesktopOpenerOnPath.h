#pragma once

#include "DesktopOpener.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// An xdg-open of the test's own, first on PATH while the object lives: it notes the file it was
// asked to open and ends with the given exit status; a failing one says what the desktop's says
// when no program is registered for the file.
class DesktopOpenerOnPath {
public:
    explicit DesktopOpenerOnPath(int exitStatus) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarn-opener-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        const std::filesystem::path script = folder_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "printf '%s' \"$1\" > '" << Note().string() << "'\n"
                              << (exitStatus != 0
                                      ? "echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                                      : "")
                              << "exit " << exitStatus << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        if (const char* path = std::getenv("PATH")) {
            previousPath_ = path;
        }
        setenv("PATH", (folder_.string() + ":" + previousPath_).c_str(), 1);
    }
    ~DesktopOpenerOnPath() {
        setenv("PATH", previousPath_.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    DesktopOpenerOnPath(const DesktopOpenerOnPath&) = delete;
    DesktopOpenerOnPath& operator=(const DesktopOpenerOnPath&) = delete;

    // Whether the opener has run and the program has seen every opener it started end.
    bool Ended() const {
        if (!std::filesystem::exists(Note())) {
            return false;
        }
        const auto openers = QCoreApplication::instance()->findChildren<QProcess*>(
            QString::fromLatin1(DesktopOpenerName), Qt::FindDirectChildrenOnly);
        for (const QProcess* opener : openers) {
            if (opener->state() != QProcess::NotRunning) {
                return false;
            }
        }
        return true;
    }
    // The file the opener was asked to open.
    std::string OpenedFile() const {
        std::ifstream note(Note());
        return {std::istreambuf_iterator<char>(note), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path Note() const { return folder_ / "opened"; }

    std::filesystem::path folder_;
    std::string previousPath_;
};
