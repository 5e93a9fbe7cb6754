/*
 * Tests Dialog's data exchange and its controls. IntervalDialog binds controls to ids in
 * CreateControls and moves Settings values in and out in DoDataExchange. On load the getters fill
 * the controls; on OK each value is parsed and range-checked, and no setter runs unless every
 * check passes. Failures go to a recording message box sink and leave the dialog open with the
 * failing control focused. The last tests cover RadioGroup positions, focus-in handlers and the F1
 * help key.
 */
#include "Dialog.h"
#include "FocusHandler.h"
#include "MessageBoxSink.h"
#include "RadioGroup.h"
#include "StandardCommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct Settings {
    int span = 10;
    float pressure = 101.3f;
    int mode = 1;
    int averaging = 0;
    // Names of the setters that ran, in order. averaging is exchanged without a setter, so it
    // never appears here.
    std::vector<std::string> writes;
};

// A dialog with an interval (1..100000), an air pressure (50..150), a mode radio group and a check box.
class IntervalDialog : public Dialog {
public:
    explicit IntervalDialog(Settings& settings) : Dialog(130), settings_(settings) {}

    QLineEdit* span = nullptr;
    QLineEdit* pressure = nullptr;
    QCheckBox* averaging = nullptr;
    // Positions in the group follow the order of Add: Time is 0 and Measurement Number is 1.
    RadioGroup modes;

protected:
    void CreateControls() override {
        auto* layout = new QVBoxLayout(this);
        span = new QLineEdit(this);
        pressure = new QLineEdit(this);
        auto* time = new QRadioButton(QStringLiteral("Time"), this);
        auto* number = new QRadioButton(QStringLiteral("Measurement Number"), this);
        averaging = new QCheckBox(QStringLiteral("Rolling Average:"), this);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        for (QWidget* w :
             std::initializer_list<QWidget*>{span, pressure, time, number, averaging, ok, cancel}) {
            layout->addWidget(w);
        }
        // A bound id lets Item find its control. Ok and Cancel bind the buttons that end the
        // dialog with those results.
        Bind(1091, span);
        Bind(1037, pressure);
        Bind(1074, time);
        Bind(1089, number);
        Bind(1024, averaging);
        Bind(DialogResult::Ok, ok);
        Bind(DialogResult::Cancel, cancel);
        modes.Add(time);
        modes.Add(number);
    }

    void DoDataExchange(DataExchange& dx) override {
        ExchangeInt(dx, span, Get(settings_.span), Set(settings_.span, "span"));
        // The "abc" case expects the integer message alone, so a parse failure must stop the
        // exchange before this range check runs.
        if (dx.IsSaving()) {
            int value = 0;
            ParseIntText(span->text(), value);
            ValidateRange(dx, span, value, 1, 100000);
        }
        ExchangeFloat(dx, pressure, Get(settings_.pressure), Set(settings_.pressure, "pressure"));
        if (dx.IsSaving()) {
            double value = 0;
            ParseFloatText(pressure->text(), value);
            ValidateRange(dx, pressure, value, 50.0, 150.0);
        }
        ExchangeRadio(dx, modes, Get(settings_.mode), Set(settings_.mode, "mode"));
        ExchangeCheck(dx, averaging, settings_.averaging);
    }

    // The getter reads the setting through the captured reference at exchange time, not through a
    // copy taken when the lambda is made.
    template <typename T> static std::function<T()> Get(T& value) {
        return [&value] { return value; };
    }
    // A setter that also logs which value was written.
    template <typename T> std::function<void(T)> Set(T& value, const char* name) {
        // Captures this in order to log the write in settings_.writes, so the dialog must outlive
        // the returned function.
        return [this, &value, name](T v) {
            value = v;
            settings_.writes.push_back(name);
        };
    }

private:
    Settings& settings_;
};

class DialogExchange : public ::testing::Test {
protected:
    void SetUp() override {
        // EnsureCreated builds the controls, and the loading test relies on them already holding
        // the values from settings after SetUp.
        dialog.EnsureCreated();
        dialog.show();
    }

    RecordingMessageBoxSink sink;
    // sink is declared first, so it exists before useSink installs it and is destroyed after
    // useSink.
    ScopedMessageBoxSink useSink{sink};
    Settings settings;
    IntervalDialog dialog{settings};
};

TEST_F(DialogExchange, LoadingFillsTheControlsByIdAndPosition) {
    EXPECT_EQ(dialog.Item<QLineEdit>(1091)->text(), QStringLiteral("10"));
    EXPECT_EQ(dialog.Item<QLineEdit>(1037)->text(), QStringLiteral("101.3"));
    // mode 1 checks the second radio button, id 1089.
    EXPECT_TRUE(dialog.Item<QRadioButton>(1089)->isChecked());
    EXPECT_FALSE(dialog.Item<QRadioButton>(1074)->isChecked());
    EXPECT_EQ(dialog.modes.Checked(), 1);
    EXPECT_FALSE(dialog.averaging->isChecked());
    // An id that was never bound gives nullptr.
    EXPECT_EQ(dialog.Item(4711), nullptr);
}

