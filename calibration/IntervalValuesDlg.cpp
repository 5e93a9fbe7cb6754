/*
 * Lets the user check and edit one interval's averages before a calculation uses them.
 * CreateControls builds one edit per averages slot and keeps it in edits_, indexed like
 * IntervalAverage's values. Those pointers start null, so CreateControls must run before
 * DoDataExchange dereferences them. Loading writes each slot in %e notation; saving parses each
 * edit as a float and writes it back through the held reference into the caller's IntervalAverage.
 * The concentration is only shown, and the system gain edit is bound but not exchanged here.
 */
#include "IntervalValuesDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString Exponent(double value) {
    return QString::asprintf("%e", value);
}

constexpr const char* SignalLabels[] = {"A:", "B:", "C:", "D:", "E:", "W:"};

} // namespace

// The average is held by reference, so it must outlive the dialog.
CIntervalValuesDlg::CIntervalValuesDlg(IntervalAverage& average, std::string caption, double concentration,
                                       QWidget* parent)
    : SettingsDialog(186, {}, parent), average_(average), caption_(std::move(caption)),
      concentration_(concentration) {}

void CIntervalValuesDlg::CreateControls() {
    auto* group = new QGroupBox(QStringLiteral("Calculation Parameters"), this);
    auto* form = new QFormLayout(group);
    for (std::size_t slot = 0; slot < SignalIds.size(); ++slot) {
        edits_[slot] = new QLineEdit(group);
        edits_[slot]->setMinimumWidth(160);
        Bind(SignalIds[slot], edits_[slot]);
        auto* row = new QHBoxLayout;
        row->addWidget(edits_[slot]);
        row->addWidget(new QLabel(QStringLiteral("V"), group));
        form->addRow(QString::fromUtf8(SignalLabels[slot]), row);
    }
    edits_[IntervalAverage::TemperatureSlot] = new QLineEdit(group);
    Bind(Temperature, edits_[IntervalAverage::TemperatureSlot]);
    form->addRow(QStringLiteral("Temperature:"), edits_[IntervalAverage::TemperatureSlot]);
    auto* gain = new QLineEdit(group);
    Bind(SystemGain, gain);
    form->addRow(QStringLiteral("System Gain 10:"), gain);
    auto* concentration = new QLabel(group);
    Bind(Concentration, concentration);
    auto* concentrationRow = new QHBoxLayout;
    concentrationRow->addWidget(concentration);
    concentrationRow->addWidget(new QLabel(QStringLiteral("mg/m³"), group));
    concentrationRow->addStretch();
    form->addRow(QStringLiteral("Concentration:"), concentrationRow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    AddButtons(*layout, NoHelp);
}

void CIntervalValuesDlg::OnInitDialog() {
    setWindowTitle(QString::fromStdString(caption_));
    // The concentration label is not in edits_, so DoDataExchange never reads it back and
    // concentration_ stays as passed.
    Item<QLabel>(Concentration)->setText(Exponent(concentration_));
    SettingsDialog::OnInitDialog();
}

void CIntervalValuesDlg::DoDataExchange(DataExchange& dx) {
    IntervalAverage& average = average_;
    for (std::size_t slot = 0; slot < IntervalAverage::SlotCount; ++slot) {
        if (dx.IsLoading()) {
            // Printed with six digits after the point, so 0.0123 reads 1.230000e-02.
            edits_[slot]->setText(Exponent(average.values[slot]));
            continue;
        }
        // Read back as floats, as the dialog always has.
        ExchangeFloat(
            dx, edits_[slot], [&average, slot] { return static_cast<float>(average.values[slot]); },
            [&average, slot](float value) { average.values[slot] = value; });
    }
}
