#pragma once

#include "OfflineAlarmsPage.h"
#include "SequenceSheet.h"

class GasMonitor;

// The offline program's only window: "Offline - Sequence Settings" with the Sampling, Gas and
// Alarms pages on the current sequence's settings (the program adds the Up/Download page). The
// pages write the settings when they are left, so a download or upload takes what was edited.
// "Close" (in the OK place) ends the program without saving anything; "Units..." (in the Cancel
// place, so also Escape and the window's close button) runs the Units dialog and keeps the sheet
// open; "About Offline..." shows the About box.
class COfflineSequenceSheet : public COSequenceSheet {
public:
    static constexpr int AboutTextId = 101;
    static constexpr int UnitsTemplateId = 134;
    // The page the sheet opens on: the Up/Download page, which the program adds last.
    static constexpr int UpDownloadPageIndex = 3;

    COfflineSequenceSheet(SequenceSettings& settings, GasMonitor& monitor, QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void OnInitDialog() override;
    void OnOK() override;
    // "Units...".
    void OnCancel() override;

private:
    void OnAbout();

    COfflineAlarmsPage alarms_;
};

// The form of the Sampling page in the offline program: the display average check box is 1063,
// the pressure unit label has no id of its own, the tube length takes only digits, and Tab starts
// at the air pressure.
CSamplingPage::Form OfflineSamplingForm();
