/*
 * Builds and runs the calibration sheet's gas page: one row per gas filter with bank combo, bank
 * label and molecular-weight edit, a fixed water-vapour row, and the S.I.T. combos. The page keeps
 * its own selected banks and a cache of every bank's molecular weight from the monitor model,
 * while a filter's working bank shows the working values instead. DoDataExchange validates on
 * saving and defers all writes to one store step. That step also reloads a filter's working values
 * from the model when its bank changed. ReloadFilterInfo refreshes the model, the cache and the
 * working values together.
 */
#include "CalibrationGasPage.h"

#include "ActiveBankValues.h"
#include "CalibrationSequenceSettings.h"
#include "CurrentBanksStore.h"
#include "DataComboBox.h"
#include "GasMonitorModel.h"
#include "Messages.h"
#include "MolecularWeightInput.h"
#include "MonitorLinks.h"
#include "SitCombos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int GasNameTooLong = 202;
constexpr int ReplaceCalculatedValues = 0; // a literal question

// Whether the working values hold a factor that the bank they were loaded from does not.
bool DiffersInFactors(const FilterBank& working, const FilterBank& stored) {
    // Span factor 2 counts only for a two-point span, so a single-point bank that differs only
    // there is not flagged; any difference in the cross-factor array is.
    return working.offsetFactor != stored.offsetFactor || working.humidityFactor != stored.humidityFactor ||
           working.spanFactor1 != stored.spanFactor1 ||
           (working.twoPointSpan != 0 && working.spanFactor2 != stored.spanFactor2) ||
           working.crossFactors != stored.crossFactors;
}

} // namespace

COGasPage::COGasPage(CalibrationSequenceSettings& settings, CalibrationValues& values,
                     const CalibrationSheetLinks& links, bool readOnly)
    : PropertyPage(143, QStringLiteral("Gas")), settings_(settings), values_(values), links_(links),
      readOnly_(readOnly) {}

void COGasPage::CreateControls() {
    auto* gasBox = new QGroupBox(QStringLiteral("Filter Setup for Calibration Values"), this);
    auto* grid = new QGridLayout(gasBox);
    auto* molWeightLabel = new QLabel(QStringLiteral("Mol Wgt:"), gasBox);
    auto* sitLabel = new QLabel(QStringLiteral("Select S.I.T:"), gasBox);
    grid->addWidget(molWeightLabel, 0, 4);
    grid->addWidget(sitLabel, 0, 5);
    Bind(MolWeightLabel, molWeightLabel);
    Bind(SitLabel, sitLabel);
    // Row 0 holds the column headings; filter n goes on row n + 1, and the water filter (index 5)
    // gets the letter 'A' + 22, which is W.
    for (int filter = 0; filter < Filters; ++filter) {
        const int row = filter + 1;
        const QString letter = QStringLiteral("&%1:").arg(QChar('A' + (filter < GasFilters ? filter : 22)));
        auto* letterLabel = new QLabel(letter, gasBox);
        grid->addWidget(letterLabel, row, 0);
        sitCombos_[filter] = SitCombos::MakeSitCombo(gasBox);
        grid->addWidget(sitCombos_[filter], row, 5);
        Bind(SitComboIds[filter], sitCombos_[filter]);
        // The water row has fixed labels and only its S.I.T. combo; continue skips the gas combo
        // and edit, which exist only for gas filters.
        if (filter == GasFilters) {
            grid->addWidget(new QLabel(QStringLiteral("WF0815"), gasBox), row, 1);
            grid->addWidget(new QLabel(QStringLiteral("1:"), gasBox), row, 2);
            grid->addWidget(new QLabel(QStringLiteral("Water Vapour"), gasBox), row, 3);
            grid->addWidget(new QLabel(QStringLiteral("18.02"), gasBox), row, 4);
            letterLabel->setBuddy(sitCombos_[filter]);
            continue;
        }
        auto* ua = new QLabel(gasBox);
        ua->setMinimumWidth(80);
        auto* bank = new QLabel(gasBox);
        // Each item's data is its bank index, so renaming the gas through the editable text does
        // not change which bank is chosen.
        gasCombos_[filter] = new CDataComboBox(gasBox);
        gasCombos_[filter]->setEditable(true);
        gasCombos_[filter]->setInsertPolicy(QComboBox::NoInsert);
        gasCombos_[filter]->setMinimumContentsLength(18);
        molWeights_[filter] = new QLineEdit(gasBox);
        molWeights_[filter]->setMaximumWidth(80);
        letterLabel->setBuddy(gasCombos_[filter]);
        grid->addWidget(ua, row, 1);
        grid->addWidget(bank, row, 2);
        grid->addWidget(gasCombos_[filter], row, 3);
        grid->addWidget(molWeights_[filter], row, 4);
        Bind(UaLabelIds[filter], ua);
        Bind(BankLabelIds[filter], bank);
        Bind(GasComboIds[filter], gasCombos_[filter]);
        Bind(MolWeightIds[filter], molWeights_[filter]);
        connect(gasCombos_[filter], &QComboBox::activated, this, [this, filter] { OnGasSelected(filter); });
    }
    grid->setColumnStretch(6, 1);

    const SitCombos::GasPageParts parts = SitCombos::LayOutGasPage(
        *this, BindingMap(), gasBox, QStringLiteral("Sample Integration Time (S.I.T)"));
    mode_ = parts.mode;
    connect(mode_, &QComboBox::activated, this, [this] { UpdateSitControls(); });
    connect(parts.reload, &QPushButton::clicked, this, [this] { ReloadFilterInfo(); });
}

