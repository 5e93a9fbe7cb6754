/*
 * Parses the text of a data-source file into sections of raw lines and writes it back line for
 * line. The constructor splits the text at newlines, drops a trailing carriage return and files
 * each line under the latest header, with lines before the first header in an unnamed section at
 * the front. EntriesOf reads entries anew from the stored lines, while Put and Remove swap or drop
 * whole sections, so Text gives every other line back as it stood.
 */
#include "DataSourceIni.h"

#include <algorithm>

namespace {

constexpr std::string_view Blanks = " \t\r";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // first was found, so a last non-blank exists too: "  a b \t" gives first 2, last 4, and
    // substr(2, 3) is "a b".
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

bool IsBlankOrComment(std::string_view line) {
    const std::string_view text = Trimmed(line);
    return text.empty() || text.front() == '#' || text.front() == ';';
}

// The name of a section header "[NAME]" (a comment may follow it); empty when the line is none.
std::string HeaderName(std::string_view line) {
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.front() != '[') {
        return {};
    }
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) {
        return {};
    }
    // "[ODBC] ; note" yields "ODBC"; "[a[b]" or "[x] y" is no header and yields the empty name.
    const std::string_view name = Trimmed(text.substr(1, close - 1));
    if (name.find('[') != std::string_view::npos || !IsBlankOrComment(text.substr(close + 1))) {
        return {};
    }
    return std::string(name);
}

// An entry "Key = Value"; false for any other line.
bool ReadEntry(std::string_view line, std::pair<std::string, std::string>& entry) {
    const std::string_view text = Trimmed(line);
    const std::size_t equals = text.find('=');
    // A line starting with '[' that failed as a header is never an entry, so "[x=1" counts as not
    // understood.
    if (text.empty() || text.front() == '[' || equals == std::string_view::npos) {
        return false;
    }
    const std::string_view key = Trimmed(text.substr(0, equals));
    if (key.empty()) {
        return false;
    }
    entry = {std::string(key), std::string(Trimmed(text.substr(equals + 1)))};
    return true;
}

} // namespace

DataSourceIni::DataSourceIni(std::string_view text) {
    // The unnamed front section means sections_.back() always exists and text before any header is
    // kept.
    sections_.push_back({});
    bool lost = false; // after a line that cannot be understood, until the next header
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (std::string name = HeaderName(line); !name.empty()) {
            sections_.push_back({std::move(name), {std::move(line)}});
            lost = false;
            continue;
        }
        std::pair<std::string, std::string> entry;
        // An entry outside any named section, or after an unreadable line and before the next
        // header, is not understood.
        const bool understood =
            IsBlankOrComment(line) || (!lost && !sections_.back().name.empty() && ReadEntry(line, entry));
        if (!understood) {
            lost = true;
            unreadable_.push_back(line);
            // Prefixed as a comment, so parsing Text() again never reads the line into a section.
            line = "# " + line;
        }
        sections_.back().lines.push_back(std::move(line));
    }
}

std::string DataSourceIni::Text() const {
    std::string text;
    for (const Section& section : sections_) {
        for (const std::string& line : section.lines) {
            text += line;
            text += '\n';
        }
    }
    return text;
}

std::vector<std::string> DataSourceIni::SectionNames() const {
    std::vector<std::string> names;
    for (const Section& section : sections_) {
        if (!section.name.empty()) {
            names.push_back(section.name);
        }
    }
    return names;
}

bool DataSourceIni::Has(std::string_view name) const {
    return std::any_of(sections_.begin(), sections_.end(),
                       [&](const Section& section) { return !name.empty() && section.name == name; });
}

DataSourceIni::Entries DataSourceIni::EntriesOf(std::string_view name) const {
    Entries entries;
    for (const Section& section : sections_) {
        if (!name.empty() && section.name == name) {
            for (const std::string& line : section.lines) {
                std::pair<std::string, std::string> entry;
                if (ReadEntry(line, entry)) {
                    entries.push_back(std::move(entry));
                }
            }
            // Only the first section of the name is read; later ones of the same name are ignored.
            break;
        }
    }
    return entries;
}

void DataSourceIni::Put(const std::string& name, const Entries& entries) {
    Section section{name, {"[" + name + "]"}};
    for (const auto& [key, value] : entries) {
        section.lines.push_back(key + "=" + value);
    }
    section.lines.emplace_back(); // a blank line before the next section
    const auto first = std::find_if(sections_.begin(), sections_.end(),
                                    [&](const Section& existing) { return existing.name == name; });
    if (first == sections_.end()) {
        // After the last section's own blank line, if it has none.
        if (Section& last = sections_.back(); !last.lines.empty() && !Trimmed(last.lines.back()).empty()) {
            last.lines.emplace_back();
        }
        sections_.push_back(std::move(section));
        return;
    }
    *first = std::move(section);
    sections_.erase(std::remove_if(std::next(first), sections_.end(),
                                   [&](const Section& later) { return later.name == name; }),
                    sections_.end());
}

bool DataSourceIni::Remove(std::string_view name) {
    const auto before = sections_.size();
    sections_.erase(
        std::remove_if(sections_.begin(), sections_.end(),
                       [&](const Section& section) { return !name.empty() && section.name == name; }),
        sections_.end());
    // Comparing sizes tells whether any section of the name was erased.
    return sections_.size() != before;
}
