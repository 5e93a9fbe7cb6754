#pragma once

#include "WindowNumbers.h"
#include "WindowPropertiesSheet.h"
#include "XAxisRangePage.h"
#include "YAxisPage.h"

class QWidget;
class WindowSettings;

// "Graph Window Properties" of the calibration program: the "Interval" page with absolute range
// ends (date and time or measurement numbers, a recorded sequence or all of them) and the two
// axis pages, whose channel lists end with the temperature.
class CCalibrationGraphSheet : public WindowPropertiesSheet {
public:
    explicit CCalibrationGraphSheet(WindowSettings& settings, QWidget* parent = nullptr);

    COXAxisRangePage& IntervalPage() { return interval_; }
    COYAxisPage& LeftAxisPage() { return left_; }

private:
    COXAxisRangePage interval_{COXAxisRangePage::CalibrationForm};
    COYAxisPage left_{COYAxisPage::LeftAxisTemplate};
    COYAxisPage right_{COYAxisPage::RightAxisTemplate};
};

// "Numeric Window Properties" of the calibration program: "Interval" and "Columns".
class CCalibrationNumSheet : public WindowPropertiesSheet {
public:
    explicit CCalibrationNumSheet(WindowSettings& settings, QWidget* parent = nullptr);

    COXAxisRangePage& IntervalPage() { return interval_; }
    COYAxisPageNum& ColumnsPage() { return columns_; }

private:
    COXAxisRangePage interval_{COXAxisRangePage::CalibrationForm};
    COYAxisPageNum columns_;
};

// The calibration properties sheet of a graphic or numeric window; its DialogResult.
int RunCalibrationWindowSheet(WindowKind kind, WindowSettings& settings, QWidget* parent, bool newWindow);
