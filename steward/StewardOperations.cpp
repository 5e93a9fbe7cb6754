#include "StewardOperations.h"

#include "BackupNames.h"
#include "DbException.h"
#include "KillPoint.h"
#include "Messages.h"
#include "RestoreMark.h"
#include "TaskNames.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// A restore whose task could not take the place of the task of its description.
std::string UndoneRestoreMessage(const std::string& description) {
    return "The restore of " + description + " is undone.\nThe task " + description + " is kept as it was.";
}

} // namespace

BackupOutcome StewardOperations::WriteBackup(const std::string& fileName, const BackupHeader& header,
                                             CTableDump::Form form, DumpProgress* progress) {
    lastParts_.clear();
    CBackupFile file(disks_);
    // The database is read before a disk is asked for: a file that holds no task is not backed up.
    std::unique_ptr<CTableDump> dump;
    try {
        dump = std::make_unique<CTableDump>(file, header.databaseName, CTableDump::Purpose::Backup, progress);
        if (form == CTableDump::Form::Task) {
            if (const std::string missing = MissingTaskTables(header, dump->Tables()); !missing.empty()) {
                ShowMessageText(BackupErrorTitle + std::string("\n\n") + missing);
                return BackupOutcome::Failed;
            }
        }
    } catch (const CException& e) {
        // The database or its catalog cannot be read.
        ShowMessageText(BackupErrorTitle + std::string("\n\n") + e.GetErrorMessage());
        return BackupOutcome::Failed;
    }
    if (!file.Open(fileName, true)) {
        // The first disk prompt was cancelled, or the file could not be made (shown).
        return file.WriteStop() == CVolumeFile::Stop::NoDisk ? BackupOutcome::NoDisk : BackupOutcome::Failed;
    }
    bool written = false;
    try {
        written = file.WriteHeader(header) && dump->Backup(form);
    } catch (const CException& e) {
        ShowMessageText(BackupErrorTitle + std::string("\n\n") + e.GetErrorMessage());
    }
    dump.reset();
    const bool closed = file.Close();
    if (written && closed && file.AtEnd()) {
        lastParts_ = file.PartPaths();
        return BackupOutcome::Written;
    }
    // What is on the disks is not a backup: nothing of it stays.
    file.Discard();
    switch (file.WriteStop()) {
    case CVolumeFile::Stop::NoDisk:
        return BackupOutcome::NoDisk;
    case CVolumeFile::Stop::ByUser:
        return BackupOutcome::Stopped;
    default:
        return BackupOutcome::Failed;
    }
}

const std::vector<std::string>& StewardOperations::TaskTables(TaskKind kind) {
    const auto known = taskTables_.find(kind);
    if (known != taskTables_.end()) {
        return known->second;
    }
    std::vector<std::string> tables;
    try {
        const bool calibration = kind == TaskKind::Calibration;
        databases_.CreateDataSource(calibration ? CaliPrototypeSource : MeasPrototypeSource, {});
        CDatabase prototype;
        prototype.Open(ConnectString(calibration ? CaliPrototypeName : MeasPrototypeName),
                       CDatabase::Access::ReadOnly);
        CTables catalog;
        catalog.Open(prototype);
        tables = catalog.Names();
    } catch (const CException&) {
        // Without its prototype a task is only known to hold tables at all.
    }
    return taskTables_.emplace(kind, std::move(tables)).first->second;
}

std::string StewardOperations::MissingTaskTables(const BackupHeader& header,
                                                 const std::vector<std::string>& tables) {
    std::string missing;
    for (const std::string& table : TaskTables(header.kind)) {
        if (std::find(tables.begin(), tables.end(), table) == tables.end()) {
            missing += (missing.empty() ? "" : ", ") + table;
        }
    }
    if (missing.empty() && !tables.empty()) {
        return {};
    }
    const std::filesystem::path path = databases_.TaskFile(header.databaseName);
    std::error_code error;
    const bool empty = std::filesystem::file_size(path, error) == 0 && !error;
    return "The file " + path.string() + " does not hold the tables of a " +
           (header.kind == TaskKind::Calibration ? "calibration" : "measurement") + " task: " +
           (empty             ? std::string("it is empty.")
            : missing.empty() ? std::string("it holds no table.")
                              : "it has no table " + missing + ".");
}

