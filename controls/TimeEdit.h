#pragma once

#include "FieldEdit.h"

#include <ctime>
#include <optional>

// The time-of-day part of a point in time, "%H:%M:%S". Up and Down step the hour, minute or
// second under the caret around the clock (23:59:59 plus a second is 00:00:00).
class CTimeEdit : public FieldEdit {
public:
    explicit CTimeEdit(QWidget* parent = nullptr) : FieldEdit(parent, 0) {}

    struct Time {
        int hour;
        int minute;
        int second;
    };
    // Lenient (for stepping): any numbers the local-time conversion takes; strict (for
    // validation): 0-23, 0-59, 0-59.
    static std::optional<Time> ParseTime(const QString& text, bool strict = false);
    static QString TimeText(std::time_t time);

    void Up() override { Step(+1); }
    void Down() override { Step(-1); }

private:
    void Step(int direction);
};
