#pragma once

class Transaction;

// The owner of a transaction on the GUI thread: told when the transaction has progressed or
// finished. OnComplete runs on the GUI thread with no lock held; the transaction's
// IsCompleted() tells whether this is its final completion.
class CompletionTarget {
public:
    virtual void OnComplete(Transaction& transaction) = 0;

protected:
    CompletionTarget() = default;
    CompletionTarget(const CompletionTarget&) = default;
    CompletionTarget& operator=(const CompletionTarget&) = default;
    ~CompletionTarget() = default;
};
