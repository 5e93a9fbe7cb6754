/*
 * Joins a date edit and a time edit into one time_t. Setting writes both texts and remembers the
 * time; reading gives back that time while both texts still show it, and otherwise converts the
 * leniently parsed texts. The skipped-time check and the validation use the strict parses.
 */
#include "DateTimeEdit.h"

#include "ControlStringIds.h"
#include "DataExchange.h"
#include "DateEdit.h"
#include "DbTime.h"
#include "FieldText.h"
#include "MessageBoxSink.h"
#include "TimeEdit.h"

void DateTimeEdit::SetDateTime(std::time_t time) {
    time_->setText(CTimeEdit::TimeText(time));
    date_->setText(CDateEdit::DateText(time));
    set_ = time;
}

std::time_t DateTimeEdit::GetDateTime() const {
    // Comparing the texts gives back the exact instant set, even for a time in the repeated hour,
    // which a new conversion could place in the other pass.
    if (time_->text() == CTimeEdit::TimeText(set_) && date_->text() == CDateEdit::DateText(set_)) {
        return set_;
    }
    const auto date = CDateEdit::ParseDate(date_->text());
    const auto time = CTimeEdit::ParseTime(time_->text());
    if (!date || !time) {
        return 0;
    }
    return LocalTimeOf(date->year, date->month, date->day, time->hour, time->minute, time->second)
        .value_or(0);
}

bool DateTimeEdit::IsSkippedTime() const {
    const auto date = CDateEdit::ParseDate(date_->text(), true);
    const auto time = CTimeEdit::ParseTime(time_->text(), true);
    if (!date || !time) {
        return false;
    }
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0; e.g. 2024-03-31 becomes year 124, month 2,
    // day 31.
    fields.tm_year = date->year - 1900;
    fields.tm_mon = date->month - 1;
    fields.tm_mday = date->day;
    fields.tm_hour = time->hour;
    fields.tm_min = time->minute;
    fields.tm_sec = time->second;
    return IsSkippedLocalTime(fields);
}

void DateTimeEdit::ValidateDateTime(DataExchange& dx) const {
    // In the loading direction nothing is checked.
    if (!dx.IsSaving()) {
        return;
    }
    const bool dateValid = CDateEdit::ParseDate(date_->text(), true).has_value();
    const bool timeValid = CTimeEdit::ParseTime(time_->text(), true).has_value();
    if (dateValid && timeValid) {
        return;
    }
    MessageBoxById(GetControlStringIds().validTime);
    // A bad date makes the date edit fail first; the time edit's Fail follows in each failing
    // case.
    if (!dateValid) {
        dx.Fail(date_);
    }
    dx.Fail(time_);
}

void SubclassDateTime(ControlMap& controls, DateTimeEdit& edit, int dateId, int dateSpinId, int timeId,
                      int timeSpinId) {
    SubclassEditSpin(controls, *edit.Date(), dateId, dateSpinId);
    SubclassEditSpin(controls, *edit.Time(), timeId, timeSpinId);
}
