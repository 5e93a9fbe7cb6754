#pragma once

#include "BackupFile.h"
#include "CDatabase.h"
#include "CatalogRecordsets.h"
#include "TableRecordset.h"

#include <cstdint>
#include <string>
#include <vector>

// The title of the message that ends a backup which cannot read its database.
inline constexpr const char* BackupErrorTitle = "Error while backing up!";

// How far a backup or restore of one file has come, from 0 to 1.
class DumpProgress {
public:
    virtual ~DumpProgress() = default;
    virtual void Progress(double fraction) = 0;
};

// Moves the tables of one database between the database and one backup file, through the
// database's catalog: every table of a task database in catalog order (task form), or the two
// tables of the filter information of the system database, [Bank] and [BankSet] (filter form).
class CTableDump {
public:
    enum class Form { Task, FilterInfo };

    // What the dump is made for: a backup only reads the database and changes nothing in its
    // file; a restore writes into it.
    enum class Purpose { Backup, Restore };

    // Connects to the database: "SYSTEM" or a task database name (anything else throws
    // CDBException).
    CTableDump(CBackupFile& file, const std::string& databaseName, Purpose purpose,
               DumpProgress* progress = nullptr);

    // The tables of the database, in the catalog's order.
    const std::vector<std::string>& Tables() const { return tables_.Names(); }
    ~CTableDump();
    CTableDump(const CTableDump&) = delete;
    CTableDump& operator=(const CTableDump&) = delete;

    // Writes the tables and "#EOB:". True only when everything, the end marker included, was
    // written; failures are shown.
    bool Backup(Form form);
    bool BackupTables() { return Backup(Form::Task); }
    bool BackupFilterInfo() { return Backup(Form::FilterInfo); }

    // Reads the table sections that follow the header into the database, in one transaction
    // that is committed only when the file's end marker "#EOB:" was reached. Every early stop
    // leaves the database as it was and is shown with its reason; a Cancel at the prompt for the
    // next disk shows the error alone.
    bool Restore(Form form);
    bool RestoreTables() { return Restore(Form::Task); }
    bool RestoreFilterInfo() { return Restore(Form::FilterInfo); }

    // Why the last restore or backup stopped; empty after success.
    const std::string& StopReason() const { return stopReason_; }

private:
    bool WriteTable(const std::string& table);
    bool FindTable(const std::string& name);
    std::vector<std::string> FilterTables() const;
    bool ReadSections(Form form);
    bool MatchColumns(const std::vector<ColumnDescriptor>& fileColumns);
    // "Error while restoring!", or its form for the filter information.
    std::string RestoreErrorTitle() const;
    bool Stop(const std::string& reason);
    void Report(const std::string& title, const std::string& reason);
    void StepRows();

    CBackupFile& file_;
    DumpProgress* progress_;
    CDatabase database_;
    CTables tables_;
    CTableRecordset recordset_;
    Form form_ = Form::Task;
    std::string stopReason_;
    std::uint64_t totalRows_ = 0;
    std::uint64_t rowsDone_ = 0;
};