BackupOutcome StewardOperations::BackUpSystem(const std::string& fileName, const std::string& description,
                                              DumpProgress* progress) {
    databases_.SetCurrentDatabase(std::string(SystemDatabaseName));
    const BackupHeader header{std::string(SystemDatabaseName), TaskKind::FilterInfo, description,
                              std::string(1, '1')};
    return WriteBackup(fileName, header, CTableDump::Form::FilterInfo, progress);
}

bool StewardOperations::BackupSystemFile(const std::string& description, const std::string& databaseName,
                                         DumpProgress* progress) {
    (void)databaseName; // the filter information lives in the system database, whatever the caller names
    taskTables_.clear();
    lastOutcome_ = BackUpSystem(BackupFileName(description, TaskKind::FilterInfo), description, progress);
    return lastOutcome_ == BackupOutcome::Written;
}

BackupOutcome StewardOperations::BackUpTask(const std::string& fileName, const TaskListEntry& task, int kind,
                                            DumpProgress* progress) {
    lastParts_.clear();
    if (!databases_.TaskDatabaseExists(task.name)) {
        ShowMessageText("The selected task does not refer to a valid database");
        return BackupOutcome::Failed;
    }
    if (kind != 0 && kind != 1) {
        ShowMessageText("Unhandled task type");
        return BackupOutcome::Failed;
    }
    try {
        databases_.CreateDataSource(kind == 1 ? CaliTaskSource : MeasTaskSource, task.name);
    } catch (const CException&) {
        return BackupOutcome::Failed; // shown
    }
    BackupHeader header;
    header.databaseName = task.name;
    header.kind = kind == 1 ? TaskKind::Calibration : TaskKind::Measurement;
    header.remark = task.description;
    header.serial = task.serial;
    return WriteBackup(fileName, header, CTableDump::Form::Task, progress);
}

bool StewardOperations::BackupTaskFile(const std::string& description, const std::string& name, int kind,
                                       const std::string& serial, DumpProgress* progress) {
    taskTables_.clear();
    const TaskListEntry task{description, name, serial};
    lastOutcome_ =
        BackUpTask(BackupFileName(description, kind == 1 ? TaskKind::Calibration : TaskKind::Measurement),
                   task, kind, progress);
    return lastOutcome_ == BackupOutcome::Written;
}

bool StewardOperations::RestoreFile(const std::string& path, RestoreQuestions& questions,
                                    DumpProgress* progress) {
    CBackupFile file(disks_);
    const std::optional<BackupHeader> header = file.OpenValidated(path);
    if (!header) {
        return false; // shown
    }
    bool restored = false;
    try {
        if (header->kind == TaskKind::FilterInfo) {
            // Into the system database, whatever name the file gives.
            databases_.SetCurrentDatabase(std::string(SystemDatabaseName));
            CTableDump dump(file, std::string(SystemDatabaseName), CTableDump::Purpose::Restore, progress);
            restored = dump.RestoreFilterInfo();
        } else {
            restored = RestoreTask(file, *header, questions, progress);
        }
    } catch (const CException& e) {
        ShowExceptionMessage(e);
    }
    (void)file.Close();
    if (restored) {
        restoredKind_ = header->kind;
        if (header->kind == TaskKind::FilterInfo) {
            restoredDescription_.clear();
        }
    }
    return restored;
}

