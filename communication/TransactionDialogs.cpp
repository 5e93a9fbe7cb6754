/*
 * Modal dialogs that each run one transaction on the GUI thread. Each dialog owns a client whose
 * final completion ends the dialog, and Cancel aborts the transaction instead of closing the
 * dialog. The retrieval helpers run a transaction in such a dialog, repeating on later calls until
 * it has succeeded once, and record the success in the caller's flags.
 */
#include "TransactionDialogs.h"

#include "Application.h"
#include "CommandTransaction.h"
#include "GasMonitor.h"
#include "ProgressTransaction.h"
#include "TextTable.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {

RetrievalTextIds& TextIds() {
    static RetrievalTextIds ids;
    return ids;
}

QWidget* MainWindow() {
    const Application* application = Application::Instance();
    // Null when there is no application, which gives a dialog without a parent.
    return application != nullptr ? application->MainWindow() : nullptr;
}

// Runs the dialog modally unless the transaction has already been completed.
bool RunUntilCompleted(QDialog& dialog, const Transaction& transaction) {
    // Calling done before exec does not stop a later exec, so exec is skipped when the completion
    // has already been delivered.
    if (!transaction.IsCompleted()) {
        dialog.exec();
    }
    // A dialog that closed some other way before the completion counts as a failure.
    return transaction.IsCompleted() && !transaction.IsAborted();
}

// Runs a transaction in a wait dialog once per program run: the flag records the success.
bool RetrieveOnce(GasMonitor& monitor, bool& done, int textId, const RetrievalTransaction& create) {
    if (done) {
        return true;
    }
    TransactionWaitDialog dialog(monitor, false, MainWindow());
    dialog.SetText(LoadStringText(textId));
    // Only a success sets the flag, so a failed retrieval runs again on the next call.
    done = dialog.RunTransaction(create(monitor, dialog.Client()));
    return done;
}

} // namespace

void SetRetrievalTextIds(const RetrievalTextIds& ids) {
    TextIds() = ids;
}

// The wait dialog's client: ends the dialog at the final completion.
class TransactionWaitDialog::DialogClient final : public TransactionClient {
public:
    DialogClient(GasMonitor& monitor, bool silent, TransactionWaitDialog& dialog)
        : TransactionClient(monitor, silent), dialog_(dialog) {}

    void OnComplete(Transaction& transaction) override {
        // A user Cancel suppresses the error message.
        if (CheckCompletion(transaction, dialog_.Cancelled()) != 0) {
            dialog_.done(QDialog::Accepted);
        }
    }

private:
    TransactionWaitDialog& dialog_;
};

