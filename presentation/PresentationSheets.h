#pragma once

#include "EventsPage.h"
#include "WindowPropertiesSheet.h"
#include "XAxisRangePage.h"
#include "YAxisPage.h"

// What the presentation windows' sheets add to the shared ones: the "Events" page, whose choice
// OK writes into the window's settings with the rest.
class PresentationWindowSheet : public WindowPropertiesSheet {
public:
    PresentationWindowSheet(const QString& caption, QWidget* parent, WindowSettings& settings,
                            SheetPageMemory::Sheet memory);

    COEventsPage& EventsPage() { return events_; }
    COXAxisRangePage& IntervalPage() { return interval_; }

    void done(int result) override;

private:
    WindowSettings& settings_;
    COXAxisRangePage interval_{COXAxisRangePage::PresentationForm};
    COEventsPage events_;
};

// "Graph Window Properties" of the presentation program: "Interval", "Left Y-axis", "Right
// Y-axis" and "Events" on the graphic window's settings. A new window's sheet asks the "Interval"
// page for the whole task first (IntervalPage().SetSelectAll(true)).
class CPresentationGraphSheet : public PresentationWindowSheet {
public:
    explicit CPresentationGraphSheet(WindowSettings& settings, QWidget* parent = nullptr);

    COYAxisPage& LeftAxisPage() { return left_; }
    COYAxisPage& RightAxisPage() { return right_; }

private:
    COYAxisPage left_{COYAxisPage::LeftAxisTemplate};
    COYAxisPage right_{COYAxisPage::RightAxisTemplate};
};

// "Numeric Window Properties" of the presentation program: "Interval", "Columns" and "Events" on
// the numeric window's settings.
class CPresentationNumSheet : public PresentationWindowSheet {
public:
    explicit CPresentationNumSheet(WindowSettings& settings, QWidget* parent = nullptr);

    COYAxisPageNum& ColumnsPage() { return columns_; }

private:
    COYAxisPageNum columns_;
};
