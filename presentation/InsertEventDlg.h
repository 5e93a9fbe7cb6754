#pragma once

#include "Dialog.h"

class QPlainTextEdit;

// "Insert User Event" (dialog 177): the text of the user event at the measurement of the left
// cursor of the window that the cursor values follow. OK writes it (an emptied text deletes the
// user event there) and tells the task's windows, or refuses a text longer than the event column
// takes ("String too long"); Cancel writes nothing; Help opens the manual.
class COInsertEventDlg : public Dialog {
public:
    static constexpr int EventText = 1125;
    static constexpr int HelpId = 57670;
    static constexpr int StringTooLong = 145; // "String too long"

    explicit COInsertEventDlg(QWidget* parent = nullptr);

    const QString& Text() const { return text_; }
    float Value() const { return value_; }

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;
    void OnHelp() override;

private:
    QPlainTextEdit* edit_ = nullptr;
    QString text_;
    float value_ = 0.0f;
};