TEST_F(DialogExchange, FailedValidationFocusesTheControlAndWritesNothing) {
    struct Case {
        const char* span;
        const char* pressure;
        // Member pointer to the edit expected to hold focus after the failure.
        QLineEdit* IntervalDialog::*failing;
        const char* message;
    };
    const Case cases[] = {
        {"abc", "100", &IntervalDialog::span, "Please enter an integer."},
        {"0", "100", &IntervalDialog::span, "Please enter a number between 1 and 100000."},
        {"500", "x", &IntervalDialog::pressure, "Please enter a number."},
        // The first value is good; the second fails, so the first is not written either.
        {"500", "150.5", &IntervalDialog::pressure, "Please enter a number between 50 and 150."},
    };
    for (const Case& c : cases) {
        sink.Clear();
        dialog.span->setText(QString::fromUtf8(c.span));
        dialog.pressure->setText(QString::fromUtf8(c.pressure));
        dialog.modes.SetChecked(0);
        // Focus starts on span, so a pressure failure proves the dialog moved focus to the failing
        // control.
        dialog.span->setFocus();
        dialog.Item<QPushButton>(DialogResult::Ok)->click();

        EXPECT_TRUE(dialog.isVisible()) << c.span << " " << c.pressure;
        // settings is shared across all cases, so this also checks that no earlier case wrote
        // anything.
        EXPECT_TRUE(settings.writes.empty());
        EXPECT_EQ(settings.span, 10);
        EXPECT_EQ(settings.mode, 1);
        QLineEdit* failing = dialog.*(c.failing);
        EXPECT_EQ(dialog.focusWidget(), failing) << c.span << " " << c.pressure;
        // The failing control's whole text is selected.
        EXPECT_EQ(failing->selectedText(), failing->text());
        ASSERT_EQ(sink.Shown().size(), 1u);
        EXPECT_EQ(sink.Shown()[0].text, QString::fromUtf8(c.message));
    }
}

TEST_F(DialogExchange, SuccessWritesInExchangeOrderAndEndsWithOk) {
    // Surrounding spaces are accepted: " 250 " stores 250.
    dialog.span->setText(QStringLiteral(" 250 "));
    dialog.pressure->setText(QStringLiteral("98.5"));
    dialog.modes.SetChecked(0);
    dialog.averaging->setChecked(true);
    dialog.Item<QPushButton>(DialogResult::Ok)->click();
    EXPECT_EQ(dialog.result(), DialogResult::Ok);
    EXPECT_FALSE(dialog.isVisible());
    // Setters run in the order of DoDataExchange. averaging is written directly, as 1 for a
    // checked box.
    EXPECT_EQ(settings.writes, (std::vector<std::string>{"span", "pressure", "mode"}));
    EXPECT_EQ(settings.span, 250);
    EXPECT_FLOAT_EQ(settings.pressure, 98.5f);
    EXPECT_EQ(settings.mode, 0);
    EXPECT_EQ(settings.averaging, 1);
    EXPECT_TRUE(sink.Shown().empty());
}

TEST_F(DialogExchange, CancelAndEscapeWriteNothing) {
    dialog.span->setText(QStringLiteral("77"));
    dialog.Item<QPushButton>(DialogResult::Cancel)->click();
    EXPECT_EQ(dialog.result(), DialogResult::Cancel);
    dialog.show();
    // reject, which Escape also triggers, gives the Cancel result as well, and neither path writes
    // the settings.
    dialog.reject();
    EXPECT_EQ(dialog.result(), DialogResult::Cancel);
    EXPECT_EQ(settings.span, 10);
    EXPECT_TRUE(settings.writes.empty());
}

TEST(RadioGroup, PositionsAndNoneChecked) {
    QWidget parent;
    auto* a = new QRadioButton(&parent);
    auto* b = new QRadioButton(&parent);
    auto* c = new QRadioButton(&parent);
    RadioGroup group{a, b, c};
    // -1 means no button is checked.
    EXPECT_EQ(group.Checked(), -1);
    group.SetChecked(2);
    EXPECT_EQ(group.Checked(), 2);
    b->click();
    // Clicking b checks position 1 and unchecks c.
    EXPECT_EQ(group.Checked(), 1);
    EXPECT_FALSE(c->isChecked());
    // -1 clears every button in the group.
    group.SetChecked(-1);
    EXPECT_EQ(group.Checked(), -1);
    EXPECT_FALSE(a->isChecked() || b->isChecked() || c->isChecked());
}

} // namespace

namespace {

class HelpDialog : public Dialog {
public:
    HelpDialog() : Dialog(131) {}
    int helps = 0;

protected:
    void OnHelp() override { ++helps; }
};

TEST(DialogControls, FocusHandlersAndHelpKey) {
    HelpDialog dialog;
    auto* first = new QLineEdit(&dialog);
    auto* minimum = new QLineEdit(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(first);
    layout->addWidget(minimum);
    int focused = 0;
    OnFocusIn(minimum, [&] { ++focused; });
    dialog.show();
    // Focus-in events reach widgets only while their window is active, so the dialog is activated
    // before focus moves.
    QApplication::setActiveWindow(&dialog);
    first->setFocus();
    EXPECT_EQ(focused, 0);
    minimum->setFocus();
    // The handler runs only when minimum gains focus, not when first does.
    EXPECT_EQ(focused, 1);
    // F1 pressed in a child control reaches the dialog's OnHelp.
    QTest::keyClick(minimum, Qt::Key_F1);
    EXPECT_EQ(dialog.helps, 1);
}

} // namespace
