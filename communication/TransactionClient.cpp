#include "TransactionClient.h"

#include "GasMonitor.h"
#include "Messages.h"
#include "Transaction.h"

namespace {

int& LiveClients() {
    static int count = 0; // GUI thread only
    return count;
}

} // namespace

TransactionClient::~TransactionClient() = default;

void TransactionClient::Run(std::shared_ptr<Transaction> transaction) {
    transaction_ = std::move(transaction);
    transaction_->Start();
    if (!monitor_.IsConnected()) {
        // No worker runs the transaction: it ends at once, aborted.
        transaction_->RequestAbort();
    }
}

int TransactionClient::CheckCompletion(const Transaction& transaction) const {
    if (!transaction.IsCompleted()) {
        return 0;
    }
    if (transaction.IsAborted() && !silent_) {
        ShowMessageText("Communication error");
    }
    return 1;
}

void SelfDeletingClient::Launch(GasMonitor& monitor, const Factory& factory) {
    std::unique_ptr<SelfDeletingClient> client(new SelfDeletingClient(monitor));
    client->Run(factory(monitor, *client));
    // From here on the client owns itself: its final completion deletes it.
    client.release();
}

void SelfDeletingClient::OnComplete(Transaction& transaction) {
    if (CheckCompletion(transaction) != 0) {
        Release();
        delete this;
    }
}

int SelfDeletingClient::LiveCount() {
    return LiveClients();
}

SelfDeletingClient::SelfDeletingClient(GasMonitor& monitor) : TransactionClient(monitor, false) {
    ++LiveClients();
}

SelfDeletingClient::~SelfDeletingClient() {
    --LiveClients();
}
