#pragma once

#include "SettingsDialog.h"

#include <string>

class QLineEdit;

// "New Measurement Task": the description of the new task (1 to 254 characters, not used by
// another task) beside the connected monitor's serial number.
class CNewTaskDlg : public SettingsDialog {
public:
    enum Control { DescriptionEdit = 1061, SerialText = 1147 };
    static constexpr int MaxDescriptionLength = 254;

    explicit CNewTaskDlg(QWidget* parent = nullptr);
    // The same dialog under the caption of another program ("New Calibration Task").
    CNewTaskDlg(const QString& caption, QWidget* parent);

    const std::string& GetDescription() const { return description_; }

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    std::string description_;
    QLineEdit* descriptionEdit_ = nullptr;
};
