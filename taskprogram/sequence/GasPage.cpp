/*
 * Edits which filters are measured, the bank used for each gas filter and the sample integration
 * time, against a second settings object that supplies installed filters, locks and gas names.
 * CreateControls builds one row per filter (check box, fixed name or gas combo, and SIT combo),
 * and SitCombos adds the mode combo and reload button. OnInitDialog records the starting banks,
 * locks the groups when needed and fills the combos. DoDataExchange copies settings into the
 * controls on loading; on saving it reads and checks the controls first and hands the writes to
 * dx.Store. ReloadFilterInfo reads the monitor again and refills the combos.
 */
#include "GasPage.h"

#include "BankRecordsets.h"
#include "DataComboBox.h"
#include "MessageBoxSink.h"
#include "Messages.h"
#include "MonitorConnection.h"
#include "SequenceSettings.h"
#include "SequenceSheetState.h"
#include "SitCombos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int GasLabel = 1121;
constexpr int SelectAnItem = 139;
// There is one letter per filter; the last one, W, is the water-vapour filter, which is not a gas
// filter.
constexpr const char* FilterLetters[] = {"&A:", "&B:", "&C:", "&D:", "&E:", "&W:"};

} // namespace

CGasPage::CGasPage(SequenceSettings& settings, const SequenceSettings& gases, bool readOnly)
    : PropertyPage(143, QStringLiteral("Gas")), settings_(settings), gases_(gases), readOnly_(readOnly) {}

void CGasPage::CreateControls() {
    auto* gasBox = new QGroupBox(QStringLiteral("Gas Setup"), this);
    auto* grid = new QGridLayout(gasBox);
    auto* gasLabel = new QLabel(QStringLiteral("Select gas:"), gasBox);
    auto* sitLabel = new QLabel(QStringLiteral("Select S.I.T:"), gasBox);
    grid->addWidget(gasLabel, 0, 1);
    grid->addWidget(sitLabel, 0, 2);
    Bind(GasLabel, gasLabel);
    Bind(SitLabel, sitLabel);
    for (int filter = 0; filter < Filters; ++filter) {
        checks_[filter] = new QCheckBox(QString::fromUtf8(FilterLetters[filter]), gasBox);
        // The "Gasname n" text for a gas filter is a placeholder that FillGasCombos overwrites;
        // the W label keeps its text because FillGasCombos only loops over gas filters.
        names_[filter] = new QLabel(filter < GasFilters ? QStringLiteral("Gasname %1").arg(filter + 1)
                                                        : QStringLiteral("W: Water Vapour"),
                                    gasBox);
        sitCombos_[filter] = SitCombos::MakeSitCombo(gasBox);
        grid->addWidget(checks_[filter], filter + 1, 0);
        grid->addWidget(names_[filter], filter + 1, 1);
        grid->addWidget(sitCombos_[filter], filter + 1, 2);
        Bind(CheckIds[filter], checks_[filter]);
        Bind(NameIds[filter], names_[filter]);
        Bind(SitComboIds[filter], sitCombos_[filter]);
        // Only the five gas filters get a bank combo, so gasCombos_ has no entry for the water
        // filter.
        if (filter < GasFilters) {
            // The combo lies on the place of the gas name; one of the two is shown.
            gasCombos_[filter] = new CDataComboBox(gasBox);
            gasCombos_[filter]->setMinimumWidth(140);
            grid->addWidget(gasCombos_[filter], filter + 1, 1);
            Bind(GasComboIds[filter], gasCombos_[filter]);
        }
    }

    // The slack goes to the right of the rows, so a filter's gas stays beside its check box.
    grid->setColumnStretch(3, 1);

    const SitCombos::GasPageParts parts = SitCombos::LayOutGasPage(
        *this, BindingMap(), gasBox, QStringLiteral("Sample Integration Time (S.I.T.)"));
    mode_ = parts.mode;
    // activated fires only on a user choice, so loading a mode with setCurrentIndex does not reach
    // this slot; DoDataExchange therefore calls UpdateSitControls itself.
    connect(mode_, &QComboBox::activated, this, [this] { UpdateSitControls(); });
    connect(parts.reload, &QPushButton::clicked, this, [this] { ReloadFilterInfo(); });
}

