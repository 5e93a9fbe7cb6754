#pragma once

#include "TransactionDialogs.h"

#include <vector>

// The wait and progress dialogs of the filter-bank transfers: each run operation sets the
// dialog's text, runs one transfer until its completion and returns whether it finished without
// being aborted. A dialog object may run several transfers in a row.
class BankUploadWaitDialog : public TransactionWaitDialog {
public:
    BankUploadWaitDialog(GasMonitor& monitor, bool silent, QWidget* parent = nullptr)
        : TransactionWaitDialog(monitor, silent, parent) {}
    // The bank (filter 0-4, bank 0-4; filter 5 the water filter) read into the monitor model.
    bool UploadBank(int filter, int bank);
};

class BankDownloadWaitDialog : public TransactionWaitDialog {
public:
    BankDownloadWaitDialog(GasMonitor& monitor, bool silent, QWidget* parent = nullptr)
        : TransactionWaitDialog(monitor, silent, parent) {}
    // The kinds of the model's bank written to the monitor.
    bool DownloadBank(int filter, int bank, int flags);
};

class CalibrationDownloadWaitDialog : public TransactionWaitDialog {
public:
    // How the last download ended.
    enum class Outcome {
        Downloaded,  // the monitor confirmed every write
        NotSent,     // nothing of it reached the monitor
        Unconfirmed, // writes were sent, but the monitor did not confirm them
    };

    CalibrationDownloadWaitDialog(GasMonitor& monitor, bool silent, QWidget* parent = nullptr)
        : TransactionWaitDialog(monitor, silent, parent) {}
    // The kinds of the working calibration values copied into the model's bank and written to
    // the monitor. Unless the monitor confirmed them the model's bank is put back as it was.
    bool DownloadCalibrationValues(int filter, int bank, int flags);
    Outcome LastOutcome() const { return outcome_; }

private:
    Outcome outcome_ = Outcome::NotSent;
};

class FilterInfoDownloadDialog : public TransactionProgressDialog {
public:
    FilterInfoDownloadDialog(GasMonitor& monitor, bool silent, QWidget* parent = nullptr)
        : TransactionProgressDialog(monitor, silent, parent) {}
    // Every bank and the water filter's values of the model written to the monitor.
    bool DownloadFilterInfo();
};

// The calibration form of the UA-number retrieval ("Retrieving UA-numbers..."), once per program
// run: the UA numbers of filters A to E (with their optical filters looked up) and the monitor
// values 1, 4, 6 and 10.
bool RetrieveCalibrationUaNumbers(GasMonitor& monitor, TransactionRetrievals& done);

// One bank of a download of calibration values.
struct BankTransfer {
    int filter = 0; // 0-4, 5 for the water filter
    int bank = 0;   // 0-4; 0 for the water filter
    int flags = 0;

    friend bool operator==(const BankTransfer&, const BankTransfer&) = default;
};

// The banks of a download of calibration values by how they ended.
struct BankDownloadOutcome {
    std::vector<BankTransfer> downloaded;  // confirmed by the monitor
    std::vector<BankTransfer> failed;      // nothing of them reached the monitor
    std::vector<BankTransfer> unconfirmed; // sent, not confirmed: the monitor may hold either
    std::vector<BankTransfer> cancelled;   // not sent, the user cancelled before them
};

// Downloads the working calibration values into each bank in order, one transfer per bank: the
// others carry on after a failure, none after Cancel. The model's bank of every bank but the
// downloaded ones is as before.
BankDownloadOutcome DownloadCalibrationBanks(CalibrationDownloadWaitDialog& dialog,
                                             const std::vector<BankTransfer>& banks);
