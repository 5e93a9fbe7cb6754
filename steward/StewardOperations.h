#pragma once

#include "BackupFile.h"
#include "DiskSet.h"
#include "TableDump.h"
#include "TaskDatabases.h"

#include <optional>
#include <string>
#include <vector>

// What a restore asks the user besides message boxes: the description of the restored task
// (the Restore dialog), offered with a proposal; nothing when the user cancelled.
class RestoreQuestions {
public:
    virtual ~RestoreQuestions() = default;
    virtual std::optional<std::string> AskDescription(const std::string& proposed) = 0;
};

// The progress of a full backup: one step per file, and the user's Cancel, looked at between
// files (the implementation lets the window system run there).
class FullBackupMonitor {
public:
    virtual ~FullBackupMonitor() = default;
    virtual void Start(int files) = 0;
    virtual bool Cancelled() = 0;
    virtual void Step() = 0;
    virtual DumpProgress* FileProgress() { return nullptr; }
};

// What a full backup did.
struct FullBackupResult {
    std::vector<std::string> failed; // descriptions of the files that were not written completely
    bool cancelled = false;
};

// Steward's backups and restores of single files and the full backup, on the program's task
// databases and disk set.
class StewardOperations {
public:
    StewardOperations(TaskDatabases& databases, DiskSet& disks) : databases_(databases), disks_(disks) {}

    // The filter information of the system database into description + ".SYB". True only when
    // the file was written completely, its end marker included.
    bool BackupSystemFile(const std::string& description, const std::string& databaseName,
                          DumpProgress* progress = nullptr);
    // A task (kind 0 measurement, 1 calibration) into description + ".MEA" or ".CAL". True only
    // when the file was written completely.
    bool BackupTaskFile(const std::string& description, const std::string& name, int kind,
                        const std::string& serial, DumpProgress* progress = nullptr);
    // Restores a backup file: the filter information into the system database, or a task into a
    // new task database that replaces an existing task of the same description only once it is
    // complete. True when the restore was completed.
    bool RestoreFile(const std::string& path, RestoreQuestions& questions, DumpProgress* progress = nullptr);
    // The filter information and every calibration and measurement task, each into its own file
    // on one disk set; the files that failed are shown at the end.
    FullBackupResult FullBackup(FullBackupMonitor& monitor);

private:
    bool WriteBackup(const std::string& fileName, const BackupHeader& header, CTableDump::Form form,
                     DumpProgress* progress);
    bool RestoreTask(CBackupFile& file, const BackupHeader& header, RestoreQuestions& questions,
                     DumpProgress* progress);

    TaskDatabases& databases_;
    DiskSet& disks_;
};
