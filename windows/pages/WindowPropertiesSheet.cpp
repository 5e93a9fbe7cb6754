/*
 * Runs a window properties sheet on a copy of the window's settings and writes the copy back on
 * OK. CommitPageSettings copies the page-edited values and the curves; CommitRangeEnds copies the
 * range ends, and it runs only when the range page was created. The copy's curves are pointed at
 * the copy when the sheet is built, and at the window's settings when committed. The active page
 * index is stored when the sheet is destroyed and becomes the start page next time.
 */
#include "WindowPropertiesSheet.h"

#include "OpenManual.h"
#include "PropertyPage.h"
#include "StandardCommands.h"
#include "XAxisRangePage.h"

#include <QPushButton>

namespace {

int StartPage(SheetPageMemory::Sheet memory) {
    const int remembered = GetSheetPageMemory().Page(memory);
    // A negative remembered page means none was stored, so the first page opens.
    return remembered < 0 ? 0 : remembered;
}

} // namespace

void CommitPageSettings(const WindowSettings& edited, WindowSettings& settings) {
    settings.SetNumberMode(edited.IsNumberMode());
    settings.SetNumberSpan(edited.GetNumberSpan());
    settings.SetTimeSpan(edited.GetTimeSpan());
    settings.SetAveraging(edited.IsAveraging());
    settings.SetAverageLength(edited.GetAverageLength());
    // Scaling is copied for axes 0 and 1, the left and right axes.
    for (int axis = 0; axis < 2; ++axis) {
        settings.SetAutoScaleMode(axis, edited.GetAutoScaleMode(axis));
        settings.SetAutoScaleMin(axis, edited.GetAutoScaleMin(axis));
        settings.SetAutoScaleMax(axis, edited.GetAutoScaleMax(axis));
    }
    settings.Curves() = edited.Curves();
    // Each committed curve is pointed at settings, keeping its own sequence settings.
    for (CurveEntry& curve : settings.Curves()) {
        curve.SetContext(curve.GetSequenceSettings(), &settings);
    }
}

void CommitRangeEnds(const WindowSettings& edited, WindowSettings& settings) {
    settings.SetRangeFirstNum(edited.GetRangeFirstNum());
    settings.SetRangeLastNum(edited.GetRangeLastNum());
    settings.SetRangeFirstTime(edited.GetStoredFirstTime());
    settings.SetRangeLastTime(edited.GetRangeLastTime());
}

WindowPropertiesSheet::WindowPropertiesSheet(const QString& caption, QWidget* parent,
                                             WindowSettings& settings, SheetPageMemory::Sheet memory)
    : PropertySheet(caption, parent, StartPage(memory)), settings_(settings), edited_(settings),
      memory_(memory) {
    // The copy's curves get the copy as their window settings, so the pages' edits stay within
    // edited_.
    for (CurveEntry& curve : edited_.Curves()) {
        curve.SetContext(curve.GetSequenceSettings(), &edited_);
    }
}

void WindowPropertiesSheet::OnInitDialog() {
    ApplyButton()->hide();
    HelpButton()->show();
    PropertySheet::OnInitDialog();
}

void WindowPropertiesSheet::OnDestroyWindow() {
    // The page is remembered under this sheet's kind, which StartPage reads next time.
    GetSheetPageMemory().SetPage(memory_, ActiveIndex());
}

void WindowPropertiesSheet::OnHelp() {
    OpenManual();
}

void WindowPropertiesSheet::done(int result) {
    // Cancel and any other result skip both commits and leave the window's settings untouched.
    if (result == DialogResult::Ok) {
        CommitPageSettings(edited_, settings_);
        // A range page never opened has written nothing; the window's range may have moved on.
        if (rangePage_ != nullptr && rangePage_->IsCreated()) {
            CommitRangeEnds(edited_, settings_);
        }
    }
    PropertySheet::done(result);
}

void WindowPropertiesSheet::AddRangePage(COXAxisRangePage& page) {
    page.SetPageSettings(edited_);
    AddPage(page);
    // Kept so that done can ask whether the page was ever created.
    rangePage_ = &page;
}
