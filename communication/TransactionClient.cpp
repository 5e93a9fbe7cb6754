/*
 * Owns transactions for the GUI: a client keeps its transaction alive while it runs and judges its
 * completions. Self-deleting clients stay in a shared list from construction to destruction, so
 * the clients of a stopped monitor can be deleted together.
 */
#include "TransactionClient.h"

#include "GasMonitor.h"
#include "Messages.h"
#include "Transaction.h"

#include <vector>

namespace {

// The clients whose transactions have not completed (GUI thread only).
std::vector<SelfDeletingClient*>& LiveClients() {
    static std::vector<SelfDeletingClient*> clients;
    return clients;
}

} // namespace

TransactionClient::~TransactionClient() = default;

void TransactionClient::Run(std::shared_ptr<Transaction> transaction) {
    // Stored before starting, so the client holds the transaction throughout.
    transaction_ = std::move(transaction);
    monitor_.StartTransaction(*transaction_);
}

int TransactionClient::CheckCompletion(const Transaction& transaction, bool cancelled) const {
    // Earlier, non-final completions count as not done.
    if (!transaction.IsCompleted()) {
        return 0;
    }
    if (transaction.IsAborted() && !silent_ && !cancelled) {
        ShowMessageText("Communication error");
    }
    return 1;
}

void SelfDeletingClient::Launch(GasMonitor& monitor, const Factory& factory) {
    // If the factory or Run throws, the pointer deletes the client, and its destructor takes it
    // off the live list.
    std::unique_ptr<SelfDeletingClient> client(new SelfDeletingClient(monitor));
    client->Run(factory(monitor, *client));
    // From here on the client owns itself: its final completion deletes it.
    client.release();
}

void SelfDeletingClient::OnComplete(Transaction& transaction) {
    if (CheckCompletion(transaction) != 0) {
        Release();
        // Nothing of this object may be used after this line.
        delete this;
    }
}

int SelfDeletingClient::LiveCount() {
    return static_cast<int>(LiveClients().size());
}

void SelfDeletingClient::DiscardAll(const GasMonitor& monitor) {
    std::vector<SelfDeletingClient*> discarded;
    std::erase_if(LiveClients(), [&](SelfDeletingClient* client) {
        if (&client->Monitor() != &monitor) {
            return false;
        }
        // Collected and deleted afterwards, because each destructor erases itself from the list
        // being filtered.
        discarded.push_back(client);
        return true;
    });
    for (SelfDeletingClient* client : discarded) {
        delete client;
    }
}

SelfDeletingClient::SelfDeletingClient(GasMonitor& monitor) : TransactionClient(monitor, false) {
    LiveClients().push_back(this);
}

SelfDeletingClient::~SelfDeletingClient() {
    std::erase(LiveClients(), this);
}
