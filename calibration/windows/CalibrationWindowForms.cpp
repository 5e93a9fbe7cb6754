/*
 * Switches the shared measurement window machinery to calibration behaviour and back, and
 * implements "View Settings..." of the Cursor Values window. Installing puts calibration value,
 * range, channel, view and program forms in place and limits the stored window-type commands.
 * Removing clears each form and restores the online commands. The cursor view's action captures
 * the links by value, so it keeps its own copy of the sequence source, monitor pointer and sheet
 * callback.
 */
#include "CalibrationWindowForms.h"

#include "COException.h"
#include "CalibrationChannelForm.h"
#include "CalibrationSequenceSettings.h"
#include "CalibrationViewForm.h"
#include "CalibrationWindowSheets.h"
#include "CursorSource.h"
#include "Messages.h"
#include "ModalEditFlag.h"
#include "WindowDefinition.h"
#include "WindowLayoutStore.h"
#include "WindowProgramForm.h"
#include "WindowRangeForm.h"
#include "WindowValueForm.h"

namespace {

constexpr int UnableToFindSequence = 214;

} // namespace

void InstallCalibrationWindowForms(const CalibrationWindowLinks& links) {
    InstallWindowValueForm(std::make_unique<SignalValueForm>());
    InstallWindowRangeForm(std::make_unique<CursorIntervalRangeForm>());
    InstallWindowChannelForm(std::make_unique<CalibrationChannelForm>(links.currentSequence));
    InstallWindowViewForm(std::make_unique<CalibrationViewForm>());
    // Only the properties sheet is set on the program form; its other members keep their defaults.
    WindowProgramForm program;
    program.propertiesSheet = RunCalibrationWindowSheet;
    InstallWindowProgramForm(std::move(program));
    // The calibration program has no measurement status or alarm window to restore.
    GetWindowLayoutStore().SetTypeCommands({WindowLayoutStore::NewNumericWindow,
                                            WindowLayoutStore::NewGraphicWindow, 0, 0,
                                            WindowLayoutStore::CursorValues});
}

void RemoveCalibrationWindowForms() {
    InstallWindowValueForm(nullptr);
    InstallWindowRangeForm(nullptr);
    InstallWindowChannelForm(nullptr);
    InstallWindowViewForm(nullptr);
    InstallWindowProgramForm({});
    GetWindowLayoutStore().SetTypeCommands(WindowLayoutStore::OnlineTypeCommands);
}

void ViewCalibrationSequenceSettings(const CalibrationWindowLinks& links) {
    const WindowDefinition* source = CursorSourceInstance().GetCursorSource();
    // Without a source window there is no cursor to look the sequence up by.
    if (source == nullptr) {
        return;
    }
    // The left cursor's record is read before any sequence is loaded; it is the measurement whose
    // sequence is looked up.
    const MeasRecord left = source->Settings().GetLeftCursorRecord();
    CalibrationSequenceSettings sequence;
    sequence.SetMonitor(links.monitor);
    // If loading the task's sequences throws a COException, the exception is shown as a message
    // and no sheet opens.
    try {
        sequence.LoadTaskSequence();
    } catch (const COException& exception) {
        ShowMessageException(exception);
        return;
    }
    // The cursors stay held from here until the function returns, including the return after the
    // not-found message.
    const ScopedModalEdit cursorsHeld;
    if (!sequence.LoadSequenceAt(left)) {
        ShowMessage(UnableToFindSequence);
        return;
    }
    // A read-only sheet changes nothing, so nothing is saved, OK or Cancel.
    if (links.viewSequenceSheet) {
        links.viewSequenceSheet(sequence);
    }
}

std::unique_ptr<CCursorView> MakeCalibrationCursorView(const CalibrationWindowLinks& links) {
    return std::make_unique<CCursorView>(
        CCursorView::ViewSettingsAction{[links] { ViewCalibrationSequenceSettings(links); }});
}
