#pragma once

#include "CompletionTarget.h"

#include <functional>
#include <memory>

class GasMonitor;
class Transaction;

// The owner of one transaction at a time on the GUI thread.
class TransactionClient : public CompletionTarget {
public:
    TransactionClient(GasMonitor& monitor, bool silent) : monitor_(monitor), silent_(silent) {}
    virtual ~TransactionClient();
    TransactionClient(const TransactionClient&) = delete;
    TransactionClient& operator=(const TransactionClient&) = delete;

    void OnComplete(Transaction& transaction) override = 0;

    // Keeps the transaction (the one held before is dropped) and starts it.
    void Run(std::shared_ptr<Transaction> transaction);
    // Drops the held transaction.
    void Release() { transaction_.reset(); }

    // 0 while the transaction has not finished; otherwise 1, after showing "Communication error"
    // when it was aborted, the client is not silent and the abort was not the user's Cancel.
    int CheckCompletion(const Transaction& transaction, bool cancelled = false) const;

    GasMonitor& Monitor() const { return monitor_; }
    Transaction* GetTransaction() const { return transaction_.get(); }

private:
    std::shared_ptr<Transaction> transaction_;
    GasMonitor& monitor_; // not owned
    bool silent_;
};

// A client that fires one transaction and forgets it: it lives on the heap until its
// transaction's final completion, then deletes the transaction and itself.
class SelfDeletingClient final : public TransactionClient {
public:
    using Factory = std::function<std::shared_ptr<Transaction>(GasMonitor&, CompletionTarget&)>;

    // Makes a client, lets the factory create its transaction and starts it. A factory that
    // throws leaves nothing behind.
    static void Launch(GasMonitor& monitor, const Factory& factory);

    void OnComplete(Transaction& transaction) override;

    // The clients whose transactions have not completed yet.
    static int LiveCount();
    // Deletes the clients of the monitor whose transactions will never complete (its worker has
    // stopped for good).
    static void DiscardAll(const GasMonitor& monitor);

    ~SelfDeletingClient() override;

private:
    explicit SelfDeletingClient(GasMonitor& monitor);
};
