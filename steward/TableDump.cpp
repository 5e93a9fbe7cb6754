/*
 * Moves the tables of one database to and from a backup file as tagged sections: a table line, its
 * column lines, then one line per row, closed by an end marker. A backup gathers its tables (every
 * catalog table for a task, the two filter tables for the system database) and counts all their
 * rows first, so the progress of the file has a total. It then writes the tables one by one. A
 * restore reads the file tag by tag inside one transaction, pairing each file table with a
 * database table by position, emptying it, checking its columns and inserting its rows. Each stop
 * keeps its reason in stopReason_ and shows a message.
 */
#include "TableDump.h"

#include "DbException.h"
#include "KillPoint.h"
#include "Messages.h"
#include "StewardStrings.h"
#include "TaskNames.h"
#include "TextTable.h"

#include <QString>

namespace {

constexpr std::uint64_t RowsPerProgressStep = 4096;

// The system database's name is opened as it is; any other name is first passed to
// RequireTaskName.
std::string DatabaseToOpen(const std::string& name) {
    if (name != SystemDatabaseName) {
        RequireTaskName(name);
    }
    return ConnectString(name);
}

// Column names of the file and of the database are compared without regard to case, through
// QString.
bool SameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// A backup opens the database read-only and a restore opens it read-write; the table catalog is
// opened at once so that both can walk it.
CTableDump::CTableDump(CBackupFile& file, const std::string& databaseName, Purpose purpose,
                       DumpProgress* progress)
    : file_(file), progress_(progress), recordset_(database_) {
    database_.Open(DatabaseToOpen(databaseName),
                   purpose == Purpose::Backup ? CDatabase::Access::ReadOnly : CDatabase::Access::ReadWrite);
    tables_.Open(database_);
}

// Closes a recordset that was left open when writing or reading a table stopped midway.
CTableDump::~CTableDump() {
    recordset_.Close();
}

// The filter information is these two tables, named in the string table, in this order, for both
// backup and restore.
std::vector<std::string> CTableDump::FilterTables() const {
    return {LoadStringText(StewardString::BankTable), LoadStringText(StewardString::BankSetTable)};
}

// Walks the catalog from its first entry and leaves it on the match; the comparison is exact, case
// included.
bool CTableDump::FindTable(const std::string& name) {
    for (tables_.MoveFirst(); !tables_.IsEOF(); tables_.MoveNext()) {
        if (tables_.TableName() == name) {
            return true;
        }
    }
    return false;
}

// A totalRows_ of zero reports nothing, which keeps the division from dividing by zero.
void CTableDump::StepRows() {
    ++rowsDone_;
    if (progress_ != nullptr && rowsDone_ % RowsPerProgressStep == 0 && totalRows_ > 0) {
        progress_->Progress(static_cast<double>(rowsDone_) / static_cast<double>(totalRows_));
    }
}

bool CTableDump::Backup(Form form) {
    form_ = form;
    stopReason_.clear();
    try {
        std::vector<std::string> tables;
        // A task takes every table of its catalog, in catalog order, which is also the order a
        // restore pairs them in.
        if (form == Form::Task) {
            for (tables_.MoveFirst(); !tables_.IsEOF(); tables_.MoveNext()) {
                tables.push_back(tables_.TableName());
            }
        } else {
            // A missing filter table stops the backup before anything is written; the reason is
            // kept, but the message shown is a general one.
            for (const std::string& name : FilterTables()) {
                if (!FindTable(name)) {
                    stopReason_ = "The system database has no table " + name;
                    ShowMessageText("Error while backing up the system database!");
                    return false;
                }
                tables.push_back(name);
            }
        }
        // All rows are counted before the first one is written, so StepRows reports its fraction
        // against the whole database.
        totalRows_ = 0;
        rowsDone_ = 0;
        for (const std::string& table : tables) {
            recordset_.BuildFieldList(table);
            totalRows_ += recordset_.CountRows();
        }
        for (const std::string& table : tables) {
            if (!WriteTable(table)) {
                stopReason_ = "The backup file could not be written";
                return false;
            }
        }
        // Without the end marker a restore stops with "ends before its end marker", so a backup
        // whose marker cannot be written fails.
        if (!file_.WriteTag(BackupTag::EndOfBackup, "")) {
            stopReason_ = "The backup file could not be written";
            return false;
        }
        if (progress_ != nullptr) {
            progress_->Progress(1.0);
        }
        return true;
    } catch (const BackupFormatError& e) {
        Report(BackupErrorTitle, e.what());
    } catch (const CException& e) {
        Report(BackupErrorTitle, e.GetErrorMessage());
    }
    return false;
}

// The column lines come from the field list before any row, which is the order ReadSections
// demands.
bool CTableDump::WriteTable(const std::string& table) {
    recordset_.BuildFieldList(table);
    if (!file_.WriteTag(BackupTag::Table, table)) {
        return false;
    }
    for (const auto& field : recordset_.Fields()) {
        if (!file_.WriteTag(BackupTag::Column, field->WriteHeader())) {
            return false;
        }
    }
    recordset_.OpenForReading();
    std::string line;
    // Rows are fetched a block at a time; each slot of a block becomes one row line.
    for (std::size_t rows = recordset_.FetchBlock(); rows > 0; rows = recordset_.FetchBlock()) {
        for (std::size_t slot = 0; slot < rows; ++slot) {
            line.clear();
            recordset_.WriteRowValues(line, slot);
            if (!file_.WriteRow(line)) {
                return false;
            }
            StepRows();
        }
    }
    recordset_.Close();
    return true;
}

// Keeps the reason in stopReason_ for the caller and shows it under the title.
void CTableDump::Report(const std::string& title, const std::string& reason) {
    stopReason_ = reason;
    ShowMessageText(title + "\n\n" + reason);
}

std::string CTableDump::RestoreErrorTitle() const {
    return form_ == Form::Task ? "Error while restoring!" : "Error while restoring system database!";
}

// Always returns false, so a failing step can end with return Stop(...).
bool CTableDump::Stop(const std::string& reason) {
    Report(RestoreErrorTitle(), reason);
    return false;
}

bool CTableDump::Restore(Form form) {
    form_ = form;
    stopReason_.clear();
    try {
        // The DeleteAllRows and the inserts of ReadSections all run inside this transaction, so a
        // stop halfway commits none of them.
        TransactionScope transaction(database_);
        if (!ReadSections(form)) {
            return false; // the transaction is rolled back: the database is as it was
        }
        recordset_.Close();
        transaction.Commit();
        return true;
    } catch (const CException& e) {
        return Stop(e.GetErrorMessage());
    }
}

// Reads tags until the end marker and keeps state for each table. Columns are allowed right after
// a table line, and rows only after at least one column. The column check runs once per table, at
// its first row, at the next table line or at the end marker, whichever comes first.
bool CTableDump::ReadSections(Form form) {
    std::string value;
    BackupTag tag = file_.ReadTag(value);
    if (tables_.IsEmpty()) {
        return Stop("The database holds no tables");
    }
    const std::vector<std::string> filterTables = FilterTables();
    std::size_t tablesSeen = 0;
    bool columnsAllowed = false;
    bool rowsAllowed = false;
    bool contentSeen = false;
    bool columnsChecked = false;
    std::vector<ColumnDescriptor> fileColumns;
    std::uint64_t rowNumber = 0;
    // Returns true before the first table, and also once the current table's columns have been
    // matched.
    const auto checkColumns = [&] {
        if (tablesSeen == 0 || columnsChecked) {
            return true;
        }
        columnsChecked = true;
        return MatchColumns(fileColumns);
    };
    for (;;) {
        switch (tag) {
        case BackupTag::Table: {
            if (!checkColumns()) {
                return false;
            }
            std::string target;
            // The file's tables are paired with the catalog by position: the first table line with
            // the first catalog entry, and each later one with the next.
            if (form == Form::Task) {
                if (tablesSeen == 0) {
                    tables_.MoveFirst();
                } else {
                    tables_.MoveNext();
                }
                if (tables_.IsEOF()) {
                    return Stop("The backup file holds table " + value +
                                ", which the database does not have");
                }
                target = tables_.TableName();
            } else {
                // A filter restore accepts at most the two filter tables, in the order of
                // FilterTables.
                if (tablesSeen >= filterTables.size()) {
                    return Stop("The backup file holds table " + value + " after the filter information");
                }
                target = filterTables[tablesSeen];
                if (!FindTable(target)) {
                    stopReason_ = "The system database has no table " + target;
                    ShowMessageText("Error while restoring the system database!");
                    return false;
                }
            }
            // The name is checked before a row of the target is touched.
            if (value != target) {
                return Stop("The backup file holds table " + value + " where the database has table " +
                            target);
            }
            ++tablesSeen;
            recordset_.BuildFieldList(target);
            // The target is emptied as soon as its name matches, before its columns are checked;
            // only the transaction brings its rows back after a later stop.
            recordset_.DeleteAllRows();
            fileColumns.clear();
            columnsAllowed = true;
            rowsAllowed = false;
            contentSeen = false;
            columnsChecked = false;
            rowNumber = 0;
            break;
        }
        case BackupTag::Column: {
            // A column line that comes after the columns were checked, that is after a row, is
            // refused.
            if (!columnsAllowed || columnsChecked) {
                return Stop("A column line (#COLUMN:" + value + ") outside the column lines of a table");
            }
            std::optional<ColumnDescriptor> column = ParseColumnHeader(value);
            if (!column) {
                return Stop("The column line #COLUMN:" + value + " of table " + recordset_.TableName() +
                            " cannot be read");
            }
            fileColumns.push_back(std::move(*column));
            contentSeen = true;
            rowsAllowed = true;
            break;
        }
        // rowsAllowed is set only by a column line, so a table without columns cannot take rows.
        case BackupTag::Row:
            if (!rowsAllowed) {
                return Stop("Rows outside a table section");
            }
            if (!checkColumns()) {
                return false;
            }
            // An empty row line inserts nothing and does not advance the row number, but it still
            // counts as content.
            if (!value.empty()) {
                ++rowNumber;
                try {
                    recordset_.InsertRow(value);
                } catch (const BackupFormatError& e) {
                    return Stop("Table " + recordset_.TableName() + ", row " + std::to_string(rowNumber) +
                                ": " + e.what());
                }
                KillPoint("restore-row");
                // Restore progress is the position in the current file part, reported every 4096
                // inserted rows.
                if (progress_ != nullptr && rowNumber % RowsPerProgressStep == 0) {
                    progress_->Progress(file_.PartFraction());
                }
            }
            contentSeen = true;
            break;
        case BackupTag::EndOfBackup:
            if (tablesSeen == 0) {
                return Stop("The backup file holds no table");
            }
            // contentSeen is set only by column or row lines, and rows need columns, so this
            // catches a last table that has no column line.
            if (!contentSeen) {
                return Stop("Table " + recordset_.TableName() + " of the backup file has no columns");
            }
            if (!checkColumns()) {
                return false;
            }
            recordset_.Close();
            if (progress_ != nullptr) {
                progress_->Progress(1.0);
            }
            return true;
        // An empty data value means the file ran out. If the prompt for the next part was
        // cancelled, that is reported as a cancel; otherwise it is reported as a file that ends
        // before its marker.
        case BackupTag::Data:
            if (value.empty() && file_.NextPartCancelled()) {
                // The user has not got the next disk.
                stopReason_ = "Cancelled at the prompt for the next disk";
                ShowMessageText(RestoreErrorTitle());
                return false;
            }
            // An unreadable line is shown cut to its first 60 characters.
            return Stop(value.empty() ? "The backup file ends before its end marker #EOB:"
                                      : "The line \"" + value.substr(0, 60) + "\" cannot be read");
        default:
            return Stop("The backup file holds an unexpected line " + std::string(TagText(tag)) + value);
        }
        tag = file_.ReadTag(value);
    }
}

// Matches each file column to the first unused database field of the same name, checks its kind,
// and requires every field to be covered. The order it finds, from file position to field index,
// goes to PrepareInsert, so rows are inserted in the file's column order: file columns B, A
// against fields A, B give the order 1, 0.
bool CTableDump::MatchColumns(const std::vector<ColumnDescriptor>& fileColumns) {
    const auto& fields = recordset_.Fields();
    std::vector<std::size_t> order;
    std::vector<bool> covered(fields.size(), false);
    std::string problems;
    for (const ColumnDescriptor& column : fileColumns) {
        std::size_t found = fields.size();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!covered[i] && SameName(fields[i]->Name(), column.name)) {
                found = i;
                break;
            }
        }
        // An unknown column is recorded and the remaining columns are still checked, so one
        // message lists every mismatch.
        if (found == fields.size()) {
            problems += "\ncolumn " + column.name + " is not in the database";
            continue;
        }
        const ColumnKind kind = fields[found]->Descriptor().kind;
        if (kind != column.kind) {
            problems += "\ncolumn " + column.name + " is " + ColumnKindWord(column.kind) +
                        " in the file and " + ColumnKindWord(kind) + " in the database";
        }
        covered[found] = true;
        order.push_back(found);
    }
    // Fields that no file column names are listed too: the file must cover every column of the
    // table.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!covered[i]) {
            problems += "\ncolumn " + fields[i]->Name() + " is not in the backup file";
        }
    }
    if (!problems.empty()) {
        return Stop("The columns of table " + recordset_.TableName() +
                    " in the backup file do not match the database:" + problems);
    }
    recordset_.PrepareInsert(order);
    return true;
}
