#pragma once

#include "WindowPropertiesSheet.h"
#include "XAxisPage.h"
#include "YAxisPage.h"

// "Graph Window Properties": the "Interval", "Left Y-axis" and "Right Y-axis" pages on the
// graphic window's settings.
class CGraphWindowSheet : public WindowPropertiesSheet {
public:
    CGraphWindowSheet(WindowSettings& settings, QWidget* parent = nullptr,
                      const QString& caption = QStringLiteral("Graph Window Properties"));

    COXAxisPage& IntervalPage() { return interval_; }
    COYAxisPage& LeftAxisPage() { return left_; }
    COYAxisPage& RightAxisPage() { return right_; }

private:
    COXAxisPage interval_;
    COYAxisPage left_{COYAxisPage::LeftAxisTemplate};
    COYAxisPage right_{COYAxisPage::RightAxisTemplate};
};

// "Numeric Window Properties": the "Interval" and "Columns" pages on the numeric window's
// settings.
class COWindowPropertiesNum : public WindowPropertiesSheet {
public:
    explicit COWindowPropertiesNum(WindowSettings& settings, QWidget* parent = nullptr);

    COXAxisPage& IntervalPage() { return interval_; }
    COYAxisPageNum& ColumnsPage() { return columns_; }

private:
    COXAxisPage interval_;
    COYAxisPageNum columns_;
};
