/*
 * Builds the presentation program's property sheets on the shared window sheet, giving each of
 * their own pages the sheet's EditedSettings() before adding it.
 */
#include "PresentationSheets.h"

#include "StandardCommands.h"

PresentationWindowSheet::PresentationWindowSheet(const QString& caption, QWidget* parent,
                                                 WindowSettings& settings, SheetPageMemory::Sheet memory)
    : WindowPropertiesSheet(caption, parent, settings, memory), settings_(settings) {
    // The Events page edits EditedSettings(), not the window's settings directly.
    events_.SetPageSettings(EditedSettings());
}

// On OK only the event mask is copied here from EditedSettings() into the window's settings,
// before the base sheet finishes its own closing.
void PresentationWindowSheet::done(int result) {
    if (result == DialogResult::Ok) {
        settings_.SetEventMask(EditedSettings().GetEventMask());
    }
    WindowPropertiesSheet::done(result);
}

CPresentationGraphSheet::CPresentationGraphSheet(WindowSettings& settings, QWidget* parent)
    : PresentationWindowSheet(QStringLiteral("Graph Window Properties"), parent, settings,
                              SheetPageMemory::GraphSheet) {
    // Index 0 and 1 tell the two y-axis pages apart; both work on the same EditedSettings().
    left_.SetPageSettings(EditedSettings(), 0);
    right_.SetPageSettings(EditedSettings(), 1);
    AddRangePage(IntervalPage());
    AddPage(left_);
    AddPage(right_);
    AddPage(EventsPage());
}

CPresentationNumSheet::CPresentationNumSheet(WindowSettings& settings, QWidget* parent)
    : PresentationWindowSheet(QStringLiteral("Numeric Window Properties"), parent, settings,
                              SheetPageMemory::NumericSheet) {
    columns_.SetPageSettings(EditedSettings());
    AddRangePage(IntervalPage());
    AddPage(columns_);
    AddPage(EventsPage());
}