void CGasPage::OnInitDialog() {
    for (int filter = 0; filter < GasFilters; ++filter) {
        initialBanks_[filter] = settings_.GetActiveBank(filter);
    }
    // A read-only page, or a monitor that is not idle, disables the gas and SIT groups and the
    // reload button together.
    if (readOnly_ || MonitorConnectionState() != MonitorConnection::Idle) {
        Controls().EnableItems({GasGroup, SitGroup, ReloadButton}, false);
    }
    FillGasCombos();
    PropertyPage::OnInitDialog();
    UpdateSitControls();
}

void CGasPage::FillGasCombos() {
    // The selections are kept by bank: a bank that is no longer offered leaves its combo empty.
    std::array<int, GasFilters> selectedBanks{};
    // A combo with no current entry records -1, which later falls back to the bank the settings
    // hold.
    for (int filter = 0; filter < GasFilters; ++filter) {
        selectedBanks[filter] =
            gasCombos_[filter]->currentIndex() < 0 ? -1 : gasCombos_[filter]->GetSelData();
        gasCombos_[filter]->clear();
    }
    for (int filter = 0; filter < GasFilters; ++filter) {
        const bool installed = gases_.IsFilterInstalled(filter);
        sitCombos_[filter]->setEnabled(installed);
        checks_[filter]->setVisible(installed);
        // A filter that is not installed counts as fixed, so it shows neither a combo nor a name;
        // an installed, locked filter shows only its name.
        const bool fixed = !installed || gases_.IsFilterLocked(filter);
        gasCombos_[filter]->setVisible(!fixed);
        names_[filter]->setVisible(installed && fixed);
        names_[filter]->setText(QString::fromStdString(gases_.GetFilterGasName(filter)));
        // Only used banks are listed, each carrying its bank number as data, so a combo's index
        // need not equal the bank number: with banks 0 and 2 used, index 1 holds bank 2.
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            if (gases_.IsBankUsed(filter, bank)) {
                gasCombos_[filter]->AddStringWithData(
                    QString::fromStdString(gases_.GetBankGasName(filter, bank)), bank);
            }
        }
        // A combo that had nothing to offer before (no filter information yet) shows the bank
        // the settings measure with.
        gasCombos_[filter]->SelectData(selectedBanks[filter] >= 0 ? selectedBanks[filter]
                                                                  : settings_.GetActiveBank(filter));
    }
}

void CGasPage::UpdateSitControls() {
    // Every call marks the page modified, including the one at the end of OnInitDialog.
    SetModified(true);
    const bool advanced = SitCombos::IsAdvanced(*mode_);
    Item(SitLabel)->setVisible(advanced);
    for (int filter = 0; filter < Filters; ++filter) {
        // The water filter's SIT combo follows the same rule, using index 5 for its installed
        // check.
        sitCombos_[filter]->setVisible(advanced && gases_.IsFilterInstalled(filter));
    }
}

