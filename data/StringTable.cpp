/*
 * Holds the process-wide table behind a function-local shared pointer that starts as an empty
 * MapStringTable; SetStringTable swaps it, null restoring an empty one.
 */
#include "StringTable.h"

namespace {

std::shared_ptr<const StringTable>& CurrentTable() {
    static std::shared_ptr<const StringTable> table = std::make_shared<MapStringTable>();
    return table;
}

} // namespace

std::string MapStringTable::Text(int id) const {
    const auto found = texts_.find(id);
    return found == texts_.end() ? std::string() : found->second;
}

void SetStringTable(std::shared_ptr<const StringTable> table) {
    CurrentTable() = table ? std::move(table) : std::make_shared<MapStringTable>();
}

const StringTable& GetStringTable() {
    return *CurrentTable();
}

std::string LoadStringText(int id) {
    return GetStringTable().Text(id);
}
