/*
 * Builds the three download pages: zero point, humidity and gas span with cross. Each page is a
 * grid of filter-by-bank check boxes plus a water box, checked and coloured from the model and the
 * settings. The sheet ORs each page's kind flags per bank into transfers. On OK it holds back the
 * filters whose working values came from a damaged stored bank and sends the rest through one wait
 * dialog. It then reports unconfirmed, failed, cancelled and damaged-row banks in separate
 * messages and stores the current banks, leaving unconfirmed rows as stored. Apply runs the
 * supplied value editor.
 */
#include "DownloadSheet.h"

#include "ActiveBankValues.h"
#include "BankRecordsets.h"
#include "BankValuesDlg.h"
#include "CalibrationCommandBuilder.h"
#include "CalibrationSequenceSettings.h"
#include "CurrentBanksStore.h"
#include "DbException.h"
#include "GasMonitor.h"
#include "Messages.h"
#include "StandardCommands.h"
#include "StoredBankCheck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// There is one row per gas filter and one column per bank.
constexpr std::array<std::array<int, 5>, 5> CellIds{{
    {1003, 1010, 1015, 1021, 1026},
    {1004, 1011, 1016, 1022, 1027},
    {1005, 1012, 1017, 1023, 1028},
    {1006, 1013, 1019, 1024, 1029},
    {1007, 1014, 1020, 1025, 1030},
}};
constexpr std::array<int, 5> RowLabelIds{1206, 1207, 1208, 1209, 1211};

// Any template other than zero point or humidity, GasPage included, is captioned "Gas".
QString CaptionOf(int templateId) {
    switch (templateId) {
    case CODownloadPage::ZeroPointPage:
        return QStringLiteral("Zero Point");
    case CODownloadPage::HumidityPage:
        return QStringLiteral("Humidity Interference");
    default:
        return QStringLiteral("Gas");
    }
}

// Nothing is painted for a missing control or no colour. autoFill is needed for the Window colour
// to show.
void Paint(QWidget* control, const std::optional<QColor>& colour) {
    if (control == nullptr || !colour) {
        return;
    }
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, *colour);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

} // namespace

CODownloadPage::CODownloadPage(int templateId, const GasMonitorModel& model,
                               const CalibrationSequenceSettings& settings)
    : PropertyPage(templateId, CaptionOf(templateId)), model_(model), settings_(settings) {
    // Only the active bank of an installed filter starts ticked. For example, active bank 2 of
    // installed filter 1 sets checks_[1][2] to 1.
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            checks_[static_cast<std::size_t>(filter)][static_cast<std::size_t>(bank)] =
                settings_.IsFilterInstalled(filter) && bank == settings_.GetActiveBank(filter) ? 1 : 0;
        }
    }
}

int CODownloadPage::CellId(int filter, int bank) {
    // at() throws for a filter or bank outside 0-4.
    return CellIds.at(static_cast<std::size_t>(filter)).at(static_cast<std::size_t>(bank));
}

int CODownloadPage::RowLabelId(int filter) {
    return RowLabelIds.at(static_cast<std::size_t>(filter));
}

bool CODownloadPage::IsChecked(int filter, int bank) const {
    return checks_.at(static_cast<std::size_t>(filter)).at(static_cast<std::size_t>(bank)) != 0;
}

int CODownloadPage::Flags() const {
    switch (TemplateId()) {
    case ZeroPointPage:
        return TransferKind::ZeroPoint;
    case HumidityPage:
        return TransferKind::Humidity;
    default:
        // The gas page carries cross interference together with the span.
        return TransferKind::Span | TransferKind::Cross;
    }
}

bool CODownloadPage::HoldsValue(int filter, int bank) const {
    const FilterBank& values = model_.Bank(filter, bank);
    switch (TemplateId()) {
    case ZeroPointPage:
        return values.offsetFactor != NoValue;
    case HumidityPage:
        return values.humidityFactor != NoValue;
    default:
        // Only the first span factor decides whether a bank holds a gas value.
        return values.spanFactor1 != NoValue;
    }
}

