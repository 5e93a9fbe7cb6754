/*
 * Tests PropertySheet with NumberPage pages; each page's edit exchanges an int with a caller's
 * variable and must hold 1 to 60. A page is created on its first activation, and leaving it saves
 * it. A bad value shows one box through the recording sink, keeps the page active with focus on
 * the edit, and writes nothing. OK and Apply save the active page only, and Cancel ends the sheet.
 * Ctrl+Tab, Ctrl+PageUp and Ctrl+Shift+Tab turn the pages under the same check. A derived sheet
 * starts on a chosen page, hides Apply and stores the active index when its window is destroyed.
 */
#include "PropertySheet.h"

#include "MessageBoxSink.h"
#include "PropertyPage.h"
#include "StandardCommands.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A page with one number edit bound to a value that must lie in 1..60.
class NumberPage : public PropertyPage {
public:
    // Holds references to a variable and a log that the fixture owns and that outlive the page.
    NumberPage(const QString& caption, int& value, std::vector<std::string>& log)
        : PropertyPage(131, caption), value_(value), log_(log) {}

    QLineEdit* edit = nullptr;
    int created = 0;
    // When set, each activation marks the page modified, which enables the sheet's Apply button.
    bool markModifiedOnActivation = false;

    bool OnSetActive() override {
        // Logged before the base handler, so the log shows the order of activations.
        log_.push_back(Caption().toStdString() + " active");
        if (markModifiedOnActivation) {
            SetModified();
        }
        return PropertyPage::OnSetActive();
    }

protected:
    void CreateControls() override {
        // Runs once per page, on its first activation; the tests read the count to check that
        // pages are not created again.
        ++created;
        edit = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(edit);
        Bind(1020, edit);
    }
    void DoDataExchange(DataExchange& dx) override {
        // Loads the variable into the edit, or on save writes the edit's number back and logs
        // "Caption wrote". The tests show nothing is written for a failing value: 61 leaves first
        // at 5 and logs no write.
        ExchangeInt(
            dx, edit, [this] { return value_; },
            [this](int v) {
                value_ = v;
                log_.push_back(Caption().toStdString() + " wrote");
            });
        if (dx.IsSaving()) {
            int v = 0;
            ParseIntText(edit->text(), v);
            // Both 61 and 0 fail this check in the tests below.
            ValidateRange(dx, edit, v, 1, 60);
        }
    }

private:
    int& value_;
    std::vector<std::string>& log_;
};

class RememberingSheet : public PropertySheet {
public:
    RememberingSheet(int& remembered, int startPage)
        : PropertySheet(QStringLiteral("Numeric Window Properties"), nullptr, startPage),
          remembered_(remembered) {}

protected:
    void OnInitDialog() override {
        // The base runs first, so the sheet's buttons are set up before Apply is hidden.
        PropertySheet::OnInitDialog();
        ApplyButton()->hide();
    }
    // Stores the active index as the window goes away; the test reads 1 after Cancel.
    void OnDestroyWindow() override { remembered_ = ActiveIndex(); }

private:
    int& remembered_;
};

class Sheets : public ::testing::Test {
protected:
    RecordingMessageBoxSink sink;
    // Installed for every test, so validation boxes are recorded and answered by the sink;
    // declared after the sink so it is removed before the sink is destroyed.
    ScopedMessageBoxSink useSink{sink};
    std::vector<std::string> log;
    // Starting values; the tests check which of them a page wrote.
    int first = 5;
    int second = 7;
    int third = 9;
};

TEST_F(Sheets, PagesAreCreatedOnFirstActivationAndValidatedWhenLeft) {
    PropertySheet sheet(QStringLiteral("Sequence Settings (Sequence 1)"));
    NumberPage a(QStringLiteral("Sampling"), first, log);
    NumberPage b(QStringLiteral("Gas"), second, log);
    NumberPage c(QStringLiteral("Alarms"), third, log);
    sheet.AddPage(a);
    sheet.AddPage(b);
    sheet.AddPage(c);
    // Before show, only the start page, here 0, is created; the others wait for their first
    // activation.
    sheet.EnsureCreated();
    sheet.show();

    EXPECT_EQ(sheet.ActiveIndex(), 0);
    EXPECT_EQ(a.created, 1);
    EXPECT_EQ(b.created, 0);
    EXPECT_FALSE(c.IsCreated());
    EXPECT_EQ(a.edit->text(), QStringLiteral("5"));

    // A bad value keeps the page active, focused on the edit, and writes nothing.
    a.edit->setText(QStringLiteral("61"));
    auto* tabs = sheet.findChild<QTabBar*>();
    // Tries to leave page 0; 61 fails, so the tab bar goes back to 0 and page 1 is never created.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(sheet.ActiveIndex(), 0);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(b.created, 0);
    EXPECT_EQ(sheet.focusWidget(), a.edit);
    EXPECT_EQ(sink.Shown().size(), 1u);
    EXPECT_EQ(first, 5);

    // A good value is written when the page is left.
    a.edit->setText(QStringLiteral("12"));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(sheet.ActiveIndex(), 1);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(b.created, 1);
    EXPECT_EQ(b.edit->text(), QStringLiteral("7"));

    // Coming back does not create the page again.
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(a.created, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Sampling active", "Sampling wrote", "Gas active", "Gas wrote",
                                             "Sampling active"}));

    // OK saves the active page only; a page never shown writes nothing.
    a.edit->setText(QStringLiteral("30"));
    // Buttons are found by their DialogResult ids.
    sheet.Item<QPushButton>(DialogResult::Ok)->click();
    EXPECT_EQ(sheet.result(), DialogResult::Ok);
    EXPECT_EQ(first, 30);
    EXPECT_EQ(third, 9);
    EXPECT_FALSE(c.IsCreated());
}

