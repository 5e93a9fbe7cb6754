#pragma once

#include "AlarmsPage.h"
#include "GasPage.h"
#include "PropertySheet.h"
#include "SamplingPage.h"
#include "SequenceSettings.h"

// "Sequence Settings (<name>)": the Sampling, Gas and Alarms pages on a copy of a sequence's
// settings (with the task's gases); a read-only sheet on a sequence uploaded by the offline program
// has no Alarms page. OK writes the copy back and saves the sequence (kept until the database
// takes it); while the sequence measured last waits to be closed, it keeps the copy for the next
// sequence instead, which the sheet then shows. While the monitor measures, OK takes only the air
// pressure (the live alarms keep their states), sends a changed one to the monitor and records the
// old one as an event of the next measurement, with which the new one is stored; then the task's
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
