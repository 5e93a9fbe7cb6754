/*
 * Drives the property sheets and owner-drawn controls against the fixture's settings and checks
 * what reaches them. A graph sheet edited on two pages and cancelled must leave the settings as
 * they were; the same edits confirmed with OK must apply both pages. The global page memory
 * records the page a sheet closed on, reopens the next sheet there, and is reset by one hub
 * notification but not another. The colour, pen-style and curve-list controls are painted into
 * images and single pixels are compared with the expected colours.
 */
#include "ColorComboBox.h"
#include "CurveListBox.h"
#include "IntervalEdit.h"
#include "PagesFixture.h"
#include "PenStyleCombo.h"
#include "WindowPropertySheets.h"

#include <QPainter>
#include <QRadioButton>
#include <QTabBar>

namespace {

using Sheets = PagesFixture;

// Escape must discard edits even on a page that was left before cancelling; the page memory still
// records the page active at close.
TEST_F(Sheets, CancelLeavesTheSettingsAsTheyWereAlsoForPagesAlreadyLeft) {
    // A copy taken before any edit, so the checks after the sheet is gone compare against
    // untouched values.
    const WindowSettings before = *settings;
    {
        // The inner scope destroys the sheet before the settings are checked, so anything written
        // on destruction is included.
        CGraphWindowSheet sheet(*settings);
        Show(sheet);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Graph Window Properties"));
        EXPECT_FALSE(sheet.ApplyButton()->isVisible());
        EXPECT_TRUE(sheet.HelpButton()->isVisible());
        auto* span = ControlOf<CIntervalEdit>(sheet.IntervalPage(), 1092);
        span->setFocus();
        // The caret goes to the start of the text so that the Up key steps the field there.
        span->setCursorPosition(0);
        QTest::keyClick(span, Qt::Key_Up); // one more day
        // Toggles control 1024; the averaging flag is later expected to be unchanged by the
        // cancel.
        QTest::keyClick(sheet.IntervalPage().Item(1024), Qt::Key_Space);
        ASSERT_TRUE(sheet.SetActivePage(1)); // the interval page is left: its values are kept
        // In the OK run below, this same click leaves one curve fewer in the settings.
        QTest::mouseClick(sheet.LeftAxisPage().Item(1088), Qt::LeftButton);
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_EQ(sheet.result(), DialogResult::Cancel);
    }
    EXPECT_EQ(settings->GetTimeSpan(), before.GetTimeSpan());
    EXPECT_EQ(settings->IsAveraging(), before.IsAveraging());
    EXPECT_EQ(settings->Curves().size(), before.Curves().size());
    // The cancelled sheet was on page 1 when Escape closed it, and that page is still remembered.
    EXPECT_EQ(GetSheetPageMemory().Page(SheetPageMemory::GraphSheet), 1);

    // The same edits and OK: both pages' changes arrive.
    CGraphWindowSheet sheet(*settings);
    Show(sheet);
    // The memory written by the cancelled sheet decides the starting page of this one.
    EXPECT_EQ(sheet.ActivePage(), &sheet.LeftAxisPage()); // reopened on the page it was closed on
    QTest::mouseClick(sheet.LeftAxisPage().Item(1088), Qt::LeftButton);
    ASSERT_TRUE(sheet.SetActivePage(0));
    auto* span = ControlOf<CIntervalEdit>(sheet.IntervalPage(), 1092);
    span->setFocus();
    span->setCursorPosition(0);
    QTest::keyClick(span, Qt::Key_Up);
    // Keypad Enter closes the sheet with OK; one Up step is expected to add 86400 to the time
    // span.
    QTest::keyClick(span, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(sheet.result(), DialogResult::Ok);
    EXPECT_EQ(settings->GetTimeSpan(), before.GetTimeSpan() + 86400);
    EXPECT_EQ(settings->Curves().size(), before.Curves().size() - 1);
    // This time the sheet closed on the interval page, page 0.
    EXPECT_EQ(GetSheetPageMemory().Page(SheetPageMemory::GraphSheet), 0);
}

// Page memory observes the hub: posting 3 keeps the stored pages and posting 0 resets every kind
// to -1.
TEST_F(Sheets, PageMemoryIsForgottenWhenATaskIsOpenedOrClosed) {
    SheetPageMemory& memory = GetSheetPageMemory();
    NotificationHub& hub = GetNotificationHub();
    hub.Attach(&memory);
    memory.SetPage(SheetPageMemory::GraphSheet, 2);
    memory.SetPage(SheetPageMemory::NumericSheet, 1);
    memory.SetPage(SheetPageMemory::SequenceSheet, 2);
    // After this post the graph page must still be 2, so the next sheet opens on the right-axis
    // page, tab 2.
    hub.Post(3);
    EXPECT_EQ(memory.Page(SheetPageMemory::GraphSheet), 2);
    {
        CGraphWindowSheet sheet(*settings);
        Show(sheet);
        EXPECT_EQ(sheet.ActivePage(), &sheet.RightAxisPage());
        EXPECT_EQ(sheet.findChild<QTabBar*>()->currentIndex(), 2);
    }
    // This post resets all three kinds, which the loop checks after the memory is detached.
    hub.Post(0);
    hub.Detach(&memory);
    for (const auto kind :
         {SheetPageMemory::GraphSheet, SheetPageMemory::NumericSheet, SheetPageMemory::SequenceSheet}) {
        EXPECT_EQ(memory.Page(kind), -1);
    }
    // With no remembered page, a numeric sheet opens on its first page, the interval page.
    COWindowPropertiesNum numeric(*settings);
    Show(numeric);
    EXPECT_EQ(numeric.windowTitle(), QStringLiteral("Numeric Window Properties"));
    EXPECT_EQ(numeric.ActivePage(), &numeric.IntervalPage());
}

// The picture of one owner-drawn item, drawn into a white image.
template <typename Combo> QImage ItemPicture(const Combo& combo, int index, bool focus) {
    // The white fill makes any pixel the drawing leaves alone read as white in the checks.
    QImage image(60, Combo::ItemHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    combo.DrawItem(painter, image.rect(), index, focus);
    return image;
}

TEST_F(Sheets, OwnerDrawnCombosDrawSwatchesAndSamplesInTheCurvesColour) {
    CColorComboBox colors;
    colors.AddStandardColors();
    // The seven standard colours in the order AddStandardColors is expected to add them.
    const QColor expected[] = {{255, 0, 0},   {0, 223, 0},   {0, 0, 255}, {239, 239, 0},
                               {0, 216, 216}, {239, 0, 207}, {0, 0, 0}};
    ASSERT_EQ(colors.count(), 7);
    for (int i = 0; i < colors.count(); ++i) {
        const QImage picture = ItemPicture(colors, i, false);
        // The pixel at (30, 10) lies inside the swatch, so it must carry the item's colour.
        EXPECT_EQ(picture.pixelColor(30, 10), expected[i]);
        EXPECT_EQ(picture.pixelColor(1, 10), QColor(Qt::white)); // inset by 2
    }
    const QImage focused = ItemPicture(colors, 0, true);
    // Counts non-white pixels along the top row; only the focus frame should reach that row.
    int frame = 0;
    for (int x = 0; x < focused.width(); ++x) {
        frame += focused.pixelColor(x, 0) != QColor(Qt::white) ? 1 : 0;
    }
    EXPECT_GT(frame, 0); // the focus frame
    EXPECT_EQ(colors.view()->sizeHintForRow(0), CColorComboBox::ItemHeight);

    CurveEntry curve;
    // Expected back as red 10, green 20, blue 30, so the lowest byte of the value is read as red.
    curve.SetUserColor(0x1E140A);
    CPenStyleCombo styles;
    styles.AddPenStyles();
    styles.SetStyleCurve(&curve);
    ASSERT_EQ(styles.count(), 5);
    // The row halfway between 2 and ItemHeight - 3, where the line sample is drawn.
    const int middle = (2 + CPenStyleCombo::ItemHeight - 3) / 2;
    EXPECT_EQ(ItemPicture(styles, 0, false).pixelColor(30, middle), QColor(10, 20, 30));
    // A colour number overrides the user colour: number 1 gives the second standard colour, (0,
    // 223, 0).
    curve.SetColorNum(1);
    EXPECT_EQ(ItemPicture(styles, 0, false).pixelColor(30, middle), QColor(0, 223, 0));
    // Near the left edge the picture stays white, so the sample starts further in.
    EXPECT_EQ(ItemPicture(styles, 0, false).pixelColor(3, middle), QColor(Qt::white));

    CurveEntry column;
    column.SetFilter(0);
    column.SetUnit(4);
    CCurveListBox list;
    list.AddEntry(column);
    list.resize(200, 60);
    EXPECT_EQ(CCurveListBox::EntryText(column), QStringLiteral("A: n/a (ppm)")); // no sequence: no gas name
    const QImage picture = list.viewport()->grab().toImage();
    const QRect item = list.visualItemRect(list.item(0));
    EXPECT_EQ(item.height(), CCurveListBox::ItemHeight);
    // Scans the row at top + 8 from x = left + 4 to left + 25 for the red of a line sample.
    for (int x = item.left() + 4; x < item.left() + 26; ++x) {
        EXPECT_NE(picture.pixelColor(x, item.top() + 8), QColor(Qt::red)) << "no line sample for a column";
    }
}

} // namespace
