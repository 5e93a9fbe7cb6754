/*
 * Builds the calibration program's property sheets for graphic and numeric windows and runs the
 * matching one modally. Each page is given the sheet's EditedSettings before it is added. Every
 * kind other than Graphic gets the numeric sheet. For a new graphic window the interval page
 * starts with everything selected.
 */
#include "CalibrationWindowSheets.h"

CCalibrationGraphSheet::CCalibrationGraphSheet(WindowSettings& settings, QWidget* parent)
    : WindowPropertiesSheet(QStringLiteral("Graph Window Properties"), parent, settings,
                            SheetPageMemory::GraphSheet) {
    // The left page edits axis 0 and the right page axis 1.
    left_.SetPageSettings(EditedSettings(), 0);
    right_.SetPageSettings(EditedSettings(), 1);
    AddRangePage(interval_);
    AddPage(left_);
    AddPage(right_);
}

CCalibrationNumSheet::CCalibrationNumSheet(WindowSettings& settings, QWidget* parent)
    : WindowPropertiesSheet(QStringLiteral("Numeric Window Properties"), parent, settings,
                            SheetPageMemory::NumericSheet) {
    columns_.SetPageSettings(EditedSettings());
    AddRangePage(interval_);
    AddPage(columns_);
}

int RunCalibrationWindowSheet(WindowKind kind, WindowSettings& settings, QWidget* parent, bool newWindow) {
    if (kind == WindowKind::Graphic) {
        CCalibrationGraphSheet sheet(settings, parent);
        sheet.IntervalPage().SetSelectAll(newWindow);
        return sheet.DoModal();
    }
    CCalibrationNumSheet sheet(settings, parent);
    return sheet.DoModal();
}
