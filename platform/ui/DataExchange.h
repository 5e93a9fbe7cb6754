#pragma once

#include <QString>
#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;
class RadioGroup;

// Thrown by DataExchange::Fail; the dialog that ran the exchange catches it.
struct DataExchangeFailure {};

// One exchange of a dialog's or page's values with its controls, loading (values into the
// controls) or saving (controls into the values). In the saving direction every write is held
// back until the whole exchange has succeeded and then made in the order of the exchange, so a
// failed validation writes nothing; reads during the exchange come from the controls.
class DataExchange {
public:
    explicit DataExchange(bool saving) : saving_(saving) {}

    bool IsSaving() const { return saving_; }
    bool IsLoading() const { return !saving_; }

    // Saving: queues the write; loading: makes it at once.
    void Store(std::function<void()> write);

    // Ends the exchange with the failing control, which then gets the focus. The caller has
    // already shown its message.
    [[noreturn]] void Fail(QWidget* control);
    QWidget* FailedControl() const { return failedControl_; }

    // Makes the queued writes in order; called by the dialog when the exchange succeeded.
    void Commit();

private:
    bool saving_;
    QWidget* failedControl_ = nullptr;
    std::vector<std::function<void()>> writes_;
};

// Runs one exchange function in a direction: on success the writes are made and true is returned;
// on failure nothing is written, the failing control gets the focus (an edit also gets its text
// selected) and false is returned.
bool RunDataExchange(bool saving, const std::function<void(DataExchange&)>& exchange);

// Exchange helpers for the usual controls. Each one shows the standard message of a text that
// does not parse and fails the exchange on the control.
void ExchangeText(DataExchange& dx, QLineEdit* edit, QString& value);
void ExchangeInt(DataExchange& dx, QLineEdit* edit, int& value);
void ExchangeInt(DataExchange& dx, QLineEdit* edit, std::function<int()> get, std::function<void(int)> set);
void ExchangeFloat(DataExchange& dx, QLineEdit* edit, float& value);
void ExchangeFloat(DataExchange& dx, QLineEdit* edit, std::function<float()> get,
                   std::function<void(float)> set);
void ExchangeCheck(DataExchange& dx, QAbstractButton* check, int& value);
void ExchangeCheck(DataExchange& dx, QAbstractButton* check, std::function<int()> get,
                   std::function<void(int)> set);
void ExchangeRadio(DataExchange& dx, RadioGroup& group, int& value);
void ExchangeRadio(DataExchange& dx, RadioGroup& group, std::function<int()> get,
                   std::function<void(int)> set);
void ExchangeComboIndex(DataExchange& dx, QComboBox* combo, int& value);

// Saving direction only: a value outside [minimum, maximum] shows "Please enter a number between
// %1 and %2." and fails the exchange on the control.
void ValidateRange(DataExchange& dx, QWidget* control, double value, double minimum, double maximum);
void ValidateRange(DataExchange& dx, QWidget* control, int value, int minimum, int maximum);

// The texts with which the exchange reads integers and decimal numbers; also for dialogs that
// parse their own controls.
bool ParseIntText(const QString& text, int& value);
bool ParseFloatText(const QString& text, double& value);
