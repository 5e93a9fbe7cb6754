/*
 * Builds the "Interval" page that sets the window's range by absolute ends, either dates and times
 * or measurement numbers, with a combo that can fill both pairs from one recorded sequence or from
 * all of them. listed_ holds the sequences in combo order, so that OnSequenceSelected and
 * SelectSequenceOfRange can map between an entry and its sequence. DoDataExchange validates the
 * checked mode on save but exchanges both pairs, and it uses RangeEnd for the end time so that a
 * repeated clock hour is read correctly. The rolling-average group exists only for the
 * presentation form, and every use checks it first.
 */
#include "XAxisRangePage.h"

#include "BoundAccessor.h"
#include "ControlStringIds.h"
#include "DateEdit.h"
#include "DbTime.h"
#include "FocusHandler.h"
#include "IntEdit.h"
#include "IntervalModeRadios.h"
#include "MessageBoxSink.h"
#include "TaskSequenceSpans.h"
#include "TimeEdit.h"
#include "WindowSettings.h"
#include "WindowStringIds.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int NumberModePosition = 1;
// Text of combo entry 0; the listed sequences follow it, so combo index i stands for listed_[i -
// 1].
const QString AllSequences = QStringLiteral("(All)");

// A grid of the rows "From:" and "To:" below the radio button that heads the group.
QGridLayout* EndsGrid(QGroupBox& box, QRadioButton& heading) {
    // Row 0 holds the heading radio across all three columns, and row 1 holds the end labels over
    // columns 1 and 2; the caller adds its rows from row 2 on, with their labels in column 0.
    auto* grid = new QGridLayout(&box);
    grid->addWidget(&heading, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("From:"), &box), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("To:"), &box), 1, 2);
    grid->setColumnMinimumWidth(1, 130);
    grid->setColumnMinimumWidth(2, 130);
    return grid;
}

} // namespace

COXAxisRangePage::COXAxisRangePage(const Form& form)
    : PropertyPage(130, QStringLiteral("Interval")), form_(form) {
    if (form_.rollingAverage) {
        rolling_ = std::make_unique<RollingAverageGroup>(RollingTime, RollingTimeSpin, MaxRollingTime);
    }
}

COXAxisRangePage::~COXAxisRangePage() = default;

bool COXAxisRangePage::TimeMode() const {
    // Anything but the number position, including no radio checked, counts as time mode.
    return mode_.Checked() != NumberModePosition;
}

void COXAxisRangePage::CreateControls() {
    auto* sequenceBox = new QGroupBox(QStringLiteral("Measurement &Sequence"), this);
    sequences_ = new QComboBox(sequenceBox);
    sequences_->setEditable(false);
    sequences_->setMinimumContentsLength(24);
    (new QVBoxLayout(sequenceBox))->addWidget(sequences_);
    Bind(SequenceCombo, sequences_);

    auto* time = new QRadioButton(QStringLiteral("&Time"), this);
    auto* timeBox = new QGroupBox(this);
    from_ = DateTimeEdit(new CDateEdit(timeBox), new CTimeEdit(timeBox));
    to_ = DateTimeEdit(new CDateEdit(timeBox), new CTimeEdit(timeBox));
    QGridLayout* timeGrid = EndsGrid(*timeBox, *time);
    timeGrid->addWidget(new QLabel(QStringLiteral("Date:"), timeBox), 2, 0);
    timeGrid->addLayout(from_.Date()->MakeRow(), 2, 1);
    timeGrid->addLayout(to_.Date()->MakeRow(), 2, 2);
    timeGrid->addWidget(new QLabel(QStringLiteral("Time:"), timeBox), 3, 0);
    timeGrid->addLayout(from_.Time()->MakeRow(), 3, 1);
    timeGrid->addLayout(to_.Time()->MakeRow(), 3, 2);

    auto* number = new QRadioButton(QStringLiteral("&Measurement Number"), this);
    auto* numberBox = new QGroupBox(this);
    firstNumber_ = new CIntEdit(GetControlStringIds().numberBetween, numberBox);
    lastNumber_ = new CIntEdit(GetControlStringIds().numberBetween, numberBox);
    QGridLayout* numberGrid = EndsGrid(*numberBox, *number);
    numberGrid->addWidget(new QLabel(QStringLiteral("Number:"), numberBox), 2, 0);
    numberGrid->addLayout(firstNumber_->MakeRow(), 2, 1);
    numberGrid->addLayout(lastNumber_->MakeRow(), 2, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sequenceBox);
    layout->addWidget(timeBox);
    layout->addWidget(numberBox);
    if (rolling_) {
        layout->addWidget(rolling_->Create(*this, BindingMap()));
    }
    layout->addStretch();

    SetUpIntervalModeRadios(BindingMap(), mode_, time, number, [this] { UpdateIntervalMode(); });
    // Putting the focus into an edit checks the mode it belongs to.
    for (QWidget* edit : {static_cast<QWidget*>(from_.Date()), static_cast<QWidget*>(from_.Time()),
                          static_cast<QWidget*>(to_.Date()), static_cast<QWidget*>(to_.Time())}) {
        OnFocusIn(edit, [this, time] {
            time->setChecked(true);
            UpdateIntervalMode();
        });
    }
    for (QWidget* edit : {static_cast<QWidget*>(firstNumber_), static_cast<QWidget*>(lastNumber_)}) {
        OnFocusIn(edit, [this, number] {
            number->setChecked(true);
            UpdateIntervalMode();
        });
    }
    // Only a choice of the user's; filling and selecting by the page do not count.
    connect(sequences_, &QComboBox::activated, this, [this] { OnSequenceSelected(); });
}

