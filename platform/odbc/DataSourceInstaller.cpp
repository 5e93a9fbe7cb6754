#include "DataSourceInstaller.h"

#include "DataSourceIni.h"
#include "DbException.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bool = int;
using WritePrivateProfileString = Bool (*)(const char* section, const char* key, const char* value,
                                           const char* file);
using UserIniPath = Bool (*)(char* path, Bool verify);

struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};

template <typename Function> Function Symbol(void* handle, const char* name) {
    return reinterpret_cast<Function>(dlsym(handle, name));
}

std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

// A text that goes into the file as a name or a value: one line, and a name no bracket or equals
// sign would cut short.
void RequireOneLine(const std::string& text, const char* what) {
    if (text.find_first_of("\n\r") != std::string::npos) {
        throw CDBException(std::string("Invalid ") + what + " of a data source: " + text);
    }
}

// The exclusive lock of the file's lock file, held while the object lives (waiting for it).
class IniLock {
public:
    explicit IniLock(const fs::path& file) {
        descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor_ < 0) {
            // A lock file of another user that this one may only read locks as well.
            descriptor_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        }
        if (descriptor_ < 0) {
            throw CDBException("Unable to lock the data-source file: " + file.string() + ": " +
                               SystemReason(errno));
        }
        int result = 0;
        do {
            result = ::flock(descriptor_, LOCK_EX);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            const int error = errno;
            ::close(descriptor_);
            throw CDBException("Unable to lock the data-source file: " + file.string() + ": " +
                               SystemReason(error));
        }
    }
    ~IniLock() { ::close(descriptor_); } // closing gives the lock up
    IniLock(const IniLock&) = delete;
    IniLock& operator=(const IniLock&) = delete;

private:
    int descriptor_ = -1;
};

// The file's text; empty when there is no file.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (errno == ENOENT) {
            return {};
        }
        throw CDBException("Unable to read the data-source file " + file.string() + ": " +
                           SystemReason(errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the whole text through the descriptor; the error number of a failure, else 0.
int WriteAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = ::write(descriptor, text.data() + written, text.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        written += static_cast<std::size_t>(result);
    }
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

} // namespace

struct DataSourceInstaller::Library {
    std::unique_ptr<void, LibraryCloser> handle;
    WritePrivateProfileString writeString = nullptr;
    UserIniPath userIni = nullptr;
};

DataSourceInstaller::DataSourceInstaller(const std::string& library) : library_(std::make_unique<Library>()) {
    library_->handle.reset(dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library_->handle) {
        const char* reason = dlerror();
        throw CDBException("Unable to load the ODBC installer library " + library + ": " +
                           (reason ? reason : "not found"));
    }
    library_->writeString =
        Symbol<WritePrivateProfileString>(library_->handle.get(), "SQLWritePrivateProfileString");
    library_->userIni = Symbol<UserIniPath>(library_->handle.get(), "_odbcinst_UserINI");
    if (!library_->writeString) {
        throw CDBException("The ODBC installer library " + library + " lacks the data-source functions");
    }
}

DataSourceInstaller::~DataSourceInstaller() = default;

fs::path DataSourceInstaller::IniFile() const {
    fs::path file;
    if (library_->userIni) {
        // The driver manager's own choice of the file.
        std::array<char, PATH_MAX + 1> path{};
        if (library_->userIni(path.data(), 0) && path[0] != '\0') {
            file = path.data();
        }
    }
    if (file.empty()) {
        if (const char* ini = std::getenv("ODBCINI"); ini != nullptr && *ini != '\0') {
            file = ini;
        } else {
            const passwd* user = ::getpwuid(::getuid());
            file =
                fs::path(user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/home") / ".odbc.ini";
        }
    }
    // A file that is a link to another is changed where it lies.
    std::error_code error;
    if (fs::is_symlink(file, error)) {
        const fs::path target = fs::canonical(file, error);
        if (!error) {
            return target;
        }
    }
    return file;
}

void DataSourceInstaller::Change(const std::string& what, const std::function<bool(DataSourceIni&)>& change) {
    const fs::path file = IniFile();
    const fs::path lockFile = file.string() + ".lock";
    const IniLock lock(lockFile);
    DataSourceIni ini(ReadText(file));
    if (change(ini)) {
        ReplaceFile(file, ini.Text(), what);
    }
    // Also when the file holds the change already (another program made it): what this process
    // kept of the file may be older.
    ForgetCachedEntries(lockFile);
}

void DataSourceInstaller::ReplaceFile(const fs::path& file, const std::string& text,
                                      const std::string& what) {
    const fs::path temporary = file.string() + ".new";
    const auto fail = [&](int error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw CDBException(what + ": " + file.string() + ": " + SystemReason(error));
    };
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        fail(errno);
    }
    // The new file keeps the old one's permissions.
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0) {
        (void)::fchmod(descriptor, old.st_mode & 07777);
    }
    const int written = WriteAll(descriptor, text);
    const int closed = ::close(descriptor) == 0 ? 0 : errno;
    if (written != 0 || closed != 0) {
        fail(written != 0 ? written : closed);
    }
    if (stepHook_) {
        stepHook_("data-sources-written");
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        fail(errno);
    }
    // The new name lasts through a power cut as well.
    const int folder = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
}

void DataSourceInstaller::ForgetCachedEntries(const fs::path& scratch) const {
    // The installer library forgets what it keeps of the files whenever it writes a profile: an
    // empty profile written into the lock file, which holds nothing else, makes it read the
    // data-source file anew. A name the library would take for its driver file is left alone
    // (what it keeps then expires by itself within seconds).
    const std::string path = scratch.string();
    if (path.find("odbcinst") == std::string::npos && path.find("ODBCINST") == std::string::npos) {
        library_->writeString("TarnPC", nullptr, nullptr, path.c_str());
    }
}

void DataSourceInstaller::AddOrUpdate(const std::string& name, const std::string& description,
                                      const std::string& databaseFile, const std::string& driver) {
    if (name.empty() || name.find_first_of("[]=;#\n\r") != std::string::npos || name.front() == ' ' ||
        name.back() == ' ') {
        throw CDBException("Invalid data source name: " + name);
    }
    RequireOneLine(description, "description");
    RequireOneLine(databaseFile, "database file");
    RequireOneLine(driver, "driver");
    const DataSourceIni::Entries entries{
        {"Driver", driver}, {"Description", description}, {"Database", databaseFile}, {"NoCreat", "1"}};
    Change("Unable to create the data source " + name, [&](DataSourceIni& ini) {
        if (ini.EntriesOf(name) == entries && ini.Unreadable().empty()) {
            return false; // as it should be already
        }
        ini.Put(name, entries);
        return true;
    });
}

bool DataSourceInstaller::Remove(const std::string& name) {
    bool removed = false;
    Change("Unable to remove the data source " + name, [&](DataSourceIni& ini) {
        removed = ini.Remove(name);
        return removed;
    });
    return removed;
}

std::vector<std::string> DataSourceInstaller::Names() {
    return DataSourceIni(ReadText(IniFile())).SectionNames();
}
