/*
 * Connects the presentation program to the shared task-program code. InstallPresentationForms runs
 * once, before the application is built, and stores this program's window command ids, properties
 * sheets, export, value and range forms, filter rule, layout type commands and string ids through
 * process-wide setters. PresentationProgramParts then supplies the Open, User Event and Units
 * dialogs, the user-event check, and a frame factory and view factory for each of the three window
 * templates. Export goes through ExportWindowMeasurements, which asks an injectable chooser for
 * the path and turns each export outcome into a message.
 */
#include "PresentationParts.h"

#include "CGraphFrame.h"
#include "CGraphView.h"
#include "ControlStringIds.h"
#include "CursorSource.h"
#include "CursorView.h"
#include "DataStringIds.h"
#include "InsertEventDlg.h"
#include "MessageBoxSink.h"
#include "NumView.h"
#include "OpenTaskDlg.h"
#include "PresentationCommands.h"
#include "PresentationSheets.h"
#include "ProgramParts.h"
#include "SequenceSettings.h"
#include "TextExport.h"
#include "UnitsDlg.h"
#include "WindowLayoutStore.h"
#include "WindowProgramForm.h"
#include "WindowRangeForm.h"
#include "WindowStringIds.h"
#include "WindowValueForm.h"

#include <QFileDialog>

namespace {

namespace Cmd = PresentationCommand;

constexpr int UnitsTemplate = 147;

// A new graphic window's sheet starts on the whole task ("(All)"); the numeric window's never.
int RunPresentationSheet(WindowKind kind, WindowSettings& settings, QWidget* parent, bool newWindow) {
    // Only the graphic kind gets the graph sheet, whose interval page selects all for a new
    // window. Every other kind falls through to the numeric sheet. The dialog's result is returned
    // unchanged.
    if (kind == WindowKind::Graphic) {
        CPresentationGraphSheet sheet(settings, parent);
        sheet.IntervalPage().SetSelectAll(newWindow);
        return sheet.DoModal();
    }
    CPresentationNumSheet sheet(settings, parent);
    return sheet.DoModal();
}

// Fields not set here keep the defaults of WindowCommandIds.
WindowCommandIds PresentationWindowCommandIds() {
    WindowCommandIds ids;
    ids.windowProperties = Cmd::WindowProperties;
    ids.zoomIn = Cmd::ZoomIn;
    ids.zoomOut = Cmd::ZoomOut;
    ids.leftAxisFromZero = Cmd::LeftAxisFromZero;
    ids.leftAxisMinToMax = Cmd::LeftAxisMinToMax;
    ids.rightAxisFromZero = Cmd::RightAxisFromZero;
    ids.rightAxisMinToMax = Cmd::RightAxisMinToMax;
    ids.scrollFirst = Cmd::ScrollFirst;
    ids.scrollBack = Cmd::ScrollBack;
    ids.scrollForward = Cmd::ScrollForward;
    ids.scrollLast = Cmd::ScrollLast;
    ids.exportMeasurements = Cmd::ExportMeasurements;
    return ids;
}

// The Insert User Event dialog relies on a measured record under both cursors.
bool UserEventPossible() {
    // Evaluation stops at the first false test, so the cursors are examined only when the Cursor
    // Values window is open and has a source, and the two cursors are compared only when the left
    // one holds a number.
    const CursorSource& source = CursorSourceInstance();
    return source.IsCursorWindowOpen() && source.HasCursorSource() && source.GetLeftCursor().HasNumber() &&
           source.CursorsOnSameMeasurement();
}

} // namespace

std::optional<std::filesystem::path> ChooseExportPath(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Export (Active Window)"), QString(),
                       QStringLiteral("Text files (*.txt)"));
    // Save mode with a default suffix: a name typed without an extension, such as "week", is saved
    // as "week.txt".
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(QStringLiteral("Export.txt"));
    dialog.setOption(QFileDialog::ReadOnly, false);
    // A cancel and an empty selection both give no path; when several files are selected, only the
    // first is used.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

