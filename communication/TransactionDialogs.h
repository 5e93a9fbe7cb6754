#pragma once

#include "ProgressDialog.h"
#include "TransactionClient.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class CommandTransaction;
class ProgressTransaction;

// Which of the one-time retrievals have succeeded during this program run.
struct TransactionRetrievals {
    bool monitorId = false;
    bool uaNumbers = false;
    bool filterInfo = false;
    bool filterInfoCancelled = false; // the last read of the filter information was cancelled
};

// The caption-less wait dialog: one line of text while one transaction runs; it closes with
// Accepted when the transaction has finished.
class TransactionWaitDialog : public QDialog {
public:
    TransactionWaitDialog(GasMonitor& monitor, bool silent, QWidget* parent = nullptr);
    ~TransactionWaitDialog() override;

    void SetText(const std::string& text);
    // Shows a Cancel button under the text. Cancel (and Escape) aborts the running transaction,
    // and the dialog closes as soon as the aborted transaction's completion arrives, while the
    // command under way may still end on the worker: only for transactions whose commands send
    // nothing more once aborted.
    void AllowCancel();
    // Starts the transaction and runs the dialog until its completion. Returns whether the
    // transaction finished without being aborted.
    bool RunTransaction(std::shared_ptr<Transaction> transaction);
    TransactionClient& Client();
    // The user cancelled the last transaction run.
    bool Cancelled() const { return cancelled_; }

    // Without Cancel, Escape or closing the window does not end the dialog while its transaction
    // runs: the completion would otherwise arrive at a client that is gone. The transaction ends
    // on its own (at the latest after the link's time-outs) and its completion closes the dialog.
    void reject() override;

private:
    class DialogClient;
    std::unique_ptr<DialogClient> client_;
    QLabel* label_;
    QPushButton* cancel_ = nullptr;
    bool cancelled_ = false;
};

// The progress dialog: a progress bar and Cancel while one progress transaction runs. Cancel
// aborts the transaction; the dialog closes when the aborted transaction's completion arrives.
class TransactionProgressDialog : public ProgressDialog {
public:
    TransactionProgressDialog(GasMonitor& monitor, bool silent, QWidget* parent = nullptr);
    ~TransactionProgressDialog() override;

    bool RunTransaction(std::shared_ptr<ProgressTransaction> transaction);
    TransactionClient& Client();
    int GetProgress() const;
    // The user cancelled the last transaction run.
    bool Cancelled() const { return cancelled_; }

    void reject() override;

private:
    class DialogClient;
    std::unique_ptr<DialogClient> client_;
    ProgressTransaction* running_ = nullptr; // not owned
    bool cancelled_ = false;
};

// The string ids of the retrievals' texts in the program's table. The defaults are the online
// program's; a program with another numbering sets its own at start-up.
struct RetrievalTextIds {
    int monitorId = 194;        // "Retrieving Gas Monitor ID..."
    int uaNumbers = 196;        // "Retrieving UA-numbers..."
    int uploadingCaption = 161; // "Uploading"
    int filterInfo = 210;       // "Retrieving filter info..."
};
void SetRetrievalTextIds(const RetrievalTextIds& ids);

// The monitor's identification ("Retrieving Gas Monitor ID..."), once per program run.
bool RetrieveMonitorId(GasMonitor& monitor, TransactionRetrievals& done);
// The monitor's message check ("Retrieving UA-numbers..."), once per program run.
bool RetrieveUaNumbers(GasMonitor& monitor, TransactionRetrievals& done);
// The same retrieval with a program's own form of the UA-number transaction.
using RetrievalTransaction =
    std::function<std::shared_ptr<CommandTransaction>(GasMonitor&, CompletionTarget&)>;
bool RetrieveUaNumbers(GasMonitor& monitor, TransactionRetrievals& done, const RetrievalTransaction& create);
// The identification, then the filter information with its progress dialog, once per run.
bool RetrieveFilterInfo(GasMonitor& monitor, TransactionRetrievals& done);
