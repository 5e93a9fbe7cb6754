/*
 * Shows a length of time as days, hours and minutes, or as hours and minutes, and turns the text
 * back into seconds. Fields always puts days in the first slot, so SecondsOf, validation and Step
 * work the same in both forms. Stepping changes one field, turns the fields into seconds and
 * writes them back through IntervalText. That path carries overflowing minutes and hours into the
 * next field. Seconds under a whole minute are dropped from the text.
 */
#include "IntervalEdit.h"

#include "ControlStringIds.h"
#include "DataExchange.h"
#include "FieldText.h"
#include "MessageBoxSink.h"
#include "StringTable.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

constexpr std::int64_t Minute = 60;
constexpr std::int64_t Hour = 3600;
constexpr std::int64_t Day = 86400;

// The 64-bit constants promote the int fields, so large day counts are multiplied without int
// overflow.
std::int64_t SecondsOf(const std::array<int, 3>& fields) {
    return fields[0] * Day + fields[1] * Hour + fields[2] * Minute;
}

int Days(std::int64_t seconds) {
    return int(seconds / Day);
}
int HoursOfDay(std::int64_t seconds) {
    // Hours are taken modulo 24 and minutes modulo 60, the remainders after whole days and hours:
    // 90000 seconds give 1 day, 1 hour and 0 minutes.
    return int(seconds / Hour % 24);
}
int MinutesOfHour(std::int64_t seconds) {
    return int(seconds / Minute % 60);
}

} // namespace

// Without days the fields are shifted by 3, so the hours of "HH:MM" count as the edit's second
// field, matching the slots that Fields fills.
CIntervalEdit::CIntervalEdit(bool withDays, QWidget* parent)
    : FieldEdit(parent, withDays ? 0 : 3), withDays_(withDays) {
    setAlignment(Qt::AlignRight);
}

QSize CIntervalEdit::minimumSizeHint() const {
    // Room for the whole text: a line edit's own hint holds only a character or two.
    constexpr int CaretAndMargins = 6; // the line edit's side margins and the caret
    const QSize base = FieldEdit::minimumSizeHint();
    const QMargins text = textMargins();
    const QMargins contents = contentsMargins();
    // Measures the text of zero seconds ("00:00:00" or "00:00") plus the margins and the caret.
    // The style then turns that content width into the width of a whole line edit.
    const int inner = fontMetrics().horizontalAdvance(IntervalText(0, withDays_)) + CaretAndMargins +
                      text.left() + text.right() + contents.left() + contents.right();
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int width =
        style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, base.height()), this).width();
    return {std::max(width, base.width()), base.height()};
}

QString CIntervalEdit::IntervalText(std::int64_t seconds, bool withDays) {
    if (withDays) {
        return FieldsText({Days(seconds), HoursOfDay(seconds), MinutesOfHour(seconds)}, 3, QLatin1Char(':'));
    }
    // Without days, hours are still taken modulo 24, so whole days are dropped: 90000 seconds show
    // as "01:00".
    return FieldsText({HoursOfDay(seconds), MinutesOfHour(seconds), 0}, 2, QLatin1Char(':'));
}

void CIntervalEdit::SetInterval(std::int64_t seconds) {
    setText(IntervalText(seconds, withDays_));
}

std::optional<std::array<int, 3>> CIntervalEdit::Fields() const {
    const auto read = ReadFields(text(), withDays_ ? 3 : 2);
    if (!read) {
        return std::nullopt;
    }
    if (withDays_) {
        return *read;
    }
    // Without days, the two numbers go into the hours and minutes slots and days are 0, so
    // SecondsOf needs only one form.
    return std::array<int, 3>{0, (*read)[0], (*read)[1]};
}

std::int64_t CIntervalEdit::GetInterval() const {
    const auto fields = Fields();
    return fields ? SecondsOf(*fields) : 0;
}

void CIntervalEdit::ValidateInterval(DataExchange& dx, std::int64_t minSeconds, std::int64_t maxSeconds) {
    if (!dx.IsSaving()) {
        return;
    }
    const ControlStringIds& ids = GetControlStringIds();
    const auto fields = Fields();
    if (!fields) {
        MessageBoxById(withDays_ ? ids.validIntervalDays : ids.validInterval);
        dx.Fail(this);
    }
    const std::int64_t seconds = SecondsOf(*fields);
    // Both bounds are inclusive.
    if (seconds >= minSeconds && seconds <= maxSeconds) {
        return;
    }
    const int id = withDays_ ? ids.intervalBetweenDays : ids.intervalBetween;
    const QString format = LoadProgramString(id);
    // The bounds are split into days, hours and minutes as the text would show them: 5400 seconds
    // fill the hour and minute places with 1 and 30.
    const QString text =
        withDays_ ? FormatText(format, Days(minSeconds), HoursOfDay(minSeconds), MinutesOfHour(minSeconds),
                               Days(maxSeconds), HoursOfDay(maxSeconds), MinutesOfHour(maxSeconds))
                  : FormatText(format, HoursOfDay(minSeconds), MinutesOfHour(minSeconds),
                               HoursOfDay(maxSeconds), MinutesOfHour(maxSeconds));
    MessageBoxText(text, MessageButtons::Ok, MessageIcon::Automatic, id);
    dx.Fail(this);
}

void CIntervalEdit::Step(int direction) {
    auto fields = Fields();
    if (!fields) {
        return;
    }
    // Without days the days slot is never stepped, so a caret field of 0 is taken as the hours.
    const int field = withDays_ ? CaretField() : std::max(1, CaretField());
    std::array<int, 3>& f = *fields;
    if (direction > 0) {
        ++f[std::size_t(field)];
    } else if (f[std::size_t(field)] > 0) {
        --f[std::size_t(field)];
    } else if (field == 2 && f[1] > 0) {
        --f[1];
        f[2] = 59;
    } else {
        return;
    }
    // The text is rebuilt from the seconds, so a field carries over. Minutes of "00:59" stepped up
    // give "01:00". Without days, hours of "23:00" stepped up give "00:00".
    ShowStepped(IntervalText(SecondsOf(f), withDays_), field);
}