void COGasPage::OnInitDialog() {
    for (int filter = 0; filter < GasFilters; ++filter) {
        // The active bank from the edited settings seeds the page's selection. The molecular
        // weights of every bank are cached now, because other banks are shown from this cache and
        // not re-read.
        initialBanks_[filter] = settings_.GetActiveBank(filter);
        selectedBanks_[filter] = initialBanks_[filter];
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            monitorMolWeights_[filter][bank] = links_.model.Bank(filter, bank).molecularWeight;
        }
    }
    // Controls are disabled while the monitor is busy or the sheet is read-only; Reload also needs
    // a filter-info source.
    if (readOnly_ || !links_.monitorIdle) {
        Controls().EnableItems({GasGroup, SitGroup, ReloadButton}, false);
    }
    if (links_.filterInfo == nullptr) {
        Controls().EnableItems({ReloadButton}, false);
    }
    // The combos are filled first; the loading exchange selects items by their bank data, which
    // needs the items to be present.
    FillGasCombos();
    PropertyPage::OnInitDialog();
    UpdateSitControls();
    RefreshBankLabels();
    if (readOnly_) {
        setEnabled(false);
    }
}

bool COGasPage::IsWorkingBank(int filter, int bank) const {
    return bank == links_.currentSequence.GetActiveBank(filter);
}

float COGasPage::ShownMolWeight(int filter, int bank) const {
    // The working bank shows the molecular weight being edited in the working values; any other
    // bank shows the cached monitor value, and a bank outside the valid range, such as -1, gives
    // NoValue.
    if (IsWorkingBank(filter, bank)) {
        return values_.banks[filter].molecularWeight;
    }
    return bank >= 0 && bank < BanksPerFilter ? monitorMolWeights_[filter][bank] : NoValue;
}

void COGasPage::FillGasCombos() {
    for (int filter = 0; filter < GasFilters; ++filter) {
        CDataComboBox& combo = *gasCombos_[filter];
        // clear() resets the selection and the edit text, so both are saved first and put back
        // afterwards; a typed but unsaved gas name thus survives a refill.
        const QString text = combo.currentText();
        const int selected = combo.currentIndex();
        combo.clear();
        const bool installed = settings_.IsFilterInstalled(filter);
        combo.setVisible(installed);
        molWeights_[filter]->setVisible(installed);
        Item(BankLabelIds[filter])->setVisible(installed);
        // A filter's own S.I.T. is chosen only in the mode "Advanced".
        sitCombos_[filter]->setVisible(installed && SitCombos::IsAdvanced(*mode_));
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            // For the working bank the working values' gas name is used, so a name stored by this
            // page shows even before download; other banks show the settings' names.
            const std::string name = IsWorkingBank(filter, bank) ? values_.banks[filter].gasName.Str()
                                                                 : settings_.GetBankGasName(filter, bank);
            combo.AddStringWithData(QString::fromStdString(name), bank);
        }
        combo.setCurrentIndex(selected);
        combo.setEditText(text);
    }
}

