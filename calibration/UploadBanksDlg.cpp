/*
 * Builds and runs the dialog that reads banks from the gas monitor and saves them as a new bank
 * set. OnInitDialog lists the installed filters, FillBankCombo follows the filter choice, and
 * UpdateDescription rebuilds the suggested description and the control enabling after every
 * choice. OnOK first closes the dialog, then uploads. All banks go through the connection's
 * filter-information upload, one bank through a BankUploadWaitDialog. On failure it rolls the
 * monitor model back. On success it saves the set, stores the current banks and builds the done
 * text.
 */
#include "UploadBanksDlg.h"

#include "BankRecordsets.h"
#include "BankTypeChoice.h"
#include "CalibrationMessages.h"
#include "CalibrationSequenceSettings.h"
#include "CurrentBanksStore.h"
#include "DataComboBox.h"
#include "DbTime.h"
#include "GasMonitor.h"
#include "Messages.h"
#include "MonitorLinks.h"
#include "StandardCommands.h"
#include "TransferDialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// OnOK shows this for every failed upload except an all-banks upload that the user cancelled.
constexpr const char* NothingSaved = "The banks could not be read from the gas monitor.\nNothing was saved.";
constexpr const char* UploadCancelled = "The upload of the banks was cancelled.\nNothing was saved.";

} // namespace

// clock_ supplies the date for the suggested description. The header's default reads std::time.
COUploadBanksDlg::COUploadBanksDlg(GasMonitor& monitor, MonitorFilterInfo& connection,
                                   const CalibrationSequenceSettings& settings, QWidget* parent, Clock clock)
    : SettingsDialog(184, QStringLiteral("Upload Banks from Gas Monitor"), parent), monitor_(monitor),
      connection_(connection), settings_(settings), clock_(std::move(clock)) {}

void COUploadBanksDlg::CreateControls() {
    const BankTypeChoice type = MakeBankTypeChoice(this, typeGroup_, QStringLiteral("&Single Bank:"));
    QGroupBox* typeBox = type.box;
    Bind(AllBanks, type.allBanks);
    Bind(SingleBank, type.singleBank);
    filterCombo_ = new CDataComboBox(typeBox);
    bankCombo_ = new CDataComboBox(typeBox);
    filterCombo_->setMinimumContentsLength(16);
    bankCombo_->setMinimumContentsLength(20);
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), typeBox);
    auto* bankLabel = new QLabel(QStringLiteral("&Bank:"), typeBox);
    filterLabel->setBuddy(filterCombo_);
    bankLabel->setBuddy(bankCombo_);
    Bind(FilterCombo, filterCombo_);
    Bind(BankCombo, bankCombo_);
    Bind(FilterLabel, filterLabel);
    Bind(BankLabel, bankLabel);
    auto* choice = new QFormLayout;
    choice->addRow(filterLabel, filterCombo_);
    choice->addRow(bankLabel, bankCombo_);
    type.layout->addLayout(choice);

    descriptionEdit_ = new QLineEdit(this);
    descriptionEdit_->setMinimumWidth(360);
    Bind(Description, descriptionEdit_);
    auto* descriptionLabel = new QLabel(QStringLiteral("&Description:"), this);
    descriptionLabel->setBuddy(descriptionEdit_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeBox);
    layout->addWidget(descriptionLabel);
    layout->addWidget(descriptionEdit_);
    AddButtons(*layout, Help);

    // Every change of choice rewrites the description, so any text the user typed is replaced.
    connect(type.allBanks, &QRadioButton::clicked, this, [this] { UpdateDescription(); });
    connect(type.singleBank, &QRadioButton::clicked, this, [this] { UpdateDescription(); });
    // A new filter refills the bank list before the description is built, because the description
    // reads the bank combo.
    connect(filterCombo_, &QComboBox::activated, this, [this] {
        FillBankCombo();
        UpdateDescription();
    });
    connect(bankCombo_, &QComboBox::activated, this, [this] { UpdateDescription(); });
}

void COUploadBanksDlg::DoDataExchange(DataExchange& dx) {
    ExchangeRadio(dx, typeGroup_, type_);
    ExchangeText(dx, descriptionEdit_, description_);
}

void COUploadBanksDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // Filters 0 to WaterFilterIndex inclusive are offered, but only installed ones. Each item's
    // data value is its filter index.
    for (int filter = 0; filter <= WaterFilterIndex; ++filter) {
        if (settings_.IsFilterInstalled(filter)) {
            const std::string text =
                std::string(1, FilterLetter(filter)) + ": " + settings_.GetUaNumberText(filter);
            filterCombo_->AddStringWithData(QString::fromStdString(text), filter);
        }
    }
    // Filter A when it is installed, else the first one listed.
    if (filterCombo_->SelectData(0) < 0 && filterCombo_->count() > 0) {
        filterCombo_->setCurrentIndex(0);
    }
    FillBankCombo();
    UpdateDescription();
}

void COUploadBanksDlg::FillBankCombo() {
    bankCombo_->clear();
    const int filter = filterCombo_->GetSelData();
    if (filter == WaterFilterIndex) {
        bankCombo_->AddStringWithData(QStringLiteral("1: (Water Vapour)"), 0);
        bankCombo_->setCurrentIndex(0);
        return;
    }
    // Banks are shown one-based: bank 0 appears as "1: <gas name>" while its data value stays 0.
    for (int bank = 0; bank < BanksPerFilter; ++bank) {
        bankCombo_->AddStringWithData(QStringLiteral("%1: %2").arg(bank + 1).arg(
                                          QString::fromStdString(settings_.GetBankGasName(filter, bank))),
                                      bank);
    }
    // The filter's active bank in the settings becomes the default choice.
    bankCombo_->SelectData(settings_.GetActiveBank(filter));
}

void COUploadBanksDlg::UpdateDescription() {
    // UpdateData(true) pulls the radio choice into type_ before type_ is tested below.
    UpdateData(true);
    // The description starts with the clock's local date as day, month and two-digit year,
    // followed by ": ".
    std::string text = FormatLocalTime(clock_(), "%d-%m-%y: ");
    const bool single = type_ == 1;
    if (single) {
        const int filter = filterCombo_->GetSelData();
        const int bank = bankCombo_->GetSelData();
        if (filter == WaterFilterIndex) {
            text += " W: WF0815, 1: Water Vapour";
        } else {
            text += " " + std::string(1, FilterLetter(filter)) + ": " + settings_.GetUaNumberText(filter) +
                    ", " + std::to_string(bank + 1) + ": " + settings_.GetBankGasName(filter, bank);
        }
    }
    descriptionEdit_->setText(QString::fromStdString(text));
    // For all banks, the filter and bank controls are disabled but keep their selections.
    Controls().EnableItems({FilterCombo, BankCombo, FilterLabel, BankLabel}, single);
}

void COUploadBanksDlg::OnOK() {
    if (!UpdateData(true)) {
        return;
    }
    // The dialog ends before the upload. The type and description were already pulled by
    // UpdateData, and the filter and bank are read from the combos afterwards.
    EndDialog(DialogResult::Ok);
    const int filter = filterCombo_->GetSelData();
    const int bank = bankCombo_->GetSelData();
    const std::string description = description_.toStdString();
    // A copy of the model's setup is taken before reading, so a failed read can be undone
    // completely.
    const MonitorSetup before = monitor_.GetSetup();
    bool uploaded = false;
    if (type_ == 0) {
        uploaded = connection_.RetrieveFilterInfo();
    } else {
        BankUploadWaitDialog upload(monitor_, false, parentWidget());
        uploaded = upload.UploadBank(filter, bank);
    }
    if (!uploaded) {
        // A read that broke off may have filled part of a bank: the model goes back to what it
        // held, and no set is made from it.
        monitor_.SetSetup(before);
        // Only the all-banks upload reports a Cancel with its own message.
        ShowMessageText(type_ == 0 && connection_.FilterInfoCancelled() ? UploadCancelled : NothingSaved);
        return;
    }
    CORecBankSet sets;
    sets.SetBankSetSetup(monitor_.GetSetup());
    if (type_ == 0) {
        // -1 for the filter and the bank marks a set that holds no single bank.
        sets.SaveUploadedBanks(BankSetUploaded, description, -1, -1, connection_);
    } else {
        sets.SaveUploadedBanks(BankSetOneBank, description, filter, bank, connection_);
    }
    // What was read from the monitor takes the place of a damaged stored row.
    StoreCurrentBanks(monitor_, [all = type_ == 0, filter, bank](int stored, int storedBank) {
        return all || (stored == filter && storedBank == bank);
    });
    // done_ is set only here, so it stays empty on every failure path.
    done_ = BankTransferDoneText(type_ == 0, filter, bank, QStringLiteral("uploaded from the gas monitor"));
}
