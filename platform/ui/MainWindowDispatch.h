#pragma once

#include <functional>

// A dispatch of a command id to the running application's main window (its command route); the
// command is dropped while there is no application or main window. For the monitor connection's
// hand-over command.
std::function<void(int commandId)> MainWindowDispatch();