void COXAxisRangePage::OnInitDialog() {
    SubclassDateTime(BindingMap(), from_, FromDate, FromDateSpin, FromTime, FromTimeSpin);
    SubclassDateTime(BindingMap(), to_, ToDate, ToDateSpin, ToTime, ToTimeSpin);
    SubclassEditSpin(BindingMap(), *firstNumber_, FirstNumber, FirstNumberSpin);
    SubclassEditSpin(BindingMap(), *lastNumber_, LastNumber, LastNumberSpin);
    firstNumber_->SetRange(-NumberLimit, NumberLimit);
    lastNumber_->SetRange(-NumberLimit, NumberLimit);
    if (rolling_) {
        rolling_->Subclass(BindingMap());
    }
    PropertyPage::OnInitDialog();
    // The combo is filled after the base initialisation, and FillSequenceCombo leaves its last
    // entry current. With selectAll_ set, the page then switches to "(All)" and fills the edits
    // with the whole task's range; the flag is cleared so that this happens only once.
    FillSequenceCombo();
    if (selectAll_) {
        sequences_->setCurrentIndex(0);
        OnSequenceSelected();
        selectAll_ = false;
    }
}

bool COXAxisRangePage::OnSetActive() {
    // The first activation skips the reload; each later one refreshes the controls from the
    // settings before the mode is applied to the rolling group.
    if (activated_) {
        UpdateData(false);
    }
    activated_ = true;
    UpdateIntervalMode();
    return PropertyPage::OnSetActive();
}

void COXAxisRangePage::UpdateIntervalMode() {
    if (rolling_) {
        rolling_->UpdateMode(Controls(), TimeMode());
    }
}

void COXAxisRangePage::FillSequenceCombo() {
    sequences_->clear();
    sequences_->addItem(AllSequences);
    listed_ = TaskSequenceSpans::ListRecorded();
    for (const SequenceSpan& sequence : listed_) {
        sequences_->addItem(QString::fromStdString(sequence.name));
    }
    // Selects the last entry. With three sequences listed, the count is 4 and index 3 is
    // listed_[2]; with none listed, only "(All)" exists and index 0 is chosen.
    sequences_->setCurrentIndex(sequences_->count() - 1);
}

void COXAxisRangePage::OnSequenceSelected() {
    const int entry = sequences_->currentIndex();
    // "(All)": from the first listed sequence to the last one; none listed, nothing to take.
    if (entry < 0 || listed_.empty() || entry > static_cast<int>(listed_.size())) {
        return;
    }
    // Entry 2 takes listed_[1] for both ends, while entry 0 takes the start of listed_.front() and
    // the end of listed_.back(). The time edits and the number edits are both set, whichever mode
    // is checked.
    const SequenceSpan& first = entry == 0 ? listed_.front() : listed_[static_cast<std::size_t>(entry - 1)];
    const SequenceSpan& last = entry == 0 ? listed_.back() : first;
    from_.SetDateTime(first.startTime);
    firstNumber_->SetInt(first.startNum);
    to_.SetDateTime(last.stopTime);
    lastNumber_->SetInt(last.stopNum);
}

std::time_t COXAxisRangePage::RangeEnd() const {
    const std::time_t from = from_.GetDateTime();
    const std::time_t to = to_.GetDateTime();
    // A zero end is returned unchanged. For example, with From at 01:40 and To at 01:20 on the day
    // the clock repeats the hour from 01:00, RepeatedHourSecondPass gives 01:20 of the second
    // pass, which lies after the start and becomes the end.
    if (to != 0 && to <= from) {
        if (const std::optional<std::time_t> second = RepeatedHourSecondPass(to); second && *second > from) {
            return *second;
        }
    }
    return to;
}

