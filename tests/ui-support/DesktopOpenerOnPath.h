#pragma once

#include "DesktopOpener.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/types.h>
#include <unistd.h>

// An xdg-open of the test's own, first on PATH while the object lives: it notes the file it was
// asked to open and its own process id.
//
// Made with an exit status, it ends at once with it; a failing one says what the desktop's says
// when no program is registered for the file. Made WithViewer, it behaves as the desktop's does
// with a viewer registered: it starts the viewer (a process that shows the file until it is
// ended, noting its process id) and waits for it, then ends with 0 when the viewer ended with 0
// and with 4 otherwise (a viewer closed by a signal). A viewer still running when the object goes
// is ended then.
class DesktopOpenerOnPath {
public:
    struct WithViewer {};

    explicit DesktopOpenerOnPath(int exitStatus) {
        Install((exitStatus != 0 ? "echo \"xdg-open: no method available for opening '$1'\" >&2\n" : "") +
                std::string("exit ") + std::to_string(exitStatus) + "\n");
    }
    explicit DesktopOpenerOnPath(WithViewer) {
        Install("sleep 600 &\n"
                "echo $! > \"$notes/viewer.part\" && mv \"$notes/viewer.part\" \"$notes/viewer\"\n"
                "wait $!\n"
                "[ $? -eq 0 ] && exit 0\n"
                "exit 4\n");
    }
    ~DesktopOpenerOnPath() {
        if (const pid_t viewer = ViewerPid(); viewer > 0) {
            ::kill(viewer, SIGTERM);
        }
        setenv("PATH", previousPath_.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    DesktopOpenerOnPath(const DesktopOpenerOnPath&) = delete;
    DesktopOpenerOnPath& operator=(const DesktopOpenerOnPath&) = delete;

    // Whether the opener has run and the program has seen every opener it started end.
    bool Ended() const {
        return std::filesystem::exists(Path("opened")) &&
               QCoreApplication::instance()
                   ->findChildren<QObject*>(QString::fromLatin1(DesktopOpenerName),
                                            Qt::FindDirectChildrenOnly)
                   .isEmpty();
    }
    // The file the opener was asked to open.
    std::string OpenedFile() const {
        std::ifstream note(Path("opened"));
        return {std::istreambuf_iterator<char>(note), std::istreambuf_iterator<char>()};
    }
    // The process ids of the opener and of the viewer it started; 0 until they are noted.
    pid_t OpenerPid() const { return NotedPid("opener"); }
    pid_t ViewerPid() const { return NotedPid("viewer"); }
    // The file in which the viewer notes its process id once it has started.
    std::filesystem::path ViewerNote() const { return Path("viewer"); }

private:
    void Install(const std::string& body) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarn-opener-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        const std::filesystem::path script = folder_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "notes='" << folder_.string() << "'\n"
                              << "printf '%s' \"$1\" > \"$notes/opened\"\n"
                              << "echo $$ > \"$notes/opener\"\n"
                              << body;
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        if (const char* path = std::getenv("PATH")) {
            previousPath_ = path;
        }
        setenv("PATH", (folder_.string() + ":" + previousPath_).c_str(), 1);
    }
    std::filesystem::path Path(const char* note) const { return folder_ / note; }
    pid_t NotedPid(const char* note) const {
        std::ifstream file(Path(note));
        long pid = 0;
        return file >> pid ? static_cast<pid_t>(pid) : 0;
    }

    std::filesystem::path folder_;
    std::string previousPath_;
};
