#pragma once

#include "MeasRecord.h"
#include "Subject.h"

class WindowDefinition;

// Tells the cursor-values window whether it is open and whose cursors it shows: the graphic or
// numeric window that last got the focus.
class CursorSource : public Subject {
public:
    void SetCursorWindowOpen(bool open) { cursorWindowOpen_ = open; }
    bool IsCursorWindowOpen() const { return cursorWindowOpen_; }

    void SetCursorSource(WindowDefinition* window) { source_ = window; }
    // Forgets the source only when it is that window.
    void ReleaseCursorSource(const WindowDefinition* window);
    WindowDefinition* GetCursorSource() const { return source_; }
    bool HasCursorSource() const { return source_ != nullptr; }

    // Copies of the source window's cursor records; empty records without a source. These three
    // are defined with the window definitions (windows/model), which hold the records.
    MeasRecord GetLeftCursor() const;
    MeasRecord GetRightCursor() const;
    // True without a source or when both cursor records carry the same measurement number.
    bool CursorsOnSameMeasurement() const;

private:
    bool cursorWindowOpen_ = false;
    WindowDefinition* source_ = nullptr;
};

// The one cursor source of the program.
CursorSource& CursorSourceInstance();
