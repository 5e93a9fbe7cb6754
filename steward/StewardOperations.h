#pragma once

#include "BackupFile.h"
#include "DiskSet.h"
#include "TableDump.h"
#include "TaskDatabases.h"

#include <map>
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
    std::vector<std::string> failed; // the files that were not written completely
    bool cancelled = false;          // ended by the user: Cancel between files or at a disk prompt
};

// How the backup of one file ended.
enum class BackupOutcome {
    Written, // completely, its end marker included
    NoDisk,  // the user cancelled before anything of it was written
    Stopped, // the user stopped it at a disk prompt
    Failed,  // a file or database error, or a file that cannot be made (shown)
};

// Steward's backups and restores of single files and the full backup, on the program's task
// databases and disk set.
class StewardOperations {
public:
    StewardOperations(TaskDatabases& databases, DiskSet& disks) : databases_(databases), disks_(disks) {}

    // The filter information of the system database into description + ".SYB". True only when
    // the file was written completely, its end marker included; a file that was not is removed.
    bool BackupSystemFile(const std::string& description, const std::string& databaseName,
                          DumpProgress* progress = nullptr);
    // A task (kind 0 measurement, 1 calibration) into description + ".MEA" or ".CAL". True only
    // when the file was written completely; a file that was not is removed. A task whose database
    // does not hold the tables of its kind is not backed up; its file is only read, never changed.
    bool BackupTaskFile(const std::string& description, const std::string& name, int kind,
                        const std::string& serial, DumpProgress* progress = nullptr);
    // How the last backup of a file ended, and the parts it was written in (full paths).
    BackupOutcome LastOutcome() const { return lastOutcome_; }
    const std::vector<std::string>& LastParts() const { return lastParts_; }
    // Restores a backup file: the filter information into the system database, or a task into a
    // new task database that replaces an existing task of the same description only once it is
    // complete. True when the restore was completed.
    bool RestoreFile(const std::string& path, RestoreQuestions& questions, DumpProgress* progress = nullptr);
    // What the last restore that was completed restored: the filter information, or the task
    // of this kind and description.
    TaskKind LastRestoredKind() const { return restoredKind_; }
    const std::string& LastRestoredDescription() const { return restoredDescription_; }
    // The filter information and every calibration and measurement task, each into a file of its
    // own name on one disk set (a number is added where two names would meet). A file that fails,
    // or a task whose database does not hold the tables of a task, does not stop the others; the user's
    // Cancel at a disk prompt or between files ends the run. The files not written are shown at the end,
    // except after a Cancel at the first disk prompt, which ends the run without a word.
    FullBackupResult FullBackup(FullBackupMonitor& monitor);

private:
    BackupOutcome WriteBackup(const std::string& fileName, const BackupHeader& header, CTableDump::Form form,
                              DumpProgress* progress);
    BackupOutcome BackUpSystem(const std::string& fileName, const std::string& description,
                               DumpProgress* progress);
    BackupOutcome BackUpTask(const std::string& fileName, const TaskListEntry& task, int kind,
                             DumpProgress* progress);
    // The tables every task of a kind has: those of its prototype (nothing when the prototype
    // cannot be read), read once per backup run.
    const std::vector<std::string>& TaskTables(TaskKind kind);
    // Why a task database with these tables is not backed up; empty when it holds the tables of
    // a task of its kind.
    std::string MissingTaskTables(const BackupHeader& header, const std::vector<std::string>& tables);
    bool RestoreTask(CBackupFile& file, const BackupHeader& header, RestoreQuestions& questions,
                     DumpProgress* progress);

    TaskDatabases& databases_;
    DiskSet& disks_;
    BackupOutcome lastOutcome_ = BackupOutcome::Failed;
    std::vector<std::string> lastParts_;
    TaskKind restoredKind_ = TaskKind::FilterInfo;
    std::string restoredDescription_;
    std::map<TaskKind, std::vector<std::string>> taskTables_;
};
