#include "DataSourceInstaller.h"

#include "DbException.h"

#include <dlfcn.h>

namespace {

using Bool = int;
using WriteDsnToIni = Bool (*)(const char* dsn, const char* driver);
using RemoveDsnFromIni = Bool (*)(const char* dsn);
using WritePrivateProfileString = Bool (*)(const char* section, const char* key, const char* value,
                                           const char* file);
using InstallerError = short (*)(unsigned short error, unsigned int* code, char* message, unsigned short size,
                                 unsigned short* length);

struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};

template <typename Function> Function Symbol(void* handle, const char* name) {
    return reinterpret_cast<Function>(dlsym(handle, name));
}

} // namespace

struct DataSourceInstaller::Library {
    std::unique_ptr<void, LibraryCloser> handle;
    WriteDsnToIni writeDsn = nullptr;
    RemoveDsnFromIni removeDsn = nullptr;
    WritePrivateProfileString writeString = nullptr;
    InstallerError installerError = nullptr;
};

DataSourceInstaller::DataSourceInstaller(const std::string& library) : library_(std::make_unique<Library>()) {
    library_->handle.reset(dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library_->handle) {
        const char* reason = dlerror();
        throw CDBException("Unable to load the ODBC installer library " + library + ": " +
                           (reason ? reason : "not found"));
    }
    void* handle = library_->handle.get();
    library_->writeDsn = Symbol<WriteDsnToIni>(handle, "SQLWriteDSNToIni");
    library_->removeDsn = Symbol<RemoveDsnFromIni>(handle, "SQLRemoveDSNFromIni");
    library_->writeString = Symbol<WritePrivateProfileString>(handle, "SQLWritePrivateProfileString");
    library_->installerError = Symbol<InstallerError>(handle, "SQLInstallerError");
    if (!library_->writeDsn || !library_->removeDsn || !library_->writeString) {
        throw CDBException("The ODBC installer library " + library + " lacks the data-source functions");
    }
}

DataSourceInstaller::~DataSourceInstaller() = default;

void DataSourceInstaller::Fail(const std::string& what) const {
    std::string text = what;
    if (library_->installerError) {
        unsigned int code = 0;
        char message[512] = {};
        unsigned short length = 0;
        if (library_->installerError(1, &code, message, sizeof message, &length) >= 0 && message[0]) {
            text += ": ";
            text += message;
        }
    }
    throw CDBException(text);
}

void DataSourceInstaller::AddOrUpdate(const std::string& name, const std::string& description,
                                      const std::string& databaseFile, const std::string& driver) {
    if (name.empty() || name.find_first_of("[]=;\n\r") != std::string::npos) {
        throw CDBException("Invalid data source name: " + name);
    }
    if (!library_->writeDsn(name.c_str(), driver.c_str())) {
        Fail("Unable to create the data source " + name);
    }
    const struct {
        const char* key;
        std::string value;
    } attributes[] = {{"Description", description}, {"Database", databaseFile}, {"NoCreat", "1"}};
    for (const auto& attribute : attributes) {
        if (!library_->writeString(name.c_str(), attribute.key, attribute.value.c_str(), "odbc.ini")) {
            Fail("Unable to set " + std::string(attribute.key) + " of the data source " + name);
        }
    }
}

void DataSourceInstaller::Remove(const std::string& name) {
    if (!library_->removeDsn(name.c_str())) {
        Fail("Unable to remove the data source " + name);
    }
    // Deleting the (already removed) section through the profile call also drops the entries the
    // installer keeps in memory, so the data source is gone for this process at once.
    library_->writeString(name.c_str(), nullptr, nullptr, "odbc.ini");
}
