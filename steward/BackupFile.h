#pragma once

#include "TaskKind.h"
#include "VolumeFile.h"

#include <optional>
#include <string>
#include <string_view>

// The tags of the lines of a backup file.
enum class BackupTag {
    Data = 0,         // a data line of a table (no tag text); read back as an error outside a rows section
    DiskNumber = 1,   // "#DISKNR:", written only as the mark after the last line of a part (PartMark)
    DatabaseName = 2, // "#DBNAME:"
    DatabaseType = 3, // "#DBTYPE:" "MEAS", "MEASCALI" or "SYSTEM"
    Version = 4,      // "#VERSION:" "1.0"
    Remark = 5,       // "#REMARK:" the task's description
    SerialNumber = 6, // "#SERIALNR:" the serial number of the task's monitor
    Table = 7,        // "#TABLE:" table name
    Column = 8,       // "#COLUMN:" column descriptor
    Row = 9,          // "#ROW:"; reading returns it for data lines too, with the line as value
    EndOfBackup = 10, // "#EOB:"
};

// The text of a tag, such as "#TABLE:"; empty for Data.
std::string_view TagText(BackupTag tag);

// The five header lines of a backup file.
struct BackupHeader {
    std::string databaseName; // the task's data-source name (eight capital letters) or "SYSTEM"
    TaskKind kind = TaskKind::Measurement;
    std::string remark; // the task's description, "SYSTEM" for the filter information
    std::string serial; // the monitor's serial number, "1" for the filter information
};

// A backup file: tagged lines over the volumes of a CVolumeFile, whose parts are marked with the
// backup run that writes them.
class CBackupFile : public CVolumeFile {
public:
    explicit CBackupFile(DiskSet& disks) : CVolumeFile(disks) { MarkParts(); }

    // Opens an existing backup file for reading.
    bool OpenBackupFile(const std::string& path) { return Open(path, false); }

    // Writes the tag's text directly followed by the value.
    bool WriteTag(BackupTag tag, std::string_view value);

    // Writes a data line, preceded by "#ROW:" when it is the first of its table.
    bool WriteRow(std::string_view line);

    // Reads the next tagged line and its value, skipping blank lines. Data on a failed
    // read or an unknown or malformed line; EndOfBackup without reading once "#EOB:" was
    // read or written.
    BackupTag ReadTag(std::string& value);

    // Writes the five header lines; false as soon as one fails.
    bool WriteHeader(const BackupHeader& header);

    // Reads the five header lines; nothing when they are not, in this order, "#DBNAME:"
    // with a data-source name, "#DBTYPE:" with one of the three type words, "#VERSION:"
    // with "1.0", "#REMARK:" and "#SERIALNR:".
    std::optional<BackupHeader> ReadHeader();

    // Opens the chosen file and reads its header. A file that cannot be opened gives its
    // file error's message, one without a valid header the "is not a valid backup ver.
    // 1.0 file" message and is closed; both give nothing.
    std::optional<BackupHeader> OpenValidated(const std::string& path);

    bool AtEnd() const { return end_; }

private:
    bool end_ = false;
    bool inRows_ = false;
};
