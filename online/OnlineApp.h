#pragma once

#include "TaskProgramApp.h"

// The online program's application: its start-up, the task-level commands with their update
// rules by connection state and open task, the window openers and the program's end.
class COnlineApp : public TaskProgramApp {
public:
    COnlineApp(OnlineConnection& connection, OnlineParts parts);
    ~COnlineApp() override;

    bool InitInstance() override;

    void OnAlarmStatus();

private:
    void AttachObservers();
    void AddCommands();

    void OnNewTask();
    void OnOpenTask();
    void OnStartSequence();

    bool observersAttached_ = false;
};
