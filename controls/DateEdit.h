#pragma once

#include "FieldEdit.h"

#include <ctime>
#include <optional>

// The date part of a point in time, "%y-%m-%d". Two-digit years up to 43 are 20xx, the others
// 19xx. Up and Down step the year, month or day under the caret within 1974-2035.
class CDateEdit : public FieldEdit {
public:
    explicit CDateEdit(QWidget* parent = nullptr) : FieldEdit(parent, 0) {}

    struct Date {
        int year; // four digits
        int month;
        int day;
    };
    // The date of the text. Lenient (for stepping): fields out of range carry over as the local
    // time conversion gives them (day 30 of February is the 2nd of March); strict (for
    // validation): the month must be 1-12 and the day within the month.
    static std::optional<Date> ParseDate(const QString& text, bool strict = false);
    static QString DateText(std::time_t time);

    void Up() override { Step(+1); }
    void Down() override { Step(-1); }

private:
    void Step(int direction);
};
