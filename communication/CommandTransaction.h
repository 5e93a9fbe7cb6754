#pragma once

#include "CommandList.h"
#include "CommandListBuilder.h"
#include "SteppedTransaction.h"

class CommandRunner;

// A transaction whose work is a list of bound commands, built by a builder job when it starts
// and run one per step through the monitor model's command runner.
class CommandTransaction : public SteppedTransaction {
public:
    CommandTransaction(CompletionTarget& target, TransactionExecutor& executor,
                       const CommandTargets& targets);

protected:
    void RewindCommands() override;
    std::function<void()> TakeNextCommand() override;
    int CommandCount() const override;
    // Deletes the commands and forgets them in the runner's list.
    void ReleaseCommands() override;

    CommandList& Commands() { return commands_; }
    CommandListBuilder& Builder() { return builder_; }
    CommandRunner& Runner() { return runner_; }

private:
    CommandList commands_;
    CommandListBuilder builder_;
    CommandRunner& runner_;
};