void COGasPage::UpdateSitControls() {
    // Marks the page modified on every call, including the call from the loading exchange.
    SetModified(true);
    const bool advanced = SitCombos::IsAdvanced(*mode_);
    Item(SitLabel)->setVisible(advanced);
    for (int filter = 0; filter < Filters; ++filter) {
        // This loop covers all six combos, water included, unlike the UA labels below, which exist
        // only for gas filters.
        sitCombos_[filter]->setVisible(advanced && settings_.IsFilterInstalled(filter));
    }
    for (int filter = 0; filter < GasFilters; ++filter) {
        Item<QLabel>(UaLabelIds[filter])->setText(QString::fromStdString(settings_.GetUaNumberText(filter)));
    }
}

void COGasPage::RefreshBankLabels() {
    for (int filter = 0; filter < GasFilters; ++filter) {
        // Banks are zero-based inside and shown one-based: bank 0 reads "1:".
        Item<QLabel>(BankLabelIds[filter])->setText(QStringLiteral("%1:").arg(selectedBanks_[filter] + 1));
    }
}

void COGasPage::OnGasSelected(int filter) {
    // The bank comes from the chosen item's data, not its text, so renamed entries still map to
    // their bank.
    const int bank = gasCombos_[filter]->GetSelData();
    molWeights_[filter]->setText(QString::number(double(ShownMolWeight(filter, bank))));
    selectedBanks_[filter] = bank;
    RefreshBankLabels();
}

