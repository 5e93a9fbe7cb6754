#include "DateTimeEdit.h"

#include "ControlStringIds.h"
#include "DataExchange.h"
#include "DateEdit.h"
#include "FieldText.h"
#include "MessageBoxSink.h"
#include "TimeEdit.h"

void DateTimeEdit::SetDateTime(std::time_t time) {
    time_->setText(CTimeEdit::TimeText(time));
    date_->setText(CDateEdit::DateText(time));
}

std::time_t DateTimeEdit::GetDateTime() const {
    const auto date = CDateEdit::ParseDate(date_->text());
    const auto time = CTimeEdit::ParseTime(time_->text());
    if (!date || !time) {
        return 0;
    }
    return LocalTimeOf(date->year, date->month, date->day, time->hour, time->minute, time->second)
        .value_or(0);
}

void DateTimeEdit::ValidateDateTime(DataExchange& dx) const {
    if (!dx.IsSaving()) {
        return;
    }
    const bool dateValid = CDateEdit::ParseDate(date_->text(), true).has_value();
    const bool timeValid = CTimeEdit::ParseTime(time_->text(), true).has_value();
    if (dateValid && timeValid) {
        return;
    }
    MessageBoxById(GetControlStringIds().validTime);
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
