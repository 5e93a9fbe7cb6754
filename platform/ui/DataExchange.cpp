#include "DataExchange.h"

#include "MessageSink.h"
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

void DataExchange::Fail(QWidget* control) {
    failedControl_ = control;
    throw DataExchangeFailure{};
}

void DataExchange::Commit() {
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
        if (QWidget* control = dx.FailedControl()) {
            control->setFocus(Qt::OtherFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                edit->selectAll();
            }
        }
        return false;
    }
    dx.Commit();
    return true;
}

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
        FailWithText(dx, edit, QStringLiteral("Please enter an integer."));
    }
    return value;
}

float ReadFloat(DataExchange& dx, QLineEdit* edit) {
    double value = 0;
    if (!ParseFloatText(edit->text(), value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        FailWithText(dx, edit, QStringLiteral("Please enter a number."));
    }
    return float(value);
}

QString FloatText(float value) {
    return QString::number(double(value), 'g', 6);
}

} // namespace

void ExchangeText(DataExchange& dx, QLineEdit* edit, QString& value) {
    if (dx.IsLoading()) {
        edit->setText(value);
        return;
    }
    const QString text = edit->text();
    dx.Store([&value, text] { value = text; });
}

void ExchangeInt(DataExchange& dx, QLineEdit* edit, int& value) {
    ExchangeInt(
        dx, edit, [&value] { return value; }, [&value](int v) { value = v; });
}

void ExchangeInt(DataExchange& dx, QLineEdit* edit, std::function<int()> get, std::function<void(int)> set) {
    if (dx.IsLoading()) {
        edit->setText(QString::number(get()));
        return;
    }
    const int read = ReadInt(dx, edit);
    dx.Store([set = std::move(set), read] { set(read); });
}

void ExchangeFloat(DataExchange& dx, QLineEdit* edit, float& value) {
    ExchangeFloat(
        dx, edit, [&value] { return value; }, [&value](float v) { value = v; });
}

void ExchangeFloat(DataExchange& dx, QLineEdit* edit, std::function<float()> get,
                   std::function<void(float)> set) {
    if (dx.IsLoading()) {
        edit->setText(FloatText(get()));
        return;
    }
    const float read = ReadFloat(dx, edit);
    dx.Store([set = std::move(set), read] { set(read); });
}

void ExchangeCheck(DataExchange& dx, QAbstractButton* check, int& value) {
    ExchangeCheck(
        dx, check, [&value] { return value; }, [&value](int v) { value = v; });
}

void ExchangeCheck(DataExchange& dx, QAbstractButton* check, std::function<int()> get,
                   std::function<void(int)> set) {
    if (dx.IsLoading()) {
        check->setChecked(get() != 0);
        return;
    }
    const int read = check->isChecked() ? 1 : 0;
    dx.Store([set = std::move(set), read] { set(read); });
}

void ExchangeRadio(DataExchange& dx, RadioGroup& group, int& value) {
    ExchangeRadio(
        dx, group, [&value] { return value; }, [&value](int v) { value = v; });
}

void ExchangeRadio(DataExchange& dx, RadioGroup& group, std::function<int()> get,
                   std::function<void(int)> set) {
    if (dx.IsLoading()) {
        group.SetChecked(get());
        return;
    }
    const int read = group.Checked();
    dx.Store([set = std::move(set), read] { set(read); });
}

void ExchangeComboIndex(DataExchange& dx, QComboBox* combo, int& value) {
    if (dx.IsLoading()) {
        combo->setCurrentIndex(value);
        return;
    }
    const int read = combo->currentIndex();
    dx.Store([&value, read] { value = read; });
}

void ValidateRange(DataExchange& dx, QWidget* control, double value, double minimum, double maximum) {
    if (dx.IsSaving() && (value < minimum || value > maximum)) {
        FailWithText(dx, control,
                     QStringLiteral("Please enter a number between %1 and %2.").arg(minimum).arg(maximum));
    }
}

void ValidateRange(DataExchange& dx, QWidget* control, int value, int minimum, int maximum) {
    ValidateRange(dx, control, double(value), double(minimum), double(maximum));
}
