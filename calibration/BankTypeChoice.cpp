#include "BankTypeChoice.h"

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
