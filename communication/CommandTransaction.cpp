/*
 * Joins a transaction's command list to its steps: each step runs the next command through the
 * monitor's shared runner, which notes it for replays.
 */
#include "CommandTransaction.h"

#include "CommandRunner.h"

CommandTransaction::CommandTransaction(CompletionTarget& target, TransactionExecutor& executor,
                                       const CommandTargets& targets)
    : SteppedTransaction(target, executor), builder_(targets, commands_), runner_(targets.runner) {}

void CommandTransaction::RewindCommands() {
    commands_.Rewind();
}

std::function<void()> CommandTransaction::TakeNextCommand() {
    BoundCommand* command = commands_.Next();
    if (command == nullptr) {
        // An empty function tells the stepping that the list is used up.
        return {};
    }
    return [this, command] { runner_.RunCommand(*command); };
}

int CommandTransaction::CommandCount() const {
    return commands_.Count();
}

void CommandTransaction::ReleaseCommands() {
    commands_.DeleteAll();
    // The runner's list holds only pointers, so it is emptied along with the deletion.
    runner_.ClearRunnerList();
}
