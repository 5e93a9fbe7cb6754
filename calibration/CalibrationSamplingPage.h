#pragma once

#include "FlushingGroup.h"
#include "PropertyPage.h"

class CalibrationSequenceSettings;

// "Sampling" of the calibration sheet: the flushing of the sampling page only. While the monitor
// measures, and on a read-only page, nothing can be changed.
class CCalibrationSamplingPage : public PropertyPage {
public:
    CCalibrationSamplingPage(CalibrationSequenceSettings& settings, bool readOnly, bool monitorIdle);

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    CalibrationSequenceSettings& settings_;
    bool readOnly_;
    bool monitorIdle_;
    FlushingGroup flushing_;
};
