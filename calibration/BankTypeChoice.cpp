/*
 * Builds the Type group used by the bank dialogs and the status text shown after a bank transfer.
 * All Banks is added to the radio group before the single-bank button, which gives them positions
 * 0 and 1.
 */
#include "BankTypeChoice.h"

#include "CalibrationMessages.h"
#include "FilterBank.h"
#include "RadioGroup.h"

#include <QGroupBox>
#include <QVBoxLayout>

BankTypeChoice MakeBankTypeChoice(QWidget* parent, RadioGroup& group, const QString& singleBankText) {
    BankTypeChoice choice;
    choice.box = new QGroupBox(QStringLiteral("Type"), parent);
    choice.allBanks = new QRadioButton(QStringLiteral("&All Banks"), choice.box);
    choice.singleBank = new QRadioButton(singleBankText, choice.box);
    group.Add(choice.allBanks);
    group.Add(choice.singleBank);
    choice.layout = new QVBoxLayout(choice.box);
    choice.layout->addWidget(choice.allBanks);
    choice.layout->addWidget(choice.singleBank);
    return choice;
}

QString BankTransferDoneText(bool allBanks, int filter, int bank, const QString& done) {
    if (allBanks) {
        return QStringLiteral("All banks ") + done;
    }
    const QString letter(QChar::fromLatin1(FilterLetter(filter)));
    // The water filter's text names no bank.
    if (filter == WaterFilterIndex) {
        return QStringLiteral("Filter %1 ").arg(letter) + done;
    }
    // bank counts from 0 and prints from 1, so bank 1 reads "bank 2".
    return QStringLiteral("Filter %1, bank %2 ").arg(letter).arg(bank + 1) + done;
}
