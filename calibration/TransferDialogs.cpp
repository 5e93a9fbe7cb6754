/*
 * Runs the monitor's bank transfers in wait and progress dialogs. Each operation sets the dialog's
 * text from a string resource and hands a newly created transaction to RunTransaction.
 * DownloadCalibrationValues also records how its transfer ended. DownloadCalibrationBanks drives
 * that dialog bank by bank and sorts each bank by the recorded outcome.
 */
#include "TransferDialogs.h"

#include "CalibrationTransactions.h"
#include "TextTable.h"

namespace {

constexpr int UploadingTextId = 161;
constexpr int DownloadingTextId = 171;
constexpr int FilterInfoDownloadTextId = 212;
constexpr int CalibrationValuesDownloadTextId = 218;

} // namespace

bool BankUploadWaitDialog::UploadBank(int filter, int bank) {
    SetText(LoadStringText(UploadingTextId));
    return RunTransaction(CreateBankUploadTransaction(Client().Monitor(), Client(), filter, bank));
}

bool BankDownloadWaitDialog::DownloadBank(int filter, int bank, int flags) {
    SetText(LoadStringText(DownloadingTextId));
    return RunTransaction(CreateBankDownloadTransaction(Client().Monitor(), Client(), filter, bank, flags));
}

bool CalibrationDownloadWaitDialog::DownloadCalibrationValues(int filter, int bank, int flags) {
    SetText(LoadStringText(CalibrationValuesDownloadTextId));
    const auto transaction =
        CreateCalibrationDownloadTransaction(Client().Monitor(), Client(), filter, bank, flags);
    // When the run did not succeed, the outcome depends on the transaction. If it is still on the
    // worker, its writes cannot be ruled out. If it has completed, whether any write was sent
    // decides between Unconfirmed and NotSent.
    const bool succeeded = RunTransaction(transaction);
    if (succeeded) {
        outcome_ = Outcome::Downloaded;
    } else if (!transaction->IsCompleted()) {
        outcome_ = Outcome::Unconfirmed; // still under way on the worker
    } else {
        outcome_ = transaction->WriteSent() ? Outcome::Unconfirmed : Outcome::NotSent;
        // Once completed, the transaction sends nothing more, and a write that a Cancel left
        // running on the worker took its values when the list was built.
        transaction->RestoreBank();
    }
    return succeeded;
}

bool FilterInfoDownloadDialog::DownloadFilterInfo() {
    SetCaption(LoadStringText(DownloadingTextId));
    SetText(LoadStringText(FilterInfoDownloadTextId));
    return RunTransaction(CreateFilterInfoDownloadTransaction(Client().Monitor(), Client()));
}

BankDownloadOutcome DownloadCalibrationBanks(CalibrationDownloadWaitDialog& dialog,
                                             const std::vector<BankTransfer>& banks) {
    using Outcome = CalibrationDownloadWaitDialog::Outcome;
    BankDownloadOutcome outcome;
    for (const BankTransfer& transfer : banks) {
        // After a Cancel, every remaining bank goes to cancelled and no transfer is started for
        // it.
        if (dialog.Cancelled()) {
            outcome.cancelled.push_back(transfer);
            continue;
        }
        dialog.DownloadCalibrationValues(transfer.filter, transfer.bank, transfer.flags);
        switch (dialog.LastOutcome()) {
        case Outcome::Downloaded:
            outcome.downloaded.push_back(transfer);
            break;
        case Outcome::Unconfirmed:
            outcome.unconfirmed.push_back(transfer);
            break;
        case Outcome::NotSent:
            (dialog.Cancelled() ? outcome.cancelled : outcome.failed).push_back(transfer);
            break;
        }
    }
    return outcome;
}

bool RetrieveCalibrationUaNumbers(GasMonitor& monitor, TransactionRetrievals& done) {
    return RetrieveUaNumbers(monitor, done, CreateCalibrationUaTransaction);
}