// Frameless, so there is no title-bar close button.
TransactionWaitDialog::TransactionWaitDialog(GasMonitor& monitor, bool silent, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      client_(std::make_unique<DialogClient>(monitor, silent, *this)), label_(new QLabel(this)) {
    setModal(true);
    label_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    setMinimumWidth(280);
}

TransactionWaitDialog::~TransactionWaitDialog() = default;

void TransactionWaitDialog::SetText(const std::string& text) {
    label_->setText(QString::fromStdString(text));
}

void TransactionWaitDialog::AllowCancel() {
    // A second call adds no second button.
    if (cancel_ != nullptr) {
        return;
    }
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    // A click goes through the overridden reject.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    layout()->addWidget(cancel_);
    layout()->setAlignment(cancel_, Qt::AlignHCenter);
}

TransactionClient& TransactionWaitDialog::Client() {
    return *client_;
}

bool TransactionWaitDialog::RunTransaction(std::shared_ptr<Transaction> transaction) {
    cancelled_ = false;
    // Referenced before the pointer moves into the client, which keeps the transaction alive until
    // Release.
    const Transaction& running = *transaction;
    client_->Run(std::move(transaction));
    const bool succeeded = RunUntilCompleted(*this, running);
    client_->Release();
    return succeeded;
}

void TransactionWaitDialog::reject() {
    Transaction* running = client_->GetTransaction();
    // When nothing is running or the transaction has already completed, the dialog closes as
    // usual.
    if (running == nullptr || running->IsCompleted()) {
        QDialog::reject();
        return;
    }
    // Without a Cancel button, or once the transaction is aborted, the call does nothing and the
    // dialog stays open.
    if (cancel_ != nullptr && !running->IsAborted()) {
        // The aborted transaction's completion closes the dialog.
        cancelled_ = true;
        running->RequestAbort();
    }
}

// The progress dialog's client: moves the bar at each notification and ends the dialog at the
// final completion.
class TransactionProgressDialog::DialogClient final : public TransactionClient {
public:
    DialogClient(GasMonitor& monitor, bool silent, TransactionProgressDialog& dialog)
        : TransactionClient(monitor, silent), dialog_(dialog) {}

    void OnComplete(Transaction& transaction) override {
        // running_ is set only inside RunTransaction, so completions outside a run leave the bar
        // alone.
        if (dialog_.running_ != nullptr && dialog_.isVisible()) {
            dialog_.Bar().setValue(dialog_.running_->GetPercent());
        }
        // When the dialog is not visible, exec has not run or has already returned, and
        // RunUntilCompleted relies on IsCompleted.
        if (CheckCompletion(transaction, dialog_.Cancelled()) != 0 && dialog_.isVisible()) {
            dialog_.done(QDialog::Accepted);
        }
    }

private:
    TransactionProgressDialog& dialog_;
};

TransactionProgressDialog::TransactionProgressDialog(GasMonitor& monitor, bool silent, QWidget* parent)
    : ProgressDialog(parent), client_(std::make_unique<DialogClient>(monitor, silent, *this)) {
    setWindowTitle(QStringLiteral("Progress"));
}

TransactionProgressDialog::~TransactionProgressDialog() = default;

TransactionClient& TransactionProgressDialog::Client() {
    return *client_;
}

// The last percent shown, not a fresh reading.
int TransactionProgressDialog::GetProgress() const {
    return Bar().value();
}

bool TransactionProgressDialog::RunTransaction(std::shared_ptr<ProgressTransaction> transaction) {
    // Set before Run so that the first completion can read the percent.
    running_ = transaction.get();
    cancelled_ = false;
    const Transaction& running = *transaction;
    client_->Run(std::move(transaction));
    const bool succeeded = RunUntilCompleted(*this, running);
    // Cleared so that a later Escape does nothing.
    running_ = nullptr;
    client_->Release();
    return succeeded;
}

// With nothing running, Escape does nothing and the dialog stays open.
void TransactionProgressDialog::reject() {
    // Cancel aborts the upload; the dialog closes when the aborted transaction's completion
    // arrives.
    if (running_ != nullptr) {
        cancelled_ = true;
        running_->RequestAbort();
    }
}

bool RetrieveMonitorId(GasMonitor& monitor, TransactionRetrievals& done) {
    // mem_fn makes create(monitor, client) call monitor.CreateGetIdTransaction(client).
    return RetrieveOnce(monitor, done.monitorId, TextIds().monitorId,
                        std::mem_fn(&GasMonitor::CreateGetIdTransaction));
}

bool RetrieveUaNumbers(GasMonitor& monitor, TransactionRetrievals& done) {
    // The default form passes the check transaction to the general overload.
    return RetrieveUaNumbers(monitor, done, std::mem_fn(&GasMonitor::CreateCheckTransaction));
}

bool RetrieveUaNumbers(GasMonitor& monitor, TransactionRetrievals& done, const RetrievalTransaction& create) {
    return RetrieveOnce(monitor, done.uaNumbers, TextIds().uaNumbers, create);
}

bool RetrieveFilterInfo(GasMonitor& monitor, TransactionRetrievals& done) {
    if (done.filterInfo) {
        return true;
    }
    // The identification comes first; if it fails, the filter read is skipped.
    if (!RetrieveMonitorId(monitor, done)) {
        return false;
    }
    TransactionProgressDialog dialog(monitor, false, MainWindow());
    dialog.SetCaption(LoadStringText(TextIds().uploadingCaption));
    dialog.SetText(LoadStringText(TextIds().filterInfo));
    done.filterInfo = dialog.RunTransaction(monitor.CreateFilterInfoTransaction(dialog.Client()));
    // Set only when this run failed through Cancel; a success or any other failure clears it.
    done.filterInfoCancelled = !done.filterInfo && dialog.Cancelled();
    return done.filterInfo;
}
