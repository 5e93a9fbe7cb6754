/*
 * Keeps the command words in the order they were added and routes a line by scanning all of them,
 * taking the longest matching word. Handlers are stored by value, and Find returns pointers into
 * the table together with the rest of the line.
 */
#include "CommandTable.h"

#include <algorithm>

void CommandTable::Add(std::string word, CommandHandler handler) {
    const auto existing = std::find_if(entries_.begin(), entries_.end(),
                                       [&](const Entry& entry) { return entry.word == word; });
    // A repeated word keeps its position and only its handler is swapped. This is how later
    // registrations replace a handler they have wrapped.
    if (existing != entries_.end()) {
        existing->handler = std::move(handler);
        return;
    }
    entries_.push_back({std::move(word), std::move(handler)});
}

std::optional<std::pair<const CommandHandler*, std::string_view>>
CommandTable::Find(std::string_view line) const {
    const Entry* best = nullptr;
    for (const Entry& entry : entries_) {
        const std::string_view word = entry.word;
        const bool matches =
            line == word || (line.starts_with(word) && (word.back() == ' ' || word.back() == ','));
        // Only the longest match wins. "A_M?" never goes to "A_M", because "A_M" ends in neither a
        // blank nor a comma and so needs the exact line.
        if (matches && (best == nullptr || word.size() > best->word.size())) {
            best = &entry;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    // An exact match leaves empty arguments.
    return std::make_pair(&best->handler, line.substr(best->word.size()));
}
