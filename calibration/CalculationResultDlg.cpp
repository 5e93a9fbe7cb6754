/*
 * Shows which calibration values a calculation produced as a grid of check boxes the user cannot
 * toggle. Zero point, water span and humidity interference come first, then one row per gas filter
 * with single-point, two-point and cross columns. The result is copied in at construction.
 * DoDataExchange labels the filter rows from the settings' gas labels and sets the boxes only when
 * loading.
 */
#include "CalculationResultDlg.h"

#include "CalibrationSequenceSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A box that shows a result: it looks like any check box, but a click does not change it.
class ResultCheckBox final : public QCheckBox {
public:
    // Without focus, keyboard navigation passes over these boxes.
    ResultCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // Qt calls this on a click to move to the next state; doing nothing keeps the state that
    // setChecked gave.
    void nextCheckState() override {}
};

QCheckBox* ResultBox(const QString& text, QWidget* parent) {
    return new ResultCheckBox(text, parent);
}

} // namespace

CCalculationResultDlg::CCalculationResultDlg(const CalculationResult& result,
                                             const CalibrationSequenceSettings& settings, QWidget* parent)
    : SettingsDialog(180, QStringLiteral("Calculation finished"), parent), result_(result),
      settings_(settings) {}

void CCalculationResultDlg::CreateControls() {
    auto* group = new QGroupBox(QStringLiteral("Calculated Values"), this);
    auto* grid = new QGridLayout(group);
    // row moves down after each full-width line, and the column headings and the filter rows below
    // them share this counter.
    int row = 0;
    auto* zeroPoint = ResultBox(QStringLiteral("Zero point (All Filters)"), group);
    Bind(ZeroPoint, zeroPoint);
    grid->addWidget(zeroPoint, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Humidity:"), group), row++, 0, 1, 4);
    auto* waterSpan = ResultBox(QStringLiteral("Water Vapour Span"), group);
    auto* interference = ResultBox(QStringLiteral("Humidity Interference (All Gas Filters)"), group);
    Bind(WaterSpan, waterSpan);
    Bind(HumidityInterference, interference);
    grid->addWidget(waterSpan, row++, 1, 1, 3);
    grid->addWidget(interference, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Gas Span:"), group), row, 0);
    grid->addWidget(new QLabel(QStringLiteral("Single-point"), group), row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Two-point"), group), row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Cross Int."), group), row++, 3);
    // Each filter row starts with an empty label, which DoDataExchange fills with the filter's gas
    // label.
    for (int filter = 0; filter < GasFilterCount; ++filter, ++row) {
        auto* label = new QLabel(group);
        Bind(RowLabelIds[filter], label);
        grid->addWidget(label, row, 0);
        const std::array<int, 3> ids{SinglePointIds[filter], TwoPointIds[filter], CrossIds[filter]};
        for (int column = 0; column < 3; ++column) {
            auto* box = ResultBox({}, group);
            Bind(ids[column], box);
            grid->addWidget(box, row, column + 1, Qt::AlignHCenter);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    AddButtons(*layout, NoHelp, false);
}

void CCalculationResultDlg::DoDataExchange(DataExchange& dx) {
    // Labels are set in both directions, before the early return for saving.
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        Item<QLabel>(RowLabelIds[filter])
            ->setText(QString::fromStdString(settings_.GetFilterGasLabel(filter)));
    }
    if (dx.IsSaving()) {
        return; // the caller reads nothing back
    }
    Item<QCheckBox>(ZeroPoint)->setChecked(result_.zeroPoint);
    Item<QCheckBox>(WaterSpan)->setChecked(result_.humiditySpan);
    Item<QCheckBox>(HumidityInterference)->setChecked(result_.humidityInterference);
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        // The three result arrays are indexed by gas filter, in the same order as the id arrays.
        Item<QCheckBox>(SinglePointIds[filter])->setChecked(result_.onePointSpan[filter]);
        Item<QCheckBox>(TwoPointIds[filter])->setChecked(result_.twoPointSpan[filter]);
        Item<QCheckBox>(CrossIds[filter])->setChecked(result_.crossRequested[filter]);
    }
}