void COXAxisRangePage::ValidateRange(DataExchange& dx) const {
    if (TimeMode()) {
        from_.ValidateDateTime(dx);
        to_.ValidateDateTime(dx);
        const WindowStringIds& ids = GetWindowStringIds();
        for (const DateTimeEdit* end : {&from_, &to_}) {
            if (end->IsSkippedTime()) {
                // A time inside the hour the clock skips fails on its time edit; when
                // ids.skippedTime is 0, the general interval message is shown instead.
                MessageBoxById(ids.skippedTime != 0 ? ids.skippedTime : ids.legalInterval);
                dx.Fail(end->Time());
            }
        }
        // RangeEnd is compared rather than the raw To time, so an end in the second pass of a
        // repeated hour passes, while an end equal to the start fails.
        if (RangeEnd() <= from_.GetDateTime()) {
            MessageBoxById(ids.legalInterval);
            dx.Fail(to_.Date());
        }
        return;
    }
    firstNumber_->ValidateInt(dx);
    lastNumber_->ValidateInt(dx);
    // Equal numbers pass, so a range of one measurement is allowed, whereas equal times are not.
    if (lastNumber_->GetInt() < firstNumber_->GetInt()) {
        MessageBoxById(GetWindowStringIds().legalInterval);
        dx.Fail(lastNumber_);
    }
}

void COXAxisRangePage::SelectSequenceOfRange() {
    const WindowSettings& settings = *settings_;
    const std::optional<SequenceSpan> found =
        settings.IsNumberMode() ? TaskSequenceSpans::FindSequenceByNumbers(settings.GetRangeFirstNum(),
                                                                           settings.GetRangeLastNum())
                                : TaskSequenceSpans::FindSequenceByTimes(settings.GetRangeFirstTime(),
                                                                         settings.GetRangeLastTime());
    // Sequences are matched by numCount. When nothing is found, no entry matches and index -1
    // leaves the combo with no current entry; a match at listed_[k] selects combo index k + 1.
    const auto entry = std::find_if(listed_.begin(), listed_.end(), [&found](const SequenceSpan& listed) {
        return found && listed.numCount == found->numCount;
    });
    sequences_->setCurrentIndex(entry != listed_.end() ? static_cast<int>(entry - listed_.begin()) + 1 : -1);
}

void COXAxisRangePage::DoDataExchange(DataExchange& dx) {
    WindowSettings& settings = *settings_;
    const bool timeMode = TimeMode();
    if (dx.IsSaving()) {
        if (rolling_) {
            rolling_->Validate(dx, timeMode);
        }
        ValidateRange(dx);
    }
    const BoundAccessor<int> numberMode(settings, &WindowSettings::IsNumberMode,
                                        &WindowSettings::SetNumberMode);
    numberMode.Exchange(dx, [&](auto get, auto set) { ExchangeRadio(dx, mode_, get, set); });
    if (rolling_) {
        rolling_->ExchangeAveraging(dx, settings);
        const BoundAccessor<int> length(settings, &WindowSettings::GetAverageLength,
                                        &WindowSettings::SetAverageLength);
        length.Exchange(dx, [&](auto get, auto set) { ExchangeInt(dx, rolling_->CountEdit(), get, set); });
    }
    if (dx.IsLoading()) {
        // The numbers proposed never reach below the first measurement (the page edits a copy).
        settings.StartNumbersAtFirstMeasurement();
    }
    // The numbers are exchanged in both modes, so saving in time mode also writes the number edits
    // back.
    const BoundAccessor<int> firstNumber(settings, &WindowSettings::GetRangeFirstNum,
                                         &WindowSettings::SetRangeFirstNum);
    firstNumber.Exchange(dx, [&](auto get, auto set) { ExchangeInt(dx, firstNumber_, get, set); });
    const BoundAccessor<int> lastNumber(settings, &WindowSettings::GetRangeLastNum,
                                        &WindowSettings::SetRangeLastNum);
    lastNumber.Exchange(dx, [&](auto get, auto set) { ExchangeInt(dx, lastNumber_, get, set); });

    if (dx.IsSaving()) {
        if (rolling_) {
            rolling_->ExchangeLength(dx, settings, timeMode);
        }
        // Both pairs are stored; a pair of the unchecked mode that does not read as a time keeps
        // the stored one instead of turning into 1970.
        const std::time_t from = from_.GetDateTime();
        // RangeEnd is stored rather than the raw To time, so an end in a repeated hour keeps its
        // second pass.
        const std::time_t to = RangeEnd();
        if (from != 0) {
            dx.Store([&settings, from] { settings.SetRangeFirstTime(from); });
        }
        if (to != 0) {
            dx.Store([&settings, to] { settings.SetRangeLastTime(to); });
        }
        return;
    }
    // The combo entry is chosen from the stored range before the time edits are filled.
    // setCurrentIndex does not raise the activated signal, so OnSequenceSelected does not
    // overwrite the stored ends.
    SelectSequenceOfRange();
    if (rolling_) {
        rolling_->ExchangeLength(dx, settings, timeMode);
    }
    from_.SetDateTime(settings.GetRangeFirstTime());
    to_.SetDateTime(settings.GetRangeLastTime());
}
