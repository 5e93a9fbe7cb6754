#pragma once

#include "MonitorState.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a command handler answers: nothing for a set command, or the reply text. The
// reply terminator CR LF LF is added unless the handler writes its own end.
struct SimReply {
    std::string text;
    bool addTerminator = true;
};

// A handler gets the monitor's state and the part of the line after the command word.
using CommandHandler =
    std::function<std::optional<SimReply>(MonitorState& state, std::string_view arguments)>;

// The monitor's commands, each a command word and a handler. A line goes to the longest
// word it starts with, where the word is the whole line or ends in a blank or comma
// ("C_P? ", "SE A_P,"). Adding a word that exists replaces its handler.
class CommandTable {
public:
    void Add(std::string word, CommandHandler handler);
    // The handler of a line and the arguments after its word, or none.
    std::optional<std::pair<const CommandHandler*, std::string_view>> Find(std::string_view line) const;

private:
    struct Entry {
        std::string word;
        CommandHandler handler;
    };
    std::vector<Entry> entries_;
};
