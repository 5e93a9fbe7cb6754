#pragma once

class WindowLayoutStore;

// A view that the window layout store saves with the task: its stored window type and, for the
// windows with settings, the settings it stores.
class StoredWindow {
public:
    // The stored window types and the commands that open each of them again.
    enum Type { Numeric = 0, Graphic = 1, MeasurementStatus = 2, AlarmStatus = 3, CursorValues = 4 };

    virtual ~StoredWindow() = default;
    virtual Type StoredWindowType() const = 0;
    // Copies the window's settings into the row being written (StoreWindowSettings of the store);
    // windows without settings store nothing.
    virtual void SaveWindowSettings(WindowLayoutStore& store) const { (void)store; }
};