bool COGasPage::MayReplaceWorkingValues(int filter) const {
    const int working = links_.currentSequence.GetActiveBank(filter);
    // No question is asked when the filter has no valid working bank or its factors match the
    // stored bank's, since nothing calculated would be lost.
    if (working < 0 || working >= BanksPerFilter ||
        !DiffersInFactors(values_.banks[filter], links_.model.Bank(filter, working))) {
        return true;
    }
    // For filter 1 with bank 2 selected, the question names filter B and bank 3.
    const std::string question = "The calculated values of filter " + std::string(1, char('A' + filter)) +
                                 " have not been downloaded.\nDiscard them and use bank " +
                                 std::to_string(selectedBanks_[filter] + 1) + "?";
    return ShowMessageText(question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

void COGasPage::DoDataExchange(DataExchange& dx) {
    // A read-only page loads its values but never writes them back.
    if (readOnly_ && dx.IsSaving()) {
        return;
    }
    CalibrationSequenceSettings& settings = settings_;
    CalibrationValues& values = values_;
    if (dx.IsLoading()) {
        // Loading takes the active banks from the settings again, dropping any selection the page
        // made that was not stored.
        for (int filter = 0; filter < Filters; ++filter) {
            sitCombos_[filter]->setCurrentIndex(settings.GetMeasTimeIndex(filter));
        }
        mode_->setCurrentIndex(settings.GetMeasTimeMode());
        for (int filter = 0; filter < GasFilters; ++filter) {
            const int bank = settings.GetActiveBank(filter);
            gasCombos_[filter]->SelectData(bank);
            selectedBanks_[filter] = bank;
            molWeights_[filter]->setText(QString::number(double(ShownMolWeight(filter, bank))));
        }
        UpdateSitControls();
        return;
    }
    std::array<QString, GasFilters> names;
    std::array<float, GasFilters> molWeights{};
    std::array<bool, GasFilters> installed{};
    std::array<bool, GasFilters> bankChanged{};
    for (int filter = 0; filter < GasFilters; ++filter) {
        installed[filter] = settings.IsFilterInstalled(filter);
        names[filter] = gasCombos_[filter]->currentText();
        // The limit counts UTF-8 bytes, not characters: 15 two-byte characters make 30 bytes and
        // fail the 29-byte limit.
        if (installed[filter] && names[filter].toUtf8().size() > MaxGasName) {
            ShowMessage(GasNameTooLong);
            dx.Fail(gasCombos_[filter]);
        }
        // Uninstalled filters are not validated; their name and weight are still collected, but
        // the store skips them.
        if (installed[filter]) {
            float weight = 0.0f;
            ExchangeFloat(dx, molWeights_[filter], weight);
            ValidateMolecularWeight(dx, molWeights_[filter]);
        }
    }
    for (int filter = 0; filter < GasFilters; ++filter) {
        // Only an installed filter whose selection differs from the stored active bank counts as
        // changed, and only then is the user asked about losing calculated values.
        bankChanged[filter] = installed[filter] && selectedBanks_[filter] != settings.GetActiveBank(filter);
        if (bankChanged[filter] && !MayReplaceWorkingValues(filter)) {
            dx.Fail(gasCombos_[filter]);
        }
        double weight = 0.0;
        // Text that does not parse is stored as NoValue.
        molWeights[filter] = ParseFloatText(molWeights_[filter]->text(), weight) ? float(weight) : NoValue;
    }
    std::array<int, Filters> sit{};
    for (int filter = 0; filter < Filters; ++filter) {
        sit[filter] = sitCombos_[filter]->currentIndex();
    }
    // Everything except settings, values and the model is copied into the store step by value, so
    // it writes exactly what was validated here.
    dx.Store([&settings, &values, &model = links_.model, sit, mode = mode_->currentIndex(),
              banks = selectedBanks_, installed, bankChanged, names, molWeights] {
        for (int filter = 0; filter < Filters; ++filter) {
            settings.SetMeasTimeIndex(filter, sit[filter]);
        }
        settings.SetMeasTimeMode(mode);
        for (int filter = 0; filter < GasFilters; ++filter) {
            if (!installed[filter]) {
                continue;
            }
            settings.SetActiveBank(filter, banks[filter]);
            // The bank's values are loaded before the name and weight are assigned, so the page's
            // typed name and weight replace the loaded bank's.
            if (bankChanged[filter]) {
                values.banks[filter] = model.Bank(filter, banks[filter]);
                NoteWorkingBankSource(values, model.Setup().serialNumber.Str(), filter, banks[filter]);
            }
            values.banks[filter].molecularWeight = molWeights[filter];
            values.banks[filter].gasName.Assign(names[filter].toStdString());
        }
    });
}

void COGasPage::ReloadFilterInfo() {
    // Current banks are saved only when new filter information was retrieved; the working values
    // below are reloaded from the model either way.
    if (links_.filterInfo != nullptr && links_.filterInfo->RetrieveFilterInfo()) {
        SaveCurrentBanks(links_.model);
    }
    const std::string serial = links_.model.Setup().serialNumber.Str();
    for (int filter = 0; filter < GasFilters; ++filter) {
        const int active = links_.currentSequence.GetActiveBank(filter);
        // The working values of every filter with a valid active bank, and the water values, are
        // replaced by the model's without asking, and their source is noted again.
        if (active >= 0 && active < BanksPerFilter) {
            values_.banks[filter] = links_.model.Bank(filter, active);
            NoteWorkingBankSource(values_, serial, filter, active);
        }
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            monitorMolWeights_[filter][bank] = links_.model.Bank(filter, bank).molecularWeight;
        }
    }
    values_.water = links_.model.Water().calibration;
    NoteWorkingBankSource(values_, serial, WaterFilterIndex, 0);
    FillGasCombos();
    // Weights are refreshed for the page's selected banks, which may differ from the active ones
    // until the page is stored.
    for (int filter = 0; filter < GasFilters; ++filter) {
        molWeights_[filter]->setText(QString::number(double(ShownMolWeight(filter, selectedBanks_[filter]))));
    }
}