TEST_F(Sheets, OkWithABadValueKeepsTheSheetOpen) {
    PropertySheet sheet(QStringLiteral("Graph Window Properties"));
    NumberPage a(QStringLiteral("Interval"), first, log);
    sheet.AddPage(a);
    sheet.EnsureCreated();
    sheet.show();
    a.edit->setText(QStringLiteral("0"));
    sheet.Item<QPushButton>(DialogResult::Ok)->click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(first, 5);
    // Cancel ends the sheet; what a left page wrote stays.
    sheet.Item<QPushButton>(DialogResult::Cancel)->click();
    EXPECT_EQ(sheet.result(), DialogResult::Cancel);
}

TEST_F(Sheets, StartPageRememberedPageAndHiddenApply) {
    int remembered = -1;
    {
        RememberingSheet sheet(remembered, 2);
        // Pages passed by unique_ptr are owned by the sheet.
        sheet.AddPage(std::make_unique<NumberPage>(QStringLiteral("Interval"), first, log));
        sheet.AddPage(std::make_unique<NumberPage>(QStringLiteral("Columns"), second, log));
        sheet.AddPage(std::make_unique<NumberPage>(QStringLiteral("Other"), third, log));
        sheet.EnsureCreated();
        sheet.show();
        EXPECT_EQ(sheet.ActiveIndex(), 2);
        EXPECT_FALSE(sheet.Page(0)->IsCreated());
        EXPECT_FALSE(sheet.ApplyButton()->isVisible());
        sheet.SetActivePage(1);
        sheet.Item<QPushButton>(DialogResult::Cancel)->click();
    }
    // By the end of the block the sheet has stored the index it was on, page 1.
    EXPECT_EQ(remembered, 1);
}

TEST_F(Sheets, ControlTabTurnsThePagesAndABadValueStopsIt) {
    PropertySheet sheet(QStringLiteral("Graph Window Properties"));
    NumberPage a(QStringLiteral("Interval"), first, log);
    NumberPage b(QStringLiteral("Left Y-axis"), second, log);
    sheet.AddPage(a);
    sheet.AddPage(b);
    sheet.EnsureCreated();
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    a.edit->setFocus();
    // Sent to the edit, Ctrl+Tab still turns the page.
    QTest::keyClick(a.edit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(sheet.ActiveIndex(), 1);
    QTest::keyClick(&sheet, Qt::Key_Tab, Qt::ControlModifier); // round to the first page
    EXPECT_EQ(sheet.ActiveIndex(), 0);
    // Ctrl+PageUp from page 0 wraps round to the last page.
    QTest::keyClick(&sheet, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(sheet.ActiveIndex(), 1);
    b.edit->setText(QStringLiteral("0"));
    // Would go back to page 0, but b holds 0, which fails, so the sheet stays and shows one box.
    QTest::keyClick(b.edit, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sheet.ActiveIndex(), 1);
    EXPECT_EQ(sink.Shown().size(), 1u);
}

TEST_F(Sheets, ModifiedPageEnablesTheRelabelledApplyButton) {
    PropertySheet sheet(QStringLiteral("Sequence Settings (Sequence 1)"));
    NumberPage a(QStringLiteral("Sampling"), first, log);
    NumberPage b(QStringLiteral("Gas"), second, log);
    a.markModifiedOnActivation = true;
    sheet.AddPage(a);
    sheet.AddPage(b);
    sheet.EnsureCreated();
    // Relabelled before show; the label is kept.
    sheet.ApplyButton()->setText(QStringLiteral("Default..."));
    sheet.show();
    // Apply starts disabled; the first page marked itself changed while the sheet was built.
    EXPECT_EQ(sheet.Item<QPushButton>(PropertySheet::ApplyId)->text(), QStringLiteral("Default..."));
    // Going to page 1 and back activates page 0 again, and it marks itself modified.
    sheet.SetActivePage(1);
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
    // Apply saves the active page.
    a.edit->setText(QStringLiteral("44"));
    // Apply saves the active page and leaves the sheet open.
    sheet.ApplyButton()->click();
    EXPECT_EQ(first, 44);
    EXPECT_TRUE(sheet.isVisible());
}

} // namespace
