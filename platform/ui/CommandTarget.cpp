/*
 * Keeps per-target maps from command id to handler and to update rule, and walks an ordered route
 * of targets to run a command or to work out its menu state.
 */
#include "CommandTarget.h"

bool CommandTarget::OnCommand(int id) {
    const auto found = handlers_.find(id);
    if (found == handlers_.end()) {
        return false;
    }
    // A copy, so that a handler that replaces its own entry keeps running safely.
    const Handler handler = found->second;
    handler();
    return true;
}

bool CommandTarget::OnUpdateCommand(CommandState& state) {
    const auto found = rules_.find(state.Id());
    if (found == rules_.end()) {
        return false;
    }
    found->second(state);
    return true;
}

bool CommandTarget::HasHandler(int id) const {
    return handlers_.count(id) != 0;
}

void CommandTarget::AddCommand(int id, Handler handler) {
    // A second handler for the same id replaces the first; AddCommands and AddUpdateRule overwrite
    // in the same way.
    handlers_[id] = std::move(handler);
}

void CommandTarget::AddUpdateRule(int id, UpdateRule rule) {
    rules_[id] = std::move(rule);
}

void CommandTarget::AddCommands(const std::vector<std::pair<int, Handler>>& commands) {
    for (const auto& [id, handler] : commands) {
        handlers_[id] = handler;
    }
}

// Each alias copies only what exists at call time, so handlers or rules added after this call are
// not aliased.
void CommandTarget::AliasCommands(const std::vector<std::pair<int, int>>& aliases) {
    for (const auto& [id, alias] : aliases) {
        if (const auto handler = handlers_.find(id); handler != handlers_.end()) {
            // Copying the handler overwrites any handler the alias id already had. An id with no
            // handler or rule is skipped without error.
            handlers_[alias] = handler->second;
        }
        if (const auto rule = rules_.find(id); rule != rules_.end()) {
            rules_[alias] = rule->second;
        }
    }
}

bool RouteCommand(std::span<CommandTarget* const> route, int id) {
    for (CommandTarget* target : route) {
        // Null entries on the route are skipped, so callers may pass routes with empty slots.
        if (target != nullptr && target->OnCommand(id)) {
            return true;
        }
    }
    return false;
}

CommandState QueryCommandState(std::span<CommandTarget* const> route, int id) {
    CommandState state(id);
    bool ruled = false;
    for (CommandTarget* target : route) {
        if (target != nullptr && target->OnUpdateCommand(state)) {
            ruled = true;
            break;
        }
    }
    // For example, a rule that only calls SetCheck leaves IsEnableSet false. The command is then
    // enabled only if some target on the route has a handler, and the check mark the rule set is
    // kept.
    if (!ruled || !state.IsEnableSet()) {
        bool handled = false;
        for (CommandTarget* target : route) {
            if (target != nullptr && target->HasHandler(id)) {
                handled = true;
                break;
            }
        }
        const bool checked = state.IsChecked();
        state.Enable(handled);
        state.SetCheck(checked);
    }
    return state;
}
