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
    const bool succeeded = RunTransaction(transaction);
    if (!succeeded && transaction->IsCompleted()) {
        // The worker is done with the model once the transaction has completed.
        transaction->RestoreBank();
    }
    return succeeded;
}

bool FilterInfoDownloadDialog::DownloadFilterInfo() {
    SetCaption(LoadStringText(DownloadingTextId));
    SetText(LoadStringText(FilterInfoDownloadTextId));
    return RunTransaction(CreateFilterInfoDownloadTransaction(Client().Monitor(), Client()));
}

std::vector<BankTransfer> DownloadCalibrationBanks(CalibrationDownloadWaitDialog& dialog,
                                                   const std::vector<BankTransfer>& banks) {
    std::vector<BankTransfer> failed;
    for (const BankTransfer& transfer : banks) {
        if (!dialog.DownloadCalibrationValues(transfer.filter, transfer.bank, transfer.flags)) {
            failed.push_back(transfer);
        }
    }
    return failed;
}

bool RetrieveCalibrationUaNumbers(GasMonitor& monitor, TransactionRetrievals& done) {
    return RetrieveUaNumbers(monitor, done, CreateCalibrationUaTransaction);
}
