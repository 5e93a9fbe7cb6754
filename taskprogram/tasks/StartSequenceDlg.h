#pragma once

#include "DateTimeEdit.h"
#include "RadioGroup.h"
#include "SettingsDialog.h"

#include <ctime>
#include <functional>

class QLineEdit;

// "Start Measurement Sequence": the sequence's description (the current sequence's name), its
// start (now, or a time 180 s to 4 000 000 s ahead) and optionally a stop (240 s to 4 000 000 s
// ahead and after the start). OK starts the sequence on the monitor connection.
class CStartSequenceDlg : public SettingsDialog {
public:
    enum Control {
        NameEdit = 1039,
        StartNow = 1095,
        StartAt = 1156,
        StartTime = 1011,
        StartTimeSpin = 1009,
        StartDate = 1033,
        StartDateSpin = 1034,
        StopNone = 1094,
        StopAt = 1044,
        StopTime = 1035,
        StopTimeSpin = 1036,
        StopDate = 1037,
        StopDateSpin = 1038,
    };
    static constexpr std::time_t MinStartAhead = 180;
    static constexpr std::time_t MinStopAhead = 240;
    static constexpr std::time_t MaxAhead = 4000000;

    using Clock = std::function<std::time_t()>;
    using Starter = std::function<void(std::time_t start, bool startSet, std::time_t stop, bool stopSet)>;

    // starter: what OK starts; empty: the program's monitor connection. clock: now; empty: the
    // system clock.
    explicit CStartSequenceDlg(QWidget* parent = nullptr, Starter starter = {}, Clock clock = {});

    int GetStartChoice() const { return startChoice_; }
    int GetStopChoice() const { return stopChoice_; }

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    std::time_t Now() const;

    Starter starter_;
    Clock clock_;
    int startChoice_ = 0;
    int stopChoice_ = 0;
    RadioGroup startGroup_;
    RadioGroup stopGroup_;
    DateTimeEdit start_{nullptr, nullptr};
    DateTimeEdit stop_{nullptr, nullptr};
    QLineEdit* name_ = nullptr;
};
