// A backup file as a restore reads it: the header, then tagged lines, column descriptors
// and row lines read against the columns given so far.
#include "BackupFile.h"
#include "BackupRow.h"
#include "ColumnFields.h"
#include "DiskSet.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// No user: every disk prompt is cancelled, every question answered No.
class NoUser : public DiskPrompts, public FreeSpaceSource {
public:
    std::optional<std::string> SelectPath(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool AskYesNo(const std::string&) override { return false; }
    void ShowMessage(const std::string&) override {}
    std::uint64_t FreeBytes(const std::string&) override { return 0; }
};

const std::filesystem::path& InputPath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tarn-backup-fuzz-" + std::to_string(getpid()) + ".MEA");
    return path;
}

void ReadSections(CBackupFile& file, std::size_t lineLimit) {
    std::vector<ColumnDescriptor> columns;
    std::string value;
    for (std::size_t line = 0; line < lineLimit && !file.AtEnd(); ++line) {
        switch (file.ReadTag(value)) {
        case BackupTag::Table:
            columns.clear();
            break;
        case BackupTag::Column:
            if (std::optional<ColumnDescriptor> column = ParseColumnHeader(value)) {
                columns.push_back(std::move(*column));
            }
            break;
        case BackupTag::Row:
            try {
                ParseRow(columns, value);
            } catch (const BackupFormatError&) {
                // a corrupt row is reported by the restore, never taken in
            }
            break;
        default:
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(InputPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    NoUser user;
    DiskSet disks(user, user);
    CBackupFile file(disks);
    if (file.OpenBackupFile(InputPath().string()) && file.ReadHeader()) {
        const std::size_t lines = static_cast<std::size_t>(std::count(data, data + size, '\n')) + 2;
        ReadSections(file, lines);
    }
    return 0;
}
