#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text of a data-source file (odbc.ini) as sections of entries. What stands in the file is
// kept line for line, except what cannot be understood: a line that is neither a section header
// "[NAME]", an entry "Key = Value", a comment nor blank, and the entries that follow it up to the
// next header (they belong to no section that can be told). Those lines are kept as comments, so
// that they fold into no other section, and are named by Unreadable().
class DataSourceIni {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    DataSourceIni() = default;
    explicit DataSourceIni(std::string_view text);

    // The file's text: "[NAME]" headers, the entries, the comments and blank lines.
    std::string Text() const;

    // The names of the sections in their order.
    std::vector<std::string> SectionNames() const;
    bool Has(std::string_view name) const;
    // The entries of the first section of the name, in their order (empty when there is none).
    Entries EntriesOf(std::string_view name) const;
    // Puts the section with exactly these entries in place of the first one of the name (later
    // ones of the name go), or after the last section.
    void Put(const std::string& name, const Entries& entries);
    // Removes every section of the name; false when there was none.
    bool Remove(std::string_view name);

    // The lines that could not be understood, as they stood.
    const std::vector<std::string>& Unreadable() const { return unreadable_; }

private:
    struct Section {
        std::string name;               // empty for what stands before the first header
        std::vector<std::string> lines; // the header first (none before the first header)
    };
    std::vector<Section> sections_;
    std::vector<std::string> unreadable_;
};
