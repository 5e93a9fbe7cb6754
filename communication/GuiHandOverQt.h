#pragma once

#include "GuiHandOver.h"

#include <QObject>
#include <functional>

// The hand-over through the Qt event loop: PostCommand queues a call of the dispatch function
// with the command id on the thread that made this object (the GUI thread). The dispatch
// function hands the command to the main window, and does nothing while there is none.
class GuiHandOverQt final : public GuiHandOver {
public:
    explicit GuiHandOverQt(std::function<void(int commandId)> dispatch);
    GuiHandOverQt(const GuiHandOverQt&) = delete;
    GuiHandOverQt& operator=(const GuiHandOverQt&) = delete;
    ~GuiHandOverQt() override = default;

    void PostCommand(int commandId) override;

private:
    QObject receiver_; // lives on the GUI thread; calls still queued die with it
    std::function<void(int)> dispatch_;
};
