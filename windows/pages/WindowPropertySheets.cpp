/*
 * Builds the graph and numeric properties sheets: each page is pointed at the sheet's edited copy
 * before it is added, with the Interval page first.
 */
#include "WindowPropertySheets.h"

CGraphWindowSheet::CGraphWindowSheet(WindowSettings& settings, QWidget* parent, const QString& caption)
    : WindowPropertiesSheet(caption, parent, settings, SheetPageMemory::GraphSheet) {
    interval_.SetPageSettings(EditedSettings());
    // Axes 0 and 1 choose which curves each y-axis page lists and stores.
    left_.SetPageSettings(EditedSettings(), 0);
    right_.SetPageSettings(EditedSettings(), 1);
    AddPage(interval_);
    AddPage(left_);
    AddPage(right_);
}

COWindowPropertiesNum::COWindowPropertiesNum(WindowSettings& settings, QWidget* parent)
    : WindowPropertiesSheet(QStringLiteral("Numeric Window Properties"), parent, settings,
                            SheetPageMemory::NumericSheet) {
    interval_.SetPageSettings(EditedSettings());
    columns_.SetPageSettings(EditedSettings());
    AddPage(interval_);
    AddPage(columns_);
}
