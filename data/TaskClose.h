#pragma once

class MeasurementControl;
class OpenWindowsLayout;

// The close of the open task, the same in every program and on every way there (File > Close, New,
// Open, Exit, the main window's close box): a task is closed only once no sequence is under way in
// it, and its locks are kept until then.

// While a sequence is under way (any state but idle, a pause among them) asks "This action will
// stop the measurement" with OK and Cancel: true when nothing is under way or OK was chosen. With
// OK the task counts as closing: what cannot be stored from then on is said once, when it closes.
bool ConfirmSequenceEnd(const MeasurementControl* measurement);

// The last step of the close, once no sequence is under way: stores the task's window layout (when
// given), says in one message every measurement received and not stored and what else could not be
// stored, and marks the task closed, which gives its locks up.
void CloseEndedTask(OpenWindowsLayout* layout);
