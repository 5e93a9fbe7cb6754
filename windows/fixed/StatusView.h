#pragma once

#include "FixedFrame.h"
#include "FormView.h"
#include "MeasRecord.h"
#include "StoredWindow.h"
#include "Subject.h"

#include <functional>
#include <string>

// The Measurement Status window's frame.
class CStatusFrm : public FixedFrame {};

// What the Measurement Status window reads from the monitor connection: the subject that tells of
// its changes, its state text, its last measurement, whether a measurement arrived in the current
// sequence, and its record of whether the window is open.
struct StatusLinks {
    Subject* connection = nullptr;
    std::function<std::string()> statusText;
    std::function<MeasRecord()> lastRecord;
    std::function<bool()> hasReceivedData;
    std::function<void(bool)> setStatusWindowOpen;
};

// The Measurement Status window: the connection's state and, per filter, the gas, value and unit
// of the last measurement. It refreshes whenever the connection notifies (each change of its
// state), whenever a new measurement arrives (the hub's code 5, which the connection posts once
// the record is its last one) and whenever a view hint arrives.
class CStatusView : public FormView, public StoredWindow, public Observer {
public:
    static constexpr int StateText = 1108;
    static constexpr int TimeText = 1107;
    static constexpr int FirstFilterName = 1055; // A to E, then 1060 for W
    static constexpr int FirstValue = 1101;      // A to E and W
    static constexpr int FirstUnit = 1094;       // A to E and W

    explicit CStatusView(StatusLinks links);
    ~CStatusView() override;

    void OnUpdate(View* sender, int hint, void* object) override;
    Type StoredWindowType() const override { return MeasurementStatus; }
    void Update(Subject* subject) override;
    void RefreshStatus();

private:
    StatusLinks links_;
};
