/*
 * Runs a dialog's exchange function in one direction. Loading writes the values into the controls
 * at once. Saving parses and validates the controls and queues the writes. A parse or range
 * failure shows a warning box and throws DataExchangeFailure, which RunDataExchange catches, so no
 * queued write is made. Per-type helpers wrap a getter, a setter, a show step and a read step into
 * ExchangeValue.
 */
#include "DataExchange.h"

#include "MessageBoxSink.h"
#include "RadioGroup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>
#include <limits>

void DataExchange::Store(std::function<void()> write) {
    if (saving_) {
        writes_.push_back(std::move(write));
    } else {
        write();
    }
}

// The throw unwinds out of the exchange function, skipping every later Exchange and Validate call.
void DataExchange::Fail(QWidget* control) {
    failedControl_ = control;
    throw DataExchangeFailure{};
}

void DataExchange::Commit() {
    // Moving the list out and clearing it leaves writes_ empty before any write runs. A write that
    // calls Store while saving is queued in writes_ and is not run by this pass.
    auto writes = std::move(writes_);
    writes_.clear();
    for (const auto& write : writes) {
        write();
    }
}

bool RunDataExchange(bool saving, const std::function<void(DataExchange&)>& exchange) {
    DataExchange dx(saving);
    try {
        exchange(dx);
    } catch (const DataExchangeFailure&) {
        // A failure without a control, for example Fail(nullptr), moves no focus but still returns
        // false.
        if (QWidget* control = dx.FailedControl()) {
            control->setFocus(Qt::OtherFocusReason);
            // An edit that steps the field under its caret keeps its caret.
            auto* edit = qobject_cast<QLineEdit*>(control);
            // A line edit with the "keepsSelection" property set to true keeps its caret and
            // selection instead of having its whole text selected.
            if (edit != nullptr && !edit->property("keepsSelection").toBool()) {
                edit->selectAll();
            }
        }
        return false;
    }
    dx.Commit();
    return true;
}

// The text is trimmed and parsed as 64-bit first, so out-of-range input fails instead of wrapping.
// For example, " 42 " gives 42, while "3000000000" is above INT_MAX and is rejected.
bool ParseIntText(const QString& text, int& value) {
    bool ok = false;
    const qlonglong parsed = text.trimmed().toLongLong(&ok);
    if (!ok || parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max()) {
        return false;
    }
    value = int(parsed);
    return true;
}

