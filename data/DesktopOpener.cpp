#include "DesktopOpener.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// xdg-open ends with 0 when the file is shown, 1 when it was called wrongly, 2 when the file is
// missing, 3 when it found no program for the file, and 4 when the program it started for the
// file ended with a failure of its own (a viewer closed by a signal after it showed the file).
constexpr int StartedProgramFailed = 4;

// Whether the opener's end says that no program could show the file.
bool NoProgramCouldShow(int waitStatus) {
    if (!WIFEXITED(waitStatus)) {
        return false; // the opener itself was ended by a signal
    }
    const int status = WEXITSTATUS(waitStatus);
    return status != 0 && status != StartedProgramFailed;
}

// A handle on a child process (its pidfd), closed with the object; readable once the process
// has ended.
class ProcessHandle {
public:
    explicit ProcessHandle(pid_t pid) : pid_(pid), fd_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {}
    ~ProcessHandle() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    bool IsValid() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // The wait status of the ended process, collected; none when it cannot be collected.
    std::optional<int> Collect() const {
        int status = 0;
        pid_t collected = -1;
        do {
            collected = ::waitpid(pid_, &status, WNOHANG);
        } while (collected < 0 && errno == EINTR);
        return collected == pid_ ? std::optional<int>(status) : std::nullopt;
    }

private:
    pid_t pid_;
    int fd_;
};

// One running opener, a child of the application named DesktopOpenerName: once its process has
// ended, its wait status is collected and judged, and the watch goes. Deleted while the opener
// runs (with the application at the latest), it lets the opener go.
class OpenerWatch : public QObject {
public:
    OpenerWatch(std::unique_ptr<ProcessHandle> process, std::function<void()> failed)
        : QObject(QCoreApplication::instance()), process_(std::move(process)), failed_(std::move(failed)),
          ended_(process_->Fd(), QSocketNotifier::Read) {
        setObjectName(QString::fromLatin1(DesktopOpenerName));
        connect(&ended_, &QSocketNotifier::activated, this, [this] { OnEnded(); });
    }

private:
    void OnEnded() {
        ended_.setEnabled(false);
        const std::optional<int> status = process_->Collect();
        setObjectName(QString());
        deleteLater();
        if (status && NoProgramCouldShow(*status)) {
            failed_();
        }
    }

    std::unique_ptr<ProcessHandle> process_;
    std::function<void()> failed_;
    QSocketNotifier ended_;
};

void ReportLater(std::function<void()> failed) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(failed), Qt::QueuedConnection);
}

} // namespace

void OpenWithDesktop(const std::filesystem::path& file, std::function<void()> failed) {
    std::string program = "xdg-open";
    std::string argument = file.string();
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    // The opener inherits the program's output, so that what it says goes there too.
    pid_t pid = -1;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        ReportLater(std::move(failed));
        return;
    }
    auto process = std::make_unique<ProcessHandle>(pid);
    if (!process->IsValid()) {
        // Without a handle on the process (a kernel without pidfds) its end cannot be waited for
        // on the GUI thread: it is let go at once.
        return;
    }
    // The application owns the watch; it deletes itself once the opener has ended.
    new OpenerWatch(std::move(process), std::move(failed));
}
