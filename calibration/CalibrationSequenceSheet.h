#pragma once

#include "CalibrationGasPage.h"
#include "CalibrationPage.h"
#include "CalibrationSamplingPage.h"
#include "CalibrationSequenceSettings.h"
#include "CalibrationSheetLinks.h"
#include "GasMonitorModel.h"
#include "PropertySheet.h"

// "Calibration Sequence Settings (<name>)": the Calibration, Gas and Sampling pages on a copy of a
// calibration sequence's settings and of the working calibration values. OK writes both back,
// saves the sequence and tells the task's windows (hint 14); Cancel leaves everything as it was,
// also after pages were left. "Default..." exchanges the settings with the calibration prototype.
// The read-only form (a past sequence viewed from the cursor window) has every control disabled
// and saves nothing. The sheet opens on the page it was last closed on while the task stays open.
class CCalibrationSequenceSheet : public PropertySheet {
public:
    CCalibrationSequenceSheet(CalibrationSequenceSettings& settings, bool readOnly,
                              const CalibrationSheetLinks& links, QWidget* parent = nullptr);

    CalibrationSequenceSettings& EditedSettings() { return edited_; }
    CalibrationValues& EditedValues() { return values_; }

    void done(int result) override;

protected:
    void OnInitDialog() override;
    void OnApply() override;
    void OnDestroyWindow() override;
    void OnHelp() override;

private:
    CalibrationSequenceSettings& settings_;
    CalibrationSequenceSettings edited_;
    CalibrationValues values_;
    CalibrationSheetLinks links_;
    bool readOnly_;
    CCalibrationPage calibration_;
    COGasPage gas_;
    CCalibrationSamplingPage sampling_;
};

// Runs the sheet modally on a sequence's settings: the current sequence's ("Settings...") or, read
// only, a past one's ("View Settings..."). The result is DialogResult::Ok or DialogResult::Cancel.
int RunCalibrationSequenceSheet(CalibrationSequenceSettings& settings, bool readOnly,
                                const CalibrationSheetLinks& links, QWidget* parent = nullptr);