void ExportWindowMeasurements(const WindowSettings& settings, WindowData& data, QWidget* parent,
                              const ExportPathChooser& choosePath) {
    const std::string pattern = GetShortDatePattern();
    // A null chooser is treated like a cancel, so nothing is written and no message is shown.
    const std::optional<std::filesystem::path> path = choosePath ? choosePath(parent) : std::nullopt;
    if (!path) {
        return;
    }
    // A written file shows nothing, while each of the two failures shows its own message.
    switch (ExportActiveWindow(settings, data, *path, pattern)) {
    case ExportOutcome::Written:
        break;
    case ExportOutcome::NotCreated:
        MessageBoxById(PresentationString::UnableToCreateFile);
        break;
    case ExportOutcome::WriteFailed:
        MessageBoxById(PresentationString::UnableToWriteFile);
        break;
    }
}

void InstallPresentationForms(ExportPathChooser choosePath) {
    WindowProgramForm form;
    form.ids = PresentationWindowCommandIds();
    form.followsMeasurements = false;
    form.newWindowOpensSheet = true;
    form.propertiesSheet = RunPresentationSheet;
    form.eventShown = [](const WindowSettings& settings, int category) {
        return settings.IsEventVisible(category);
    };
    // The chooser is moved into the lambda, so it lives as long as the installed form. By default
    // it is ChooseExportPath.
    form.exportWindow = [choosePath = std::move(choosePath)](const WindowSettings& settings, WindowData& data,
                                                             QWidget* parent) {
        ExportWindowMeasurements(settings, data, parent, choosePath);
    };
    InstallWindowProgramForm(std::move(form));
    InstallWindowValueForm(std::make_unique<StoredWeightValueForm>());
    InstallWindowRangeForm(std::make_unique<CursorIntervalRangeForm>());
    SequenceSettings::SetStoredFiltersOnly(true);
    // Stored windows of the kinds the program has no window of (the status windows) open nothing.
    GetWindowLayoutStore().SetTypeCommands({WindowLayoutStore::NewNumericWindow,
                                            WindowLayoutStore::NewGraphicWindow, 0, 0,
                                            WindowLayoutStore::CursorValues});

    ControlStringIds controls;
    controls.intervalBetweenDays = PresentationString::IntervalBetweenDays;
    SetControlStringIds(controls);
    // The data strings keep the defaults of DataStringIds.
    SetDataStringIds(DataStringIds{});
    WindowStringIds windows;
    windows.legalInterval = PresentationString::LegalInterval;
    windows.skippedTime = PresentationString::SkippedTime;
    windows.selectAlarm = 0; // no Alarm Status window
    windows.confirmActiveAlarm = 0;
    SetWindowStringIds(windows);
}

PresentationParts PresentationProgramParts() {
    PresentationParts parts;
    parts.layout = &ConnectedLayoutStore();
    // Anything but Ok gives no task; otherwise the chosen entry is returned.
    parts.dialogs.openTask = []() -> std::optional<TaskListEntry> {
        COpenTaskDlg dialog(true, DialogParent());
        if (dialog.DoModal() != DialogResult::Ok) {
            return std::nullopt;
        }
        return dialog.GetTask();
    };
    // The results of the User Event and Units dialogs are discarded.
    parts.dialogs.userEvent = [] {
        COInsertEventDlg dialog(DialogParent());
        dialog.DoModal();
    };
    parts.dialogs.units = [] {
        CUnitsDlg dialog(DialogParent(), UnitsTemplate);
        dialog.DoModal();
    };
    // The anonymous-namespace UserEventPossible, stored as a std::function for the application.
    parts.userEventPossible = UserEventPossible;
    // No monitor: the windows take only the program's screen font.
    const WindowViewLinks links{ProgramScreenFont, {}};
    // Each template gets a frame factory and a view factory, and every view factory ignores the
    // Document. The graphic and numeric views get copies of the same links, while the Cursor
    // Values view takes ViewSequenceSettings instead.
    parts.windows[PresentationTemplate::Graphic] = {
        [] { return std::make_unique<CGraphFrame>(); },
        [links](Document&) { return std::make_unique<CGraphView>(links); }};
    parts.windows[PresentationTemplate::Numeric] = {
        [] { return std::make_unique<CNumFrm>(); },
        [links](Document&) { return std::make_unique<CNumView>(links); }};
    parts.windows[PresentationTemplate::CursorValues] = {
        [] { return std::make_unique<CCursorFrm>(); },
        [](Document&) { return std::make_unique<CCursorView>(ViewSequenceSettings); }};
    return parts;
}
