#pragma once

#include "TaskProgramApp.h"

// The online program's application: its start-up, the task-level commands with their update
// rules by connection state and open task, the window openers and the program's end.
class COnlineApp : public TaskProgramApp {
public:
    COnlineApp(TaskProgramConnection& connection, TaskProgramParts parts);
    ~COnlineApp() override;

    bool InitInstance() override;

    // The Alarm Status command, also sent by the alarm watcher with every new measurement while
    // an alarm is active: opens the window, or brings the open one forward and activates it.
    void OnAlarmStatus();

private:
    void AttachObservers();
    void AddCommands();

    void OnNewTask();
    void OnOpenTask();
    void OnStartSequence();

    bool observersAttached_ = false;
};