// The order of tests matters. The water box is black even when it is not installed. An active bank
// is black even without a value. Red only marks other banks that already hold a value.
std::optional<QColor> CODownloadPage::CellColour(int filter, int bank) const {
    if (filter == WaterFilterIndex) {
        return QColor(0, 0, 0);
    }
    if (!settings_.IsFilterInstalled(filter)) {
        return std::nullopt;
    }
    if (bank == settings_.GetActiveBank(filter)) {
        return QColor(0, 0, 0);
    }
    if (HoldsValue(filter, bank)) {
        return QColor(255, 0, 0);
    }
    return std::nullopt;
}

void CODownloadPage::OnSelectAll(bool check) {
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        // Boxes of an uninstalled filter are disabled, so they are left as they are.
        if (!settings_.IsFilterInstalled(filter)) {
            continue;
        }
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            Item<QCheckBox>(CellId(filter, bank))->setChecked(check);
        }
    }
    // The water box is set on every page, even where it is hidden.
    Item<QCheckBox>(WaterBox)->setChecked(check);
}

void CODownloadPage::CreateControls() {
    auto* group = new QGroupBox(QStringLiteral("Download Values To Banks"), this);
    auto* grid = new QGridLayout(group);
    // Row 0 holds the header across the bank columns and row 1 holds the bank numbers 1-5. Filter
    // rows start at 2, with the water row after them. Column 0 holds the labels.
    grid->addWidget(new QLabel(QStringLiteral("Bank"), group), 0, 1, 1, BanksPerFilter, Qt::AlignHCenter);
    for (int bank = 0; bank < BanksPerFilter; ++bank) {
        grid->addWidget(new QLabel(QString::number(bank + 1), group), 1, bank + 1, Qt::AlignHCenter);
    }
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        auto* label = new QLabel(group);
        label->setMinimumWidth(140);
        Bind(RowLabelId(filter), label);
        grid->addWidget(label, filter + 2, 0);
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            auto* box = new QCheckBox(group);
            box->setContentsMargins(4, 2, 4, 2);
            Bind(CellId(filter, bank), box);
            grid->addWidget(box, filter + 2, bank + 1, Qt::AlignHCenter);
        }
    }
    auto* waterLabel = new QLabel(QStringLiteral("W: Water Vapour"), group);
    auto* waterBox = new QCheckBox(group);
    Bind(WaterLabel, waterLabel);
    Bind(WaterBox, waterBox);
    grid->addWidget(waterLabel, GasFilterCount + 2, 0);
    grid->addWidget(waterBox, GasFilterCount + 2, 1, Qt::AlignHCenter);

    auto* selectAll = new QPushButton(QStringLiteral("&Select All"), this);
    auto* unselectAll = new QPushButton(QStringLiteral("&Unselect All"), this);
    Bind(SelectAll, selectAll);
    Bind(UnselectAll, unselectAll);
    connect(selectAll, &QPushButton::clicked, this, [this] { OnSelectAll(true); });
    connect(unselectAll, &QPushButton::clicked, this, [this] { OnSelectAll(false); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(selectAll);
    buttons->addWidget(unselectAll);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

void CODownloadPage::DoDataExchange(DataExchange& dx) {
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        // The labels follow the settings on every exchange, whichever way it runs.
        Item<QLabel>(RowLabelId(filter))
            ->setText(QString::fromStdString(settings_.GetFilterGasLabel(filter)));
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            ExchangeCheck(dx, Item<QCheckBox>(CellId(filter, bank)),
                          checks_[static_cast<std::size_t>(filter)][static_cast<std::size_t>(bank)]);
        }
    }
    ExchangeCheck(dx, Item<QCheckBox>(WaterBox), water_);
}

void CODownloadPage::OnInitDialog() {
    PropertyPage::OnInitDialog();
    // The humidity page hides the water box, because water takes no humidity value.
    if (TemplateId() == HumidityPage) {
        Item(WaterBox)->hide();
    }
    Paint(Item(WaterBox), CellColour(WaterFilterIndex, 0));
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        const bool installed = settings_.IsFilterInstalled(filter);
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            // An uninstalled filter's boxes are disabled but still take their colour.
            Item(CellId(filter, bank))->setEnabled(installed);
            Paint(Item(CellId(filter, bank)), CellColour(filter, bank));
        }
    }
}

