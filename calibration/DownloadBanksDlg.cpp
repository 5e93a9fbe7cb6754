/*
 * Lists the saved bank sets of this monitor's serial number, either all-banks sets or single-bank
 * sets, and on OK downloads the chosen one into the gas monitor. The download methods open or load
 * the set in sets_. CompareFilterConfiguration then fills monitorUaNumbers_, changed_ and
 * allUnchanged_, and BlankChangedFilters reads them, so the comparison has to run first. The model
 * is overwritten before the transfer and its earlier setup is kept. That setup is put back when
 * the transfer fails. On success the current banks are stored and done_ records what was sent.
 */
#include "DownloadBanksDlg.h"

#include "ActiveBankValues.h"
#include "BankTypeChoice.h"
#include "CalibrationCommandBuilder.h"
#include "CalibrationSequenceSettings.h"
#include "CurrentBanksStore.h"
#include "GasMonitor.h"
#include "Messages.h"
#include "StandardCommands.h"
#include "StoredBankCheck.h"
#include "TaskViews.h"
#include "TransferDialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <optional>
#include <string>

namespace {

constexpr int PleaseSelectAnItemId = 139;
constexpr int BlankChangedValuesQuestionId = 224;
constexpr int FilterChangedId = 225;
constexpr int NothingToDownloadId = 229;
constexpr const char* SetUnreadable = "Unable to read the stored banks.\nNothing was downloaded.";
constexpr const char* SingleBankRefused = "Unable to download single bank";
constexpr const char* AllBanksRefused = "Unable to download all banks";
constexpr const char* DownloadedText = "downloaded to the gas monitor";
constexpr const char* DownloadCancelled =
    "The download of the banks was cancelled; some banks may have reached the "
    "gas monitor.\nThe stored current banks were left as they were.";
constexpr const char* NotAllDownloaded =
    "The banks did not all reach the gas monitor.\nThe stored current banks were left as they were.";

// A bank with nothing calibrated.
FilterBank BlankBank() {
    FilterBank bank;
    // Every other field keeps the value a default-constructed FilterBank has.
    bank.gasName.Assign("_");
    bank.molecularWeight = 1.0f;
    return bank;
}

// The kinds of a stored bank written over the bank.
void CopyKinds(const FilterBank& stored, FilterBank& bank, bool zeroPoint, bool humidity, bool gasSpan) {
    // Each ticked kind copies its factor together with its own date. Gas span also copies the gas,
    // the concentrations and the cross factors with their date. That is why a span download sends
    // both Span and Cross.
    if (zeroPoint) {
        bank.offsetFactor = stored.offsetFactor;
        bank.zeroDate = stored.zeroDate;
    }
    if (humidity) {
        bank.humidityFactor = stored.humidityFactor;
        bank.humidityDate = stored.humidityDate;
    }
    if (gasSpan) {
        bank.twoPointSpan = stored.twoPointSpan;
        bank.spanFactor1 = stored.spanFactor1;
        bank.spanFactor2 = stored.spanFactor2;
        bank.concentrationLow = stored.concentrationLow;
        bank.concentrationHigh = stored.concentrationHigh;
        bank.gasName = stored.gasName;
        bank.molecularWeight = stored.molecularWeight;
        bank.spanDate = stored.spanDate;
        bank.crossFactors = stored.crossFactors;
        bank.crossDate = stored.crossDate;
    }
}

} // namespace

// The monitor and the settings are held by reference, so both must outlive the dialog.
CODownloadBanksDlg::CODownloadBanksDlg(GasMonitor& monitor, const CalibrationSequenceSettings& settings,
                                       QWidget* parent)
    : SettingsDialog(185, QStringLiteral("Download Banks to Gas Monitor"), parent), monitor_(monitor),
      settings_(settings) {}

