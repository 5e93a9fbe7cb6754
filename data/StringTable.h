#pragma once

#include <map>
#include <memory>
#include <string>

// The program's string table: texts by the program's own ids.
class StringTable {
public:
    virtual ~StringTable() = default;
    // The text of the id; empty when the table has none.
    virtual std::string Text(int id) const = 0;
};

// A string table held in memory.
class MapStringTable : public StringTable {
public:
    MapStringTable() = default;
    explicit MapStringTable(std::map<int, std::string> texts) : texts_(std::move(texts)) {}
    std::string Text(int id) const override;
    void Set(int id, std::string text) { texts_[id] = std::move(text); }

private:
    std::map<int, std::string> texts_;
};

// The process-wide string table (an empty table until a program sets its own).
void SetStringTable(std::shared_ptr<const StringTable> table);
const StringTable& GetStringTable();
// Shorthand for GetStringTable().Text(id).
std::string LoadStringText(int id);