CODownloadSheet::CODownloadSheet(GasMonitor& monitor, const CalibrationSequenceSettings& settings,
                                 std::function<void()> editValues, QWidget* parent)
    : PropertySheet(QStringLiteral("Download"), parent), monitor_(monitor),
      editValues_(std::move(editValues)) {
    // This order fixes pages_ indices 0, 1 and 2, which ChosenBanks and OnInitDialog rely on.
    const int templates[] = {CODownloadPage::ZeroPointPage, CODownloadPage::HumidityPage,
                             CODownloadPage::GasPage};
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_[i] = std::make_unique<CODownloadPage>(templates[i], monitor, settings);
        AddPage(*pages_[i]);
    }
}

std::vector<BankTransfer> CODownloadSheet::ChosenBanks() const {
    std::vector<BankTransfer> banks;
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            int flags = 0;
            for (const auto& page : pages_) {
                // For example, filter 0 bank 1 ticked on the zero point and gas pages gives {0, 1,
                // ZeroPoint|Span|Cross}.
                flags |= page->IsChecked(filter, bank) ? page->Flags() : 0;
            }
            if (flags != 0) {
                banks.push_back({filter, bank, flags});
            }
        }
    }
    // The humidity page's water box is never used: the water filter takes no humidity values.
    const int waterFlags = (pages_[0]->IsWaterChecked() ? TransferKind::ZeroPoint : 0) |
                           (pages_[2]->IsWaterChecked() ? TransferKind::Span : 0);
    if (waterFlags != 0) {
        // The water filter is added once, after all gas filters, as bank 0, and its span carries
        // no Cross.
        banks.push_back({WaterFilterIndex, 0, waterFlags});
    }
    return banks;
}

void CODownloadSheet::OnInitDialog() {
    PropertySheet::OnInitDialog();
    ApplyButton()->setText(QStringLiteral("&Edit Values..."));
    // Apply opens the value editor, and the first page is marked modified from the start.
    pages_[0]->SetModified();
}

void CODownloadSheet::OnApply() {
    // The editor is optional, and an empty function is skipped.
    if (editValues_) {
        editValues_();
    }
    if (PropertyPage* page = ActivePage()) {
        // After editing, the active page's boxes are read back into its state.
        page->UpdateData(true);
    }
}

namespace {

// What the user is told of the banks of a download that did not all end well; empty when every
// bank took its values.
std::string DownloadOutcomeText(const BankDownloadOutcome& outcome) {
    // Each kind of failure becomes a paragraph of its own. For example, unconfirmed and cancelled
    // banks give two paragraphs separated by a blank line.
    std::vector<std::string> parts;
    if (!outcome.unconfirmed.empty()) {
        parts.push_back("The gas monitor did not confirm the calibration values of these banks:\n" +
                        DescribeBanks(outcome.unconfirmed) +
                        "\nThey may hold the new values or the ones they had: Upload Banks reads and "
                        "stores what the gas monitor holds.");
    }
    if (!outcome.failed.empty()) {
        parts.push_back("Unable to download the calibration values of these banks:\n" +
                        DescribeBanks(outcome.failed) + "\nThey keep the values they had.");
    }
    if (!outcome.cancelled.empty()) {
        parts.push_back(
            "Download cancelled. These banks were not downloaded and keep the values they had:\n" +
            DescribeBanks(outcome.cancelled));
    }
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : "\n\n") + part;
    }
    return text;
}

// The banks downloaded whose rows in the monitor's stored current banks are damaged: those rows
// stay as they are, so they no longer say what the monitor holds.
std::vector<BankTransfer> DamagedStoredRows(const std::string& serial,
                                            const std::vector<BankTransfer>& banks) {
    std::vector<BankTransfer> damaged;
    try {
        CORecBankSet sets;
        // A negative id means the monitor has no current set, so no row can be damaged.
        const std::int32_t current = sets.FindBankSet(BankSetCurrent, serial);
        if (current < 0) {
            return damaged;
        }
        const std::vector<StoredBankCheck::Bank> rows = StoredBankCheck::DamagedBanksOfSet(current);
        // The downloaded banks are kept in their order when their filter and bank are among the
        // damaged rows.
        std::copy_if(banks.begin(), banks.end(), std::back_inserter(damaged),
                     [&rows](const BankTransfer& bank) {
                         return std::find(rows.begin(), rows.end(),
                                          StoredBankCheck::Bank{bank.filter, bank.bank}) != rows.end();
                     });
    } catch (const CException&) {
        // The current banks are stored below, which reports what the database refuses.
    }
    return damaged;
}

