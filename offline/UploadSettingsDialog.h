#pragma once

#include "TransactionDialogs.h"

class GasMonitor;

// The progress dialog of the settings upload: "Uploading", "Uploading sequence settings...".
class CUploadSettingsDlg : public TransactionProgressDialog {
public:
    static constexpr int CaptionId = 161;
    static constexpr int TextId = 219;

    explicit CUploadSettingsDlg(GasMonitor& monitor, QWidget* parent = nullptr);

    // Reads the settings the monitor logged under into the monitor model's setup, modally.
    // False when the upload was aborted (cancelled or failed).
    bool RunUploadSettings();

private:
    GasMonitor& monitor_;
};
