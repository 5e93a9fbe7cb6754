#pragma once

#include "AlarmsPage.h"
#include "GasPage.h"
#include "PropertySheet.h"
#include "SamplingPage.h"
#include "SequenceSettings.h"

// Writes what the sheet's pages edit (the sampling settings, the measured filters and their
// banks, the alarms) from the edited copy into the sequence's settings.
void CommitSheetSettings(const SequenceSettings& edited, SequenceSettings& settings);

// "Sequence Settings (<name>)": the Sampling, Gas and Alarms pages on a copy of a sequence's
// settings (with the task's gases); a read-only sheet on a sequence uploaded by the offline program
// has no Alarms page. OK writes the copy back and saves the sequence, or, while the monitor
// measures, takes only the air pressure (the live alarms keep their states), sends a changed one
// to the monitor and records the old one as an event of the next measurement; then the task's
// windows are told (hint 8). A read-only sheet's OK checks nothing. Cancel leaves the settings as they were,
// also after pages were left. "Default..." exchanges the sampling settings with the measurement prototype.
// The sheet opens on the page it was last closed on while the task stays open.
class COSequenceSheet : public PropertySheet {
public:
    static constexpr float PressureTolerance = 0.0001f;

    COSequenceSheet(SequenceSettings& settings, bool readOnly, QWidget* parent = nullptr, int firstPage = 0);

    SequenceSettings& EditedSettings() { return edited_; }

    void done(int result) override;

protected:
    // The form whose pages edit the settings themselves, so that each page writes them when it is
    // left; it has the Sampling and Gas pages and adds its own further pages.
    COSequenceSheet(SequenceSettings& settings, const QString& caption, QWidget* parent, int firstPage);

    CSamplingPage& SamplingPage() { return sampling_; }

    void OnInitDialog() override;
    void OnApply() override;
    void OnDestroyWindow() override;
    void OnHelp() override;

private:
    void Commit();

    SequenceSettings& settings_;
    SequenceSettings edited_;
    bool readOnly_;
    bool inPlace_ = false;
    float pressureAtOpening_;
    CSamplingPage sampling_;
    CGasPage gas_;
    CAlarmsPage alarms_;
};
