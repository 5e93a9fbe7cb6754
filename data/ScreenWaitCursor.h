#pragma once

#include "WaitCursor.h"

#include <optional>

// The GUI layer's wait cursor while the object lives, when the program has a screen; nothing in
// a process without a GUI application.
class ScreenWaitCursor {
public:
    ScreenWaitCursor();
    ScreenWaitCursor(const ScreenWaitCursor&) = delete;
    ScreenWaitCursor& operator=(const ScreenWaitCursor&) = delete;

private:
    std::optional<WaitCursor> cursor_;
};
