#pragma once

// The hand-over point from a worker thread to the GUI thread: posts a command id that the GUI
// thread then dispatches to the main window like a menu command. Safe to call from any thread.
class CommandPoster {
public:
    virtual ~CommandPoster() = default;

    // Queues the command for the GUI thread; false when there is no main window to receive it.
    virtual bool PostCommand(int id) = 0;
};
