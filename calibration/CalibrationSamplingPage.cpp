/*
 * Builds the Sampling page of the calibration sheet: one flushing group whose values move between
 * the page and CalibrationSequenceSettings through DoDataExchange. Loading fills the group from
 * the settings. Saving validates the group and queues a store that writes the tube length, chamber
 * time, tube time and flush mode back.
 */
#include "CalibrationSamplingPage.h"

#include "CalibrationSequenceSettings.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

constexpr int TubeFlushingRange = 213;

} // namespace

CCalibrationSamplingPage::CCalibrationSamplingPage(CalibrationSequenceSettings& settings, bool readOnly,
                                                   bool monitorIdle)
    : PropertyPage(131, QStringLiteral("Sampling")), settings_(settings), readOnly_(readOnly),
      monitorIdle_(monitorIdle) {}

void CCalibrationSamplingPage::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(flushing_.Create(this, BindingMap(), TubeFlushingRange));
    layout->addStretch();
}

void CCalibrationSamplingPage::OnInitDialog() {
    flushing_.Init(BindingMap());
    PropertyPage::OnInitDialog();
    Controls().EnableItems({FlushingGroup::Group}, monitorIdle_ && !readOnly_);
    if (readOnly_) {
        setEnabled(false);
    }
}

void CCalibrationSamplingPage::DoDataExchange(DataExchange& dx) {
    CalibrationSequenceSettings& settings = settings_;
    if (dx.IsLoading()) {
        flushing_.Set({settings.GetTubeLength(), settings.GetChamberTime(), settings.GetTubeTime(),
                       settings.IsFlushMode()});
        return;
    }
    flushing_.Validate(dx);
    // The values are taken from the group when Store is called; the settings change only when the
    // queued step runs.
    dx.Store([&settings, values = flushing_.Get()] {
        settings.SetTubeLength(values.tubeLength);
        settings.SetChamberTime(values.chamberTime);
        settings.SetTubeTime(values.tubeTime);
        settings.SetFlushMode(values.fixedTime);
    });
}
