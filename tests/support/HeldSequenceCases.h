#pragma once

// The cases of the tests that close a task while its sequence is held (paused, or on its way into
// or out of a pause), and what they look at: the task's locks and the tables a measurement writes.

#include "MonitorConnection.h"
#include "TableValues.h"
#include "TaskFileLock.h"

#include <ostream>
#include <string>
#include <vector>

namespace held_sequence {

// The state a sequence is in while the user picks a command that closes its task. Pausing and
// resuming last as long as the monitor is held up (it takes nothing from the line meanwhile).
enum class Held { Paused, Pausing, Resuming };
enum class Command { Close, New, Open, Exit };

struct Case {
    Held held;
    Command command;
};

inline const char* HeldName(Held held) {
    switch (held) {
    case Held::Paused:
        return "Paused";
    case Held::Pausing:
        return "Pausing";
    case Held::Resuming:
        return "Resuming";
    }
    return "";
}

inline const char* CommandName(Command command) {
    switch (command) {
    case Command::Close:
        return "Close";
    case Command::New:
        return "New";
    case Command::Open:
        return "Open";
    case Command::Exit:
        return "Exit";
    }
    return "";
}

inline std::string CaseName(const Case& c) {
    return std::string(HeldName(c.held)) + CommandName(c.command);
}

inline void PrintTo(const Case& c, std::ostream* out) {
    *out << CaseName(c);
}

// Every held state with every command, for a parameterised test.
inline std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Held held : {Held::Paused, Held::Pausing, Held::Resuming}) {
        for (const Command command : {Command::Close, Command::New, Command::Open, Command::Exit}) {
            cases.push_back({held, command});
        }
    }
    return cases;
}

inline int StateOf(Held held) {
    switch (held) {
    case Held::Paused:
        return MonitorConnection::Paused;
    case Held::Pausing:
        return MonitorConnection::Pausing;
    case Held::Resuming:
        return MonitorConnection::Resuming;
    }
    return MonitorConnection::Idle;
}

// The tables a measurement writes (closing a task stores its windows besides).
inline TableValues MeasuredTables(const std::string& name) {
    TableValues tables = ReadAllTables(name);
    std::erase_if(tables, [](const auto& table) { return table.first.rfind("Open", 0) == 0; });
    return tables;
}

// Whether a program holds the task's file: Steward's exclusive lock is refused.
inline bool TaskLocked(TaskFileLock& probe) {
    if (probe.Lock(TaskFileLock::Mode::Exclusive)) {
        probe.Unlock();
        return false;
    }
    return true;
}

// Whether a program measures into the task: the writer's lock is refused.
inline bool WriterLocked(TaskFileLock& probe) {
    if (probe.LockForWriting()) {
        probe.UnlockForWriting();
        return false;
    }
    return true;
}

} // namespace held_sequence