bool ParseFloatText(const QString& text, double& value) {
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    // A parse that succeeds with an infinite or NaN result is rejected, so value only ever
    // receives finite numbers.
    if (!ok || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

namespace {

void FailWithText(DataExchange& dx, QWidget* control, const QString& text) {
    MessageBoxText(text, MessageButtons::Ok, MessageIcon::Warning);
    dx.Fail(control);
}

int ReadInt(DataExchange& dx, QLineEdit* edit) {
    int value = 0;
    if (!ParseIntText(edit->text(), value)) {
        // Fail throws, so the return below is reached only when the parse succeeded.
        FailWithText(dx, edit, QStringLiteral("Please enter an integer."));
    }
    return value;
}

float ReadFloat(DataExchange& dx, QLineEdit* edit) {
    double value = 0;
    // A finite double that does not fit in a float is rejected before the narrowing cast. For
    // example, 1e39 is larger than FLT_MAX of about 3.4e38.
    if (!ParseFloatText(edit->text(), value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        FailWithText(dx, edit, QStringLiteral("Please enter a number."));
    }
    return float(value);
}

QString FloatText(float value) {
    // At most six significant digits, so 0.1f shows as "0.1" rather than its full binary
    // expansion.
    return QString::number(double(value), 'g', 6);
}

} // namespace

namespace {

// One value between a control and its getter and setter: shown by show when loading, read by read
// (which may fail the exchange) and stored through the setter when saving.
template <typename T, typename Show, typename Read>
void ExchangeValue(DataExchange& dx, const std::function<T()>& get, std::function<void(T)> set, Show show,
                   Read read) {
    // Loading never calls read, so it cannot fail; only saving can throw.
    if (dx.IsLoading()) {
        show(get());
        return;
    }
    const T value = read();
    // The value is captured by copy at read time, so a later edit of the control does not change
    // what is committed.
    dx.Store([set = std::move(set), value] { set(value); });
}

template <typename T> std::function<T()> Getter(T& value) {
    // Getter and Setter hold a reference, so the referenced variable must outlive any queued write
    // until Commit.
    return [&value] { return value; };
}

template <typename T> std::function<void(T)> Setter(T& value) {
    return [&value](T v) { value = v; };
}

} // namespace

void ExchangeText(DataExchange& dx, QLineEdit* edit, QString& value) {
    ExchangeValue<QString>(
        dx, Getter(value), Setter(value), [edit](const QString& v) { edit->setText(v); },
        [edit] { return edit->text(); });
}

void ExchangeInt(DataExchange& dx, QLineEdit* edit, int& value) {
    ExchangeInt(dx, edit, Getter(value), Setter(value));
}

void ExchangeInt(DataExchange& dx, QLineEdit* edit, std::function<int()> get, std::function<void(int)> set) {
    ExchangeValue<int>(
        dx, get, std::move(set), [edit](int v) { edit->setText(QString::number(v)); },
        [&dx, edit] { return ReadInt(dx, edit); });
}

void ExchangeFloat(DataExchange& dx, QLineEdit* edit, float& value) {
    ExchangeFloat(dx, edit, Getter(value), Setter(value));
}

void ExchangeFloat(DataExchange& dx, QLineEdit* edit, std::function<float()> get,
                   std::function<void(float)> set) {
    ExchangeValue<float>(
        dx, get, std::move(set), [edit](float v) { edit->setText(FloatText(v)); },
        [&dx, edit] { return ReadFloat(dx, edit); });
}

void ExchangeCheck(DataExchange& dx, QAbstractButton* check, int& value) {
    ExchangeCheck(dx, check, Getter(value), Setter(value));
}

void ExchangeCheck(DataExchange& dx, QAbstractButton* check, std::function<int()> get,
                   std::function<void(int)> set) {
    ExchangeValue<int>(
        dx, get, std::move(set), [check](int v) { check->setChecked(v != 0); },
        [check] { return check->isChecked() ? 1 : 0; });
}

void ExchangeRadio(DataExchange& dx, RadioGroup& group, int& value) {
    ExchangeRadio(dx, group, Getter(value), Setter(value));
}

void ExchangeRadio(DataExchange& dx, RadioGroup& group, std::function<int()> get,
                   std::function<void(int)> set) {
    ExchangeValue<int>(
        dx, get, std::move(set), [&group](int v) { group.SetChecked(v); },
        [&group] { return group.Checked(); });
}

void ExchangeComboIndex(DataExchange& dx, QComboBox* combo, int& value) {
    ExchangeValue<int>(
        dx, Getter(value), Setter(value), [combo](int v) { combo->setCurrentIndex(v); },
        [combo] { return combo->currentIndex(); });
}

namespace {

template <typename T> void ValidateBounds(DataExchange& dx, QWidget* control, T value, T minimum, T maximum) {
    // The check is skipped while loading. For example, saving 120 against [0, 100] shows "Please
    // enter a number between 0 and 100." and fails on the control.
    if (dx.IsSaving() && (value < minimum || value > maximum)) {
        FailWithText(dx, control,
                     QStringLiteral("Please enter a number between %1 and %2.").arg(minimum).arg(maximum));
    }
}

} // namespace

void ValidateRange(DataExchange& dx, QWidget* control, double value, double minimum, double maximum) {
    ValidateBounds(dx, control, value, minimum, maximum);
}

void ValidateRange(DataExchange& dx, QWidget* control, int value, int minimum, int maximum) {
    ValidateBounds(dx, control, value, minimum, maximum);
}