void CODownloadBanksDlg::CreateControls() {
    // The kind boxes sit in the type group box, indented 24 pixels under the radio buttons.
    const BankTypeChoice type = MakeBankTypeChoice(this, typeGroup_, QStringLiteral("&Single Bank"));
    QGroupBox* typeBox = type.box;
    Bind(AllBanks, type.allBanks);
    Bind(SingleBank, type.singleBank);
    zeroPointCheck_ = new QCheckBox(QStringLiteral("&Zero Point"), typeBox);
    humidityCheck_ = new QCheckBox(QStringLiteral("H&umidity"), typeBox);
    gasSpanCheck_ = new QCheckBox(QStringLiteral("&Gas Span"), typeBox);
    Bind(ZeroPoint, zeroPointCheck_);
    Bind(Humidity, humidityCheck_);
    Bind(GasSpan, gasSpanCheck_);
    auto* kinds = new QVBoxLayout;
    kinds->setContentsMargins(24, 0, 0, 0);
    kinds->addWidget(zeroPointCheck_);
    kinds->addWidget(humidityCheck_);
    kinds->addWidget(gasSpanCheck_);
    type.layout->addLayout(kinds);

    list_ = new QListWidget(this);
    list_->setMinimumSize(380, 160);
    Bind(SetList, list_);
    auto* listLabel = new QLabel(QStringLiteral("S&elect:"), this);
    listLabel->setBuddy(list_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeBox);
    layout->addWidget(listLabel);
    layout->addWidget(list_);
    AddButtons(*layout, Help);

    // Either radio click lists the sets again. A double-click on a set acts as OK.
    connect(type.allBanks, &QRadioButton::clicked, this, [this] { OnTypeChanged(); });
    connect(type.singleBank, &QRadioButton::clicked, this, [this] { OnTypeChanged(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

void CODownloadBanksDlg::DoDataExchange(DataExchange& dx) {
    // type_ follows the order of the radio buttons: 0 is all banks, 1 is a single bank.
    ExchangeRadio(dx, typeGroup_, type_);
    ExchangeCheck(dx, zeroPointCheck_, zeroPoint_);
    ExchangeCheck(dx, humidityCheck_, humidity_);
    ExchangeCheck(dx, gasSpanCheck_, gasSpan_);
}

void CODownloadBanksDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // Fills the list and sets the kind boxes for the type that is checked after base
    // initialization.
    OnTypeChanged();
}

void CODownloadBanksDlg::OnTypeChanged() {
    // Only sets saved under the monitor's current serial number are listed.
    const bool single = typeGroup_.Checked() == 1;
    sets_.ListBankSets(single ? BankSetOneBank : BankSetUploaded, monitor_.Setup().serialNumber.Str(),
                       *list_);
    // The kinds only matter for a single bank, so they are disabled for all banks.
    Controls().EnableItems({ZeroPoint, Humidity, GasSpan}, single);
}

bool CODownloadBanksDlg::CompareFilterConfiguration() {
    // The result is reset on each call. For example, if only filter 2's UA number differs from the
    // set's, changed_[2] becomes true and the question is asked. No returns false, and the caller
    // downloads nothing.
    allUnchanged_ = true;
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        const auto f = static_cast<std::size_t>(filter);
        monitorUaNumbers_[f] = monitor_.Channel(filter).uaNumber.Str();
        changed_[f] = monitorUaNumbers_[f] != sets_.GetSetUaNumber(filter);
        allUnchanged_ = allUnchanged_ && !changed_[f];
    }
    return allUnchanged_ ||
           ShowMessage(BlankChangedValuesQuestionId, MessageButtons::YesNo) == MessageAnswer::Yes;
}

void CODownloadBanksDlg::BlankChangedFilters(int filter) {
    // When no filter changed there is nothing to restore or blank.
    if (allUnchanged_) {
        return;
    }
    // The model may now hold the set's UA numbers. The monitor's own numbers are written back
    // first, cut to the field's capacity.
    MonitorSetup setup = monitor_.GetSetup();
    for (std::size_t f = 0; f < setup.channels.size(); ++f) {
        setup.channels[f].uaNumber.Assign(
            std::string_view(monitorUaNumbers_[f]).substr(0, decltype(FilterChannel::uaNumber)::Capacity));
    }
    for (std::size_t f = 0; f < setup.channels.size(); ++f) {
        const bool blankWholeFilter = filter == -1 && changed_[f];
        // With changed_ {F,T,F,F,F} and filter -1, every bank of filter 1 is blanked, and filters
        // 0, 2, 3 and 4 lose cross factor 1. With filter 3, only filter 3's banks lose the cross
        // factors of changed filters. The changed filters themselves are left untouched.
        const bool blankCrossFactors = filter == -1 ? !changed_[f] : static_cast<int>(f) == filter;
        for (FilterBank& bank : setup.channels[f].banks) {
            if (blankWholeFilter) {
                bank = BlankBank();
            } else if (blankCrossFactors) {
                for (std::size_t other = 0; other < changed_.size(); ++other) {
                    if (changed_[other]) {
                        bank.crossFactors[other] = NoValue;
                    }
                }
            }
        }
    }
    monitor_.SetSetup(setup);
}

void CODownloadBanksDlg::OnOK() {
    // The item the user is on: reaching the list by keyboard makes an item current without
    // highlighting it.
    const QListWidgetItem* item = list_->currentItem();
    if (item == nullptr) {
        ShowMessage(PleaseSelectAnItemId);
        return;
    }
    // When the controls cannot be read, the dialog stays open and nothing is downloaded.
    if (!UpdateData(true)) {
        return;
    }
    EndDialog(DialogResult::Ok);
    // The set id is taken from the item's UserRole data, which is stored when the list is filled.
    const std::int32_t setId = item->data(Qt::UserRole).toInt();
    if (type_ == 0) {
        DownloadAllBanks(setId);
    } else {
        DownloadSingleBank(setId, zeroPoint_, humidity_, gasSpan_);
    }
}

void CODownloadBanksDlg::DownloadAllBanks(std::int32_t setId) {
    // sets_ starts from the model's setup, and after LoadBankSet its BankSetSetup is what goes to
    // the model.
    sets_.SetBankSetSetup(monitor_.GetSetup());
    if (!sets_.LoadBankSet(setId)) {
        ShowMessageText(SetUnreadable);
        return;
    }
    // A damaged row refuses the whole set before the model is touched.
    if (const std::optional<DamagedBank> damaged = StoredBankCheck::CheckAllBanksSet(setId)) {
        ShowMessageText(DamagedBanksText(AllBanksRefused, {*damaged}));
        return;
    }
    if (!CompareFilterConfiguration()) {
        return;
    }
    // Kept so a failed transfer can put the model back.
    const MonitorSetup before = monitor_.GetSetup();
    monitor_.SetSetup(sets_.BankSetSetup());
    // This must follow SetSetup: the model now holds the set's values, and the monitor's UA
    // numbers are restored into that.
    BlankChangedFilters(-1);
    FilterInfoDownloadDialog download(monitor_, false, parentWidget());
    // On success the active bank values are reloaded from the model before the current set is
    // stored.
    if (download.DownloadFilterInfo()) {
        LoadActiveBankValues(monitor_, settings_);
        StoreCurrentBanks(monitor_);
        done_ = BankTransferDoneText(true, -1, -1, DownloadedText);
    } else {
        // Which banks arrived is not known: the model and the current set keep what they held.
        monitor_.SetSetup(before);
        ShowMessageText(download.Cancelled() ? DownloadCancelled : NotAllDownloaded);
    }
    // The views are refreshed whether or not the transfer went through.
    UpdateTaskViews(HintEventsChanged);
}

void CODownloadBanksDlg::DownloadSingleBank(std::int32_t setId, int zeroPoint, int humidity, int gasSpan) {
    if (const std::optional<DamagedBank> damaged = StoredBankCheck::CheckOneBankSet(setId)) {
        ShowMessageText(DamagedBanksText(SingleBankRefused, {*damaged}));
        return;
    }
    CORecBank banks;
    int filter = 0;
    int bank = 0;
    FilterBank stored;
    // Fills filter, bank and the stored values. On failure only the views are refreshed.
    if (!banks.LoadBankOfSet(setId, filter, bank, stored)) {
        UpdateTaskViews(HintEventsChanged);
        return;
    }
    // Opening the set makes GetSetUaNumber answer for this set.
    sets_.OpenBankSet(setId);
    const bool water = filter == WaterFilterIndex;
    if (!water) {
        // A changed filter under the bank itself refuses outright. Changes in other filters go to
        // the question instead.
        if (sets_.GetSetUaNumber(filter) != monitor_.Channel(filter).uaNumber.Str()) {
            ShowMessage(FilterChangedId);
            return;
        }
        if (!CompareFilterConfiguration()) {
            return;
        }
    }
    // Example: the water filter with only Humidity ticked downloads nothing, because water takes
    // no humidity value.
    if (zeroPoint == 0 && gasSpan == 0 && (water || humidity == 0)) {
        ShowMessage(NothingToDownloadId);
        return;
    }
    const MonitorSetup before = monitor_.GetSetup();
    MonitorSetup setup = before;
    if (water) {
        // The kinds ticked only, each factor with its own date.
        WaterCalibration& calibration = setup.water.calibration;
        if (zeroPoint != 0) {
            calibration.offsetFactor = stored.offsetFactor;
            calibration.zeroDate = stored.zeroDate;
        }
        if (gasSpan != 0) {
            // The water filter keeps one span factor, taken from the stored bank's first.
            calibration.spanFactor = stored.spanFactor1;
            calibration.spanDate = stored.spanDate;
        }
    } else {
        CopyKinds(stored,
                  setup.channels[static_cast<std::size_t>(filter)].banks[static_cast<std::size_t>(bank)],
                  zeroPoint != 0, humidity != 0, gasSpan != 0);
    }
    monitor_.SetSetup(setup);
    // Only cross factors are blanked here, in the downloaded bank's filter.
    BlankChangedFilters(filter);
    // For example, Zero Point and Gas Span ticked give ZeroPoint|Span|Cross.
    const int flags = (zeroPoint != 0 ? TransferKind::ZeroPoint : 0) |
                      (humidity != 0 ? TransferKind::Humidity : 0) |
                      (gasSpan != 0 ? TransferKind::Span | TransferKind::Cross : 0);
    BankDownloadWaitDialog download(monitor_, false, parentWidget());
    if (!download.DownloadBank(filter, bank, flags)) {
        // The bank may have arrived in part: the model and the current set keep what they held.
        monitor_.SetSetup(before);
        ShowMessageText(NotAllDownloaded);
        UpdateTaskViews(HintEventsChanged);
        return;
    }
    // Runs only after the transfer succeeded, so the stored set follows what the monitor took.
    StoreCurrentBanks(monitor_);
    // When the active bank of a gas filter is replaced, the working values take the new bank so
    // they match the monitor.
    if (!water && bank == settings_.GetActiveBank(filter)) {
        monitor_.GetCalibrationValues().banks[static_cast<std::size_t>(filter)] = monitor_.Bank(filter, bank);
    }
    // This text is what DoneText gives the caller for the status bar.
    done_ = BankTransferDoneText(false, filter, bank, DownloadedText);
    UpdateTaskViews(HintEventsChanged);
}
