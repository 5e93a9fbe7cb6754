#pragma once

#include "BoundCommand.h"

#include <cstddef>
#include <memory>
#include <vector>

// The bound commands of one job of a transaction, in order, with the position of the next
// command to hand out. The list owns its commands.
class CommandList {
public:
    void AddCommand(std::unique_ptr<BoundCommand> command);
    // The position goes back to the first command.
    void Rewind() { position_ = 0; }
    // The command at the position, moving the position on; nullptr at the end.
    BoundCommand* Next();
    // Removes and deletes every command.
    void DeleteAll();
    int Count() const { return static_cast<int>(commands_.size()); }

private:
    std::vector<std::unique_ptr<BoundCommand>> commands_;
    std::size_t position_ = 0;
};
