#pragma once

#include "MeasRecord.h"
#include "RadioGroup.h"
#include "SettingsDialog.h"
#include "Subject.h"

#include <functional>

class QPlainTextEdit;

// Where the cursors of the Cursor Values window stand, as the User Event dialog needs it.
struct UserEventCursor {
    bool windowOpen = false; // the Cursor Values window is open
    bool hasSource = false;  // a graphic or numeric window is the cursor source
    bool numberMode = false; // the source shows its x axis by measurement number
    MeasRecord left;         // the left cursor's record
    bool sameMeasurement = false;
};

// "User Event": a text attached as a user event to the measurement at the cursor, to the last
// stored measurement or to the next one to be stored; an empty text removes the event there, a
// text longer than the event column takes is refused ("String too long"). The labels follow the
// notification hub while the dialog is open.
class CUserEventDlg : public SettingsDialog {
public:
    enum Control { AtCursor = 1022, PreviousMeasurement = 1139, NextMeasurement = 1140, EventText = 1125 };
    enum Choice { ChoiceCursor = 0, ChoicePrevious = 1, ChoiceNext = 2 };

    using CursorReader = std::function<UserEventCursor()>;

    // cursors: where the cursors stand; empty: only whether the Cursor Values window is open.
    explicit CUserEventDlg(QWidget* parent = nullptr, CursorReader cursors = {});
    ~CUserEventDlg() override;

    // Runs the dialog with the modal-edit flag set.
    int DoModal();
    int GetChoice() const { return choice_; }

    void done(int result) override;

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    class HubFollower : public Observer {
    public:
        explicit HubFollower(CUserEventDlg& dialog) : dialog_(dialog) {}
        void Update(Subject*) override { dialog_.Label(); }

    private:
        CUserEventDlg& dialog_;
    };

    static bool CursorUsable(const UserEventCursor& cursor);
    static bool HasReceivedData();
    void Label();
    void Detach();

    CursorReader cursors_;
    int choice_ = ChoiceNext;
    QString text_;
    RadioGroup choices_;
    QPlainTextEdit* textEdit_ = nullptr;
    HubFollower follower_{*this};
    bool attached_ = false;
};
