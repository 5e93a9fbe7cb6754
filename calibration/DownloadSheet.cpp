#include "DownloadSheet.h"

#include "BankValuesDlg.h"
#include "CalibrationCommandBuilder.h"
#include "CalibrationSequenceSettings.h"
#include "CurrentBanksStore.h"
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

namespace {

constexpr std::array<std::array<int, 5>, 5> CellIds{{
    {1003, 1010, 1015, 1021, 1026},
    {1004, 1011, 1016, 1022, 1027},
    {1005, 1012, 1017, 1023, 1028},
    {1006, 1013, 1019, 1024, 1029},
    {1007, 1014, 1020, 1025, 1030},
}};
constexpr std::array<int, 5> RowLabelIds{1206, 1207, 1208, 1209, 1211};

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
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            checks_[static_cast<std::size_t>(filter)][static_cast<std::size_t>(bank)] =
                settings_.IsFilterInstalled(filter) && bank == settings_.GetActiveBank(filter) ? 1 : 0;
        }
    }
}

int CODownloadPage::CellId(int filter, int bank) {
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
        return values.spanFactor1 != NoValue;
    }
}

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
        if (!settings_.IsFilterInstalled(filter)) {
            continue;
        }
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            Item<QCheckBox>(CellId(filter, bank))->setChecked(check);
        }
    }
    Item<QCheckBox>(WaterBox)->setChecked(check);
}

void CODownloadPage::CreateControls() {
    auto* group = new QGroupBox(QStringLiteral("Download Values To Banks"), this);
    auto* grid = new QGridLayout(group);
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
    if (TemplateId() == HumidityPage) {
        Item(WaterBox)->hide();
    }
    Paint(Item(WaterBox), CellColour(WaterFilterIndex, 0));
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        const bool installed = settings_.IsFilterInstalled(filter);
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            Item(CellId(filter, bank))->setEnabled(installed);
            Paint(Item(CellId(filter, bank)), CellColour(filter, bank));
        }
    }
}

CODownloadSheet::CODownloadSheet(GasMonitor& monitor, const CalibrationSequenceSettings& settings,
                                 std::function<void()> editValues, QWidget* parent)
    : PropertySheet(QStringLiteral("Download"), parent), monitor_(monitor),
      editValues_(std::move(editValues)) {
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
        banks.push_back({WaterFilterIndex, 0, waterFlags});
    }
    return banks;
}

void CODownloadSheet::OnInitDialog() {
    PropertySheet::OnInitDialog();
    ApplyButton()->setText(QStringLiteral("&Edit Values..."));
    pages_[0]->SetModified();
}

void CODownloadSheet::OnApply() {
    if (editValues_) {
        editValues_();
    }
    if (PropertyPage* page = ActivePage()) {
        page->UpdateData(true);
    }
}

void CODownloadSheet::OnOK() {
    PropertySheet::OnOK();
    if (result() != DialogResult::Ok) {
        return;
    }
    // Working values loaded from a damaged stored bank do not reach the monitor: each such bank
    // is named, and the filter's banks keep the values they had.
    const CalibrationValues& working = monitor_.GetCalibrationValues();
    std::vector<BankTransfer> sent;
    std::vector<DamagedBank> damaged;
    for (const BankTransfer& transfer : ChosenBanks()) {
        const std::optional<int>& source =
            working.damagedSource.at(static_cast<std::size_t>(transfer.filter));
        if (!source) {
            sent.push_back(transfer);
            continue;
        }
        const DamagedBank name = StoredBankCheck::NameOfBank(transfer.filter, *source);
        if (damaged.empty() || damaged.back().filter != name.filter) {
            damaged.push_back(name);
        }
    }
    if (!damaged.empty()) {
        ShowMessageText(DamagedBanksText("Unable to download calibration values", damaged));
    }
    // Silent: a link that fails half-way fails every bank after it, so the failures are reported
    // together once the loop is done.
    CalibrationDownloadWaitDialog download(monitor_, true, parentWidget());
    const std::vector<BankTransfer> failed = DownloadCalibrationBanks(download, sent);
    if (!failed.empty()) {
        ShowMessageText("Unable to download the calibration values of these banks:\n" +
                        DescribeBanks(failed) + "\nThey keep the values they had.");
    }
    // The banks that failed were put back, so the model holds what reached the monitor.
    StoreCurrentBanks(monitor_);
}

int RunDownloadSheet(GasMonitor& monitor, const CalibrationSequenceSettings& settings,
                     std::function<void()> valuesChanged, QWidget* parent) {
    QWidget* sheetWindow = nullptr;
    CODownloadSheet sheet(
        monitor, settings,
        [&monitor, &sheetWindow, changed = std::move(valuesChanged)] {
            CBankValuesDlg(monitor.GetCalibrationValues(), changed, sheetWindow).DoModal();
        },
        parent);
    sheetWindow = &sheet;
    return sheet.DoModal();
}
