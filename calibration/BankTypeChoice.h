#pragma once

#include <QString>

class QGroupBox;
class QRadioButton;
class QVBoxLayout;
class QWidget;
class RadioGroup;

// The "Type" group of the bank dialogs: "All Banks" and the single-bank choice (positions 0 and 1
// of the radio group), with room below them for the single bank's details.
struct BankTypeChoice {
    QGroupBox* box = nullptr;
    QVBoxLayout* layout = nullptr;
    QRadioButton* allBanks = nullptr;
    QRadioButton* singleBank = nullptr;
};

BankTypeChoice MakeBankTypeChoice(QWidget* parent, RadioGroup& group, const QString& singleBankText);

// What a bank dialog tells in the status bar when its transfer has finished: "All banks" or the
// single bank ("Filter B, bank 2", "Filter W"), then what was done ("uploaded from the gas
// monitor").
QString BankTransferDoneText(bool allBanks, int filter, int bank, const QString& done);
