#pragma once

#include "CommandState.h"

#include <functional>
#include <map>
#include <span>
#include <utility>
#include <vector>

// An object that handles commands by id and carries update rules for them. Views, frames,
// documents, the main window and the application are command targets; a command travels along
// a route of targets until one handles it.
class CommandTarget {
public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<void(CommandState&)>;

    virtual ~CommandTarget() = default;

    // Handles the command when this target has a handler for it; false lets the route go on.
    virtual bool OnCommand(int id);
    // Applies this target's update rule when it has one; false lets the route go on.
    virtual bool OnUpdateCommand(CommandState& state);
    // Whether this target has a handler for the command.
    virtual bool HasHandler(int id) const;

protected:
    void AddCommand(int id, Handler handler);
    void AddUpdateRule(int id, UpdateRule rule);
    // Adds handlers by id.
    void AddCommands(const std::vector<std::pair<int, Handler>>& commands);
    // Gives the handler and the update rule of each command (first) a second id (second).
    void AliasCommands(const std::vector<std::pair<int, int>>& aliases);

private:
    std::map<int, Handler> handlers_;
    std::map<int, UpdateRule> rules_;
};

// Runs a command along a route: the first target that handles it ends the route.
// Returns whether any target handled it.
bool RouteCommand(std::span<CommandTarget* const> route, int id);

// Finds the state of a command along a route: the first target with an update rule decides; when
// that rule does not enable or disable, or no target has a rule, the command is enabled exactly
// when some target on the route has a handler.
CommandState QueryCommandState(std::span<CommandTarget* const> route, int id);
