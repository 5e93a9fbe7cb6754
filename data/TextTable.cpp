/*
 * Keeps one process-wide text table, made on first use as the program's own, and sends every
 * lookup through it; an empty pointer passed to SetStringTable brings the program's table back.
 */
#include "TextTable.h"

#include "StringTable.h"

namespace {

std::shared_ptr<const TextTable>& CurrentTable() {
    static std::shared_ptr<const TextTable> table = std::make_shared<ProgramTextTable>();
    return table;
}

} // namespace

std::string MapStringTable::Text(int id) const {
    const auto found = texts_.find(id);
    return found == texts_.end() ? std::string() : found->second;
}

std::string ProgramTextTable::Text(int id) const {
    return LoadProgramString(id).toStdString();
}

void SetStringTable(std::shared_ptr<const TextTable> table) {
    CurrentTable() = table ? std::move(table) : std::make_shared<ProgramTextTable>();
}

// The reference points into the table set now, so it should not be kept across a SetStringTable
// call that may release that table.
const TextTable& GetStringTable() {
    return *CurrentTable();
}

std::string LoadStringText(int id) {
    return GetStringTable().Text(id);
}
