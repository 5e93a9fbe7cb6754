#pragma once

#include "CommandListBuilder.h"
#include "CommandTransaction.h"
#include "ProgressTransaction.h"

#include <functional>
#include <utility>

// A command transaction (Base: CommandTransaction or ProgressTransaction) whose commands are
// one builder job, given with its argument values when the transaction is made.
template <class Base> class JobTransaction final : public Base {
public:
    using Job = std::function<void(CommandListBuilder&)>;

    JobTransaction(CompletionTarget& target, TransactionExecutor& executor, const CommandTargets& targets,
                   Job job)
        : Base(target, executor, targets), job_(std::move(job)) {}

protected:
    void BuildCommands() override { job_(this->Builder()); }

private:
    Job job_;
};
