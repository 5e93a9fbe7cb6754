/*
 * Stores owned bound commands in order and hands them out one by one through a position that
 * DeleteAll resets together with the list.
 */
#include "CommandList.h"

void CommandList::AddCommand(std::unique_ptr<BoundCommand> command) {
    commands_.push_back(std::move(command));
}

BoundCommand* CommandList::Next() {
    if (position_ >= commands_.size()) {
        return nullptr;
    }
    return commands_[position_++].get();
}

void CommandList::DeleteAll() {
    commands_.clear();
    position_ = 0;
}