void CGasPage::DoDataExchange(DataExchange& dx) {
    // On a read-only page, saving neither checks nor stores anything, while loading still fills
    // the controls.
    if (readOnly_ && dx.IsSaving()) {
        return;
    }
    SequenceSettings& settings = settings_;
    if (dx.IsLoading()) {
        for (int filter = 0; filter < Filters; ++filter) {
            checks_[filter]->setChecked(settings.IsFilterActive(filter));
            sitCombos_[filter]->setCurrentIndex(settings.GetMeasTimeIndex(filter));
        }
        mode_->setCurrentIndex(settings.GetMeasTimeMode());
        for (int filter = 0; filter < GasFilters; ++filter) {
            // A filter that is not installed leaves its combo untouched.
            if (gases_.IsFilterInstalled(filter)) {
                gasCombos_[filter]->SelectData(settings.GetActiveBank(filter));
            }
        }
        UpdateSitControls();
        return;
    }
    std::array<bool, Filters> active{};
    std::array<int, Filters> sit{};
    std::array<int, GasFilters> banks{};
    for (int filter = 0; filter < Filters; ++filter) {
        active[filter] = checks_[filter]->isChecked();
        sit[filter] = sitCombos_[filter]->currentIndex();
    }
    for (int filter = 0; filter < GasFilters; ++filter) {
        // A filter whose gas is fixed, or whose combo has no choice, keeps its bank.
        const bool installed = gases_.IsFilterInstalled(filter);
        const bool chosen =
            installed && !gases_.IsFilterLocked(filter) && gasCombos_[filter]->currentIndex() >= 0;
        // For example, a locked filter keeps the settings' bank, and if that bank is -1 while the
        // filter is ticked, the check below fails.
        banks[filter] = chosen ? gasCombos_[filter]->GetSelData() : settings.GetActiveBank(filter);
        if (installed && active[filter] && (banks[filter] < 0 || banks[filter] >= BanksPerFilter)) {
            // A measured gas filter needs a bank to take its gas from.
            MessageBoxById(SelectAnItem);
            // The focus goes to the combo only when it is shown; for a locked filter, whose combo
            // is hidden, it goes to the check box.
            dx.Fail(gasCombos_[filter]->isVisible() ? static_cast<QWidget*>(gasCombos_[filter])
                                                    : static_cast<QWidget*>(checks_[filter]));
        }
    }
    // The arrays and the mode index are captured by value, so the stored lambda does not read the
    // controls when it runs.
    dx.Store([&settings, active, sit, banks, mode = mode_->currentIndex()] {
        for (int filter = 0; filter < Filters; ++filter) {
            settings.SetFilterActive(filter, active[filter]);
            settings.SetMeasTimeIndex(filter, sit[filter]);
        }
        settings.SetMeasTimeMode(mode);
        for (int filter = 0; filter < GasFilters; ++filter) {
            settings.SetActiveBank(filter, banks[filter]);
        }
    });
}

void CGasPage::ReloadFilterInfo() {
    MonitorConnection* connection = GetMonitorConnection();
    if (connection == nullptr) {
        return;
    }
    // A read that fails says so itself (a Cancel is the user's own).
    bool stored = false;
    // The bank set is stored only after a successful read; the description includes the monitor's
    // serial number, and only a successful store leads to the message at the end.
    if (connection->RetrieveFilterInfo()) {
        const std::string serial = connection->GetSetup().serialNumber.Str();
        CORecBankSet bankSets;
        bankSets.SetBankSetSetup(connection->GetSetup());
        stored = bankSets.SaveUploadedBanks(BankSetCurrent, "Current banks (Serial: " + serial + ")", 0, 0,
                                            *connection);
    }
    // The monitor's working values are those of the banks the sequence measures with.
    GasMonitorModel& monitor = connection->GetMonitor();
    CalibrationValues& working = monitor.GetCalibrationValues();
    // This runs even when the read failed, taking the active banks from gases_ rather than the
    // edited settings and skipping any bank outside 0 to BanksPerFilter-1.
    for (int filter = 0; filter < GasFilters; ++filter) {
        const int bank = gases_.GetActiveBank(filter);
        if (bank >= 0 && bank < BanksPerFilter) {
            working.banks[static_cast<std::size_t>(filter)] = monitor.Bank(filter, bank);
        }
    }
    working.water = monitor.Water().calibration;
    // The refill keeps each combo's selection by bank number, as FillGasCombos describes.
    FillGasCombos();
    UpdateSitControls();
    if (stored) {
        ShowMessageText("The filter information was read from the gas monitor and stored.",
                        MessageButtons::Ok, MessageIcon::Information);
    }
}