bool StewardOperations::RestoreTask(CBackupFile& file, const BackupHeader& header,
                                    RestoreQuestions& questions, DumpProgress* progress) {
    const int kind = header.kind == TaskKind::Calibration ? 1 : 0;
    std::string proposed = header.remark;
    std::optional<TaskListEntry> replaced;
    std::string description;
    for (;;) {
        const std::optional<std::string> answer = questions.AskDescription(proposed);
        if (!answer) {
            return false;
        }
        description = *answer;
        replaced = databases_.FindTask(description, kind);
        if (!replaced) {
            break;
        }
        if (ShowMessageText(description + " does allready exist!\n Do you wish to overwrite?",
                            MessageButtons::YesNo) == MessageAnswer::Yes) {
            if (databases_.IsTaskInUse(replaced->name)) {
                ShowMessageText(TaskInUseMessage(description));
                return false;
            }
            break;
        }
        proposed = description;
    }

    // The restore goes into a new database; an existing task is replaced only by a complete one.
    // Until the new task is listed, or its half-made database is gone again, its mark tells the
    // next start of Steward what a restore killed meanwhile left behind.
    // The name is chosen and marked in one change of the task lists: no program takes it meanwhile.
    std::string name;
    const std::unique_ptr<RestoreMark> mark = databases_.MarkFreeTaskName(description, name);
    if (!mark->Held()) {
        ShowMessageText("Unable to create the file\n" + mark->File().string());
        return false;
    }
    databases_.MakeTaskDatabaseNamed(name, kind);
    bool restored = false;
    try {
        CTableDump dump(file, name, CTableDump::Purpose::Restore, progress);
        restored = dump.RestoreTables();
    } catch (const CException& e) {
        ShowExceptionMessage(e);
    }
    if (!restored) {
        databases_.DiscardTaskDatabase(name);
        return false;
    }
    try {
        if (replaced) {
            // The replaced task's files go once the list names the new one: marked as well, they
            // do not outlast a restore killed in between.
            const RestoreMark replacedMark(databases_.TaskFile(replaced->name));
            // Another program may have opened the task since it was asked: then it stays.
            if (!databases_.ReplaceTask(replaced->name, name, description, header.serial, kind)) {
                databases_.DiscardTaskDatabase(name);
                ShowMessageText(UndoneRestoreMessage(description));
                return false;
            }
        } else {
            databases_.SetListType(kind);
            databases_.AddTaskRecord(name, description, header.serial);
        }
        KillPoint("restore-listed");
    } catch (const CException& e) {
        ShowExceptionMessage(e);
        databases_.DiscardTaskDatabase(name);
        return false;
    }
    databases_.SetCurrentDatabase(name);
    restoredDescription_ = description;
    return true;
}

FullBackupResult StewardOperations::FullBackup(FullBackupMonitor& monitor) {
    disks_.Reset();
    taskTables_.clear();
    FullBackupResult result;
    std::vector<TaskListEntry> calibration;
    std::vector<TaskListEntry> measurement;
    try {
        calibration = databases_.GetTaskLists(1);
        measurement = databases_.GetTaskLists(0);
    } catch (const CException&) {
        result.failed.push_back("the task lists");
        return result; // shown
    }
    // The files in the order they are written.
    struct File {
        std::string name;
        const TaskListEntry* task;
        int kind;
    };
    std::vector<File> files{
        {BackupFileName(std::string(SystemDatabaseName), TaskKind::FilterInfo), nullptr, 2}};
    for (const auto& [tasks, kind] : {std::pair{&calibration, 1}, std::pair{&measurement, 0}}) {
        for (const TaskListEntry& task : *tasks) {
            files.push_back(
                {BackupFileName(task.description, kind == 1 ? TaskKind::Calibration : TaskKind::Measurement),
                 &task, kind});
        }
    }
    // No file of the run takes the name of another, whatever their descriptions.
    std::vector<std::string> names;
    for (const File& file : files) {
        names.push_back(file.name);
    }
    names = DistinctFileNames(names);
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].name = names[i];
    }
    monitor.Start(static_cast<int>(files.size()));
    bool anyWritten = false;
    const auto notWrittenFrom = [&](std::size_t first) {
        for (std::size_t rest = first; rest < files.size(); ++rest) {
            result.failed.push_back(files[rest].name);
        }
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const File& file = files[i];
        if (i > 0 && monitor.Cancelled()) {
            result.cancelled = true;
            notWrittenFrom(i);
            break;
        }
        const BackupOutcome outcome =
            file.task == nullptr
                ? BackUpSystem(file.name, std::string(SystemDatabaseName), monitor.FileProgress())
                : BackUpTask(file.name, *file.task, file.kind, monitor.FileProgress());
        monitor.Step();
        if (outcome == BackupOutcome::Written) {
            anyWritten = true;
            continue;
        }
        if (outcome == BackupOutcome::Failed) {
            result.failed.push_back(file.name); // the others are still written
            continue;
        }
        // The user cancelled at a disk prompt: the run ends, quietly when nothing was tried yet.
        result.cancelled = true;
        if (outcome == BackupOutcome::NoDisk && !anyWritten && result.failed.empty()) {
            return result;
        }
        notWrittenFrom(i);
        break;
    }
    if (!result.failed.empty()) {
        std::string text = "The full backup is not complete. These files were not written:";
        for (const std::string& name : result.failed) {
            text += "\n" + name;
        }
        ShowMessageText(text);
    }
    return result;
}
