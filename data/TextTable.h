#pragma once

#include <map>
#include <memory>
#include <string>

// The texts that the data code shows, by the string ids of the program it runs in.
class TextTable {
public:
    virtual ~TextTable() = default;
    // The text of the id; empty when the table has none.
    virtual std::string Text(int id) const = 0;
};

// A table held in memory.
class MapStringTable : public TextTable {
public:
    MapStringTable() = default;
    explicit MapStringTable(std::map<int, std::string> texts) : texts_(std::move(texts)) {}
    std::string Text(int id) const override;
    void Set(int id, std::string text) { texts_[id] = std::move(text); }

private:
    std::map<int, std::string> texts_;
};

// The program's own string table as the GUI layer holds it (the one a program installs at
// start-up), in UTF-8.
class ProgramTextTable : public TextTable {
public:
    std::string Text(int id) const override;
};

// The process-wide table of the data code: the program's string table, unless a table of its own
// was set (tests); setting none goes back to the program's.
void SetStringTable(std::shared_ptr<const TextTable> table);
const TextTable& GetStringTable();
// Shorthand for GetStringTable().Text(id).
std::string LoadStringText(int id);