bool Contains(const std::vector<BankTransfer>& banks, int filter, int bank) {
    return std::any_of(banks.begin(), banks.end(), [&](const BankTransfer& transfer) {
        return transfer.filter == filter && transfer.bank == bank;
    });
}

} // namespace

void CODownloadSheet::OnOK() {
    PropertySheet::OnOK();
    // Anything but OK leaves the monitor and the stored banks alone.
    if (result() != DialogResult::Ok) {
        return;
    }
    // Working values loaded from a damaged stored bank do not reach the monitor while that row
    // is damaged: each such bank is named, and the filter's banks keep the values they had.
    const std::string serial = monitor_.Setup().serialNumber.Str();
    CalibrationValues& working = monitor_.GetCalibrationValues();
    std::vector<BankTransfer> sent;
    std::vector<DamagedBank> damaged;
    for (const BankTransfer& transfer : ChosenBanks()) {
        // The source is read before TakeMendedSourceBank is called, so the name below uses the
        // bank recorded at that point.
        const std::optional<int> source = working.damagedSource.at(static_cast<std::size_t>(transfer.filter));
        if (TakeMendedSourceBank(working, serial, transfer.filter)) {
            sent.push_back(transfer);
            continue;
        }
        const DamagedBank name = StoredBankCheck::NameOfBank(transfer.filter, source.value_or(transfer.bank));
        // Transfers come filter by filter, so comparing with the last one named keeps repeated
        // banks of one filter from being named again.
        if (damaged.empty() || damaged.back().filter != name.filter) {
            damaged.push_back(name);
        }
    }
    if (!damaged.empty()) {
        ShowMessageText(DamagedBanksText("Unable to download calibration values", damaged));
    }
    // Silent: a link that fails half-way fails every bank after it, so the outcome is reported
    // in one message once the loop is done. Cancel ends the loop.
    CalibrationDownloadWaitDialog download(monitor_, true, parentWidget());
    // Cancel stops the loop, and the banks not yet sent are listed as cancelled.
    download.AllowCancel();
    const BankDownloadOutcome outcome = DownloadCalibrationBanks(download, sent);
    if (const std::string text = DownloadOutcomeText(outcome); !text.empty()) {
        ShowMessageText(text);
    }
    // Only banks the monitor took are checked against damaged stored rows.
    if (const std::vector<BankTransfer> rows = DamagedStoredRows(serial, outcome.downloaded); !rows.empty()) {
        ShowMessageText("The gas monitor took the calibration values into these banks, whose stored rows are "
                        "damaged and stay as they are:\n" +
                        DescribeBanks(rows) + "\nUpload Banks stores what the gas monitor holds.");
    }
    // The model holds what the monitor confirmed: the banks that were not downloaded were put
    // back. The row of a bank whose outcome is unknown is left as it is stored.
    StoreCurrentBanks(monitor_, {}, [&outcome](int filter, int bank) {
        // The outcome of these banks is not known, so their stored rows are passed as not to be
        // written.
        return Contains(outcome.unconfirmed, filter, bank);
    });
}

int RunDownloadSheet(GasMonitor& monitor, const CalibrationSequenceSettings& settings,
                     std::function<void()> valuesChanged, QWidget* parent) {
    // The sheet's address is set after construction. The editor lambda reads it by reference when
    // Apply is clicked, so the editor opens over the sheet.
    QWidget* sheetWindow = nullptr;
    CODownloadSheet sheet(
        monitor, settings,
        [&monitor, &sheetWindow, changed = std::move(valuesChanged)] {
            // The editor runs modally over the sheet and calls changed when its OK changed the
            // values.
            CBankValuesDlg(monitor.GetCalibrationValues(), changed, sheetWindow).DoModal();
        },
        parent);
    sheetWindow = &sheet;
    return sheet.DoModal();
}
