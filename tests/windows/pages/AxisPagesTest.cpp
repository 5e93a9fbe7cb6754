/*
 * Drives the graph window's left and right axis pages and the numeric window's columns page
 * through real clicks and key presses. It then checks what the curve lists show and what OK writes
 * back into the shared WindowSettings. Each test builds a sheet on the fixture's settings and
 * shows it, reaches controls by numeric id through ControlOf, and edits curves with the list, the
 * combos and the Add, Insert and Remove buttons. Edits stay on the pages until OK, so settings are
 * checked both before and after it. The global page memory decides which page a sheet opens on.
 */
#include "ColorComboBox.h"
#include "CurveListBox.h"
#include "DataComboBox.h"
#include "PagesFixture.h"
#include "PenStyleCombo.h"
#include "QtTestApplication.h"
#include "WindowPropertySheets.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

namespace {

class AxisPages : public PagesFixture {
protected:
    // The curve list of an axis page is the control with id 1089.
    template <typename Page> static CCurveListBox* List(Page& page) {
        return ControlOf<CCurveListBox>(page, 1089);
    }
    // Each row's text is rebuilt with CCurveListBox::EntryText from the row's entry, so tests
    // compare the text the list shows for that curve.
    template <typename Page> static QStringList ListTexts(Page& page) {
        QStringList texts;
        for (int i = 0; i < List(page)->count(); ++i) {
            texts << CCurveListBox::EntryText(List(page)->Entry(i));
        }
        return texts;
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick, so the
    // signal is emitted by hand to make the page react as it would to the user.
    static void ChooseInCombo(QComboBox* combo, int index) {
        combo->setFocus();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // "Define..." with the colour chosen in the colour dialog.
    static void DefineColour(COYAxisPage& page, const QColor& colour) {
        // The handler is registered before the click because the colour dialog runs modally, and
        // the click does not return until the dialog is closed.
        AnswerNextModal([colour](QWidget* modal) {
            auto* dialog = qobject_cast<QColorDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setCurrentColor(colour);
            dialog->accept();
        });
        QTest::mouseClick(page.Item(1029), Qt::LeftButton);
    }
    // Flattens the stored curves into (filter, axis) pairs, in the order the settings hold them.
    static std::vector<std::pair<int, int>> FiltersAndAxes(const WindowSettings& s) {
        std::vector<std::pair<int, int>> result;
        for (const CurveEntry& curve : s.Curves()) {
            result.emplace_back(curve.GetFilter(), curve.GetAxis());
        }
        return result;
    }
};

TEST_F(AxisPages, LeftAndRightPagesEditTheirCurvesAndOkWritesThemInAxisOrder) {
    CGraphWindowSheet sheet(*settings);
    Show(sheet);
    auto* tabs = sheet.findChild<QTabBar*>();
    // Tab 1 is the left axis page.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    COYAxisPage& left = sheet.LeftAxisPage();
    ASSERT_EQ(sheet.ActivePage(), &left);
    EXPECT_EQ(ListTexts(left), (QStringList{"A: CO2 (ppm)", "D: SO2 (ppm)"}));
    auto* gas = ControlOf<CDataComboBox>(left, 1079);
    ASSERT_EQ(gas->count(), 3); // A, D and W are installed
    EXPECT_EQ(gas->itemText(2), QStringLiteral("Water Vapour"));
    EXPECT_EQ(List(left)->currentRow(), 0);
    // The combo's selected data is filter 0, the filter of the first row's curve A.
    EXPECT_EQ(gas->GetSelData(), 0);

    // The second curve: water vapour in mg/m³, dashed, blue.
    QTest::mouseClick(List(left)->viewport(), Qt::LeftButton, {},
                      List(left)->visualItemRect(List(left)->item(1)).center());
    // Selecting row 1 makes D, filter 3, the edited curve.
    EXPECT_EQ(left.EditedCurve().GetFilter(), 3);
    // Gas index 2 is water vapour, filter 5. The combos 1078, 1028 and 1030 then set unit 1,
    // colour 2 and pen style 1, as the checks after OK show.
    ChooseInCombo(gas, 2);
    ChooseInCombo(ControlOf<QComboBox>(left, 1078), 1);
    ChooseInCombo(ControlOf<QComboBox>(left, 1028), 2);
    ChooseInCombo(ControlOf<QComboBox>(left, 1030), 1);
    EXPECT_EQ(ListTexts(left)[1], QStringLiteral("W: Water Vapour (mg/m³)"));

    // Min and Max: focusing one switches the scaling off.
    ControlOf<QLineEdit>(left, 1076)->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(ControlOf<QRadioButton>(left, 1046)->isChecked());
    // With min and max both 5, OK is refused with message 153 and the sheet stays open.
    ControlOf<QLineEdit>(left, 1076)->setText(QStringLiteral("5"));
    ControlOf<QLineEdit>(left, 1075)->setText(QStringLiteral("5"));
    ClickOk(sheet);
    EXPECT_EQ(LastId(), 153);
    // 100001 lies outside the range of plus or minus 100000 that the message names.
    ControlOf<QLineEdit>(left, 1075)->setText(QStringLiteral("100001"));
    ClickOk(sheet);
    EXPECT_EQ(sink.Shown().back().text, QStringLiteral("Please enter a number between -100000 and 100000."));
    ControlOf<QLineEdit>(left, 1075)->setText(QStringLiteral("12.5"));

    // The right axis gets a new curve, which takes axis 1.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    COYAxisPage& right = sheet.RightAxisPage();
    ASSERT_EQ(sheet.ActivePage(), &right);
    EXPECT_EQ(ListTexts(right), (QStringList{"W: Water Vapour (ppm)"}));
    QTest::mouseClick(right.Item(1085), Qt::LeftButton);
    EXPECT_EQ(List(right)->count(), 2);
    EXPECT_EQ(List(right)->currentRow(), 1);
    ChooseInCombo(ControlOf<QComboBox>(right, 1079), 0);
    EXPECT_EQ(ListTexts(right)[1], QStringLiteral("A: CO2 (ppm)"));
    // The settings still hold the three curves of a new window, so the page edits have not been
    // written yet.
    EXPECT_EQ(FiltersAndAxes(*settings), (std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {5, 1}}));

    ClickOk(sheet);
    EXPECT_FALSE(sheet.isVisible());
    // Left-page curves come first with axis 0, then right-page curves with axis 1. D became W, so
    // it is now (5, 0), and the new A is (0, 1).
    EXPECT_EQ(FiltersAndAxes(*settings), (std::vector<std::pair<int, int>>{{0, 0}, {5, 0}, {5, 1}, {0, 1}}));
    const CurveEntry& water = settings->Curves()[1];
    EXPECT_EQ(water.GetUnit(), 1);
    EXPECT_EQ(water.GetColorNum(), 2);
    EXPECT_EQ(water.GetPenStyle(), 1);
    EXPECT_EQ(water.GetOwner(), settings.get());
    // Focusing min or max set left-axis mode 2. The right axis was not touched and keeps mode 0.
    EXPECT_EQ(settings->GetAutoScaleMode(0), 2);
    EXPECT_EQ(settings->GetAutoScaleMin(0), 5.0f);
    EXPECT_EQ(settings->GetAutoScaleMax(0), 12.5f);
    EXPECT_EQ(settings->GetAutoScaleMode(1), 0);
}

TEST_F(AxisPages, RemovingInsertingAndAUserColour) {
    // Page 1 of the graph sheet is the left axis page, so the sheet opens on it without a tab
    // click.
    GetSheetPageMemory().SetPage(SheetPageMemory::GraphSheet, 1);
    CGraphWindowSheet remembered(*settings);
    Show(remembered);
    COYAxisPage& left = remembered.LeftAxisPage();
    ASSERT_EQ(remembered.ActivePage(), &left);

    QTest::mouseClick(left.Item(1088), Qt::LeftButton); // removes A; D is selected
    EXPECT_EQ(ListTexts(left), (QStringList{"D: SO2 (ppm)"}));
    EXPECT_EQ(List(left)->currentRow(), 0);
    QTest::mouseClick(left.Item(1088), Qt::LeftButton);
    EXPECT_EQ(List(left)->count(), 0);
    // The list is empty, but the edited curve is still A, filter 0.
    EXPECT_EQ(left.EditedCurve().GetFilter(), 0); // the edited curve stays the one selected last
    QTest::mouseClick(left.Item(1088), Qt::LeftButton);
    QTest::mouseClick(left.Item(1087), Qt::LeftButton); // nothing selected: nothing inserted
    EXPECT_EQ(List(left)->count(), 0);

    // "Define..." makes a user colour; Add New takes it, the list draws its sample in it.
    DefineColour(left, QColor(10, 20, 30));
    // The colour applies to the edited curve even with an empty list.
    EXPECT_EQ(left.EditedCurve().GetColorNum(), CurveEntry::UserColorNum);
    // The user colour becomes an eighth combo entry, at index 7, and is selected.
    EXPECT_EQ(ControlOf<CColorComboBox>(left, 1028)->count(), 8);
    EXPECT_EQ(ControlOf<CColorComboBox>(left, 1028)->currentIndex(), 7);
    QTest::mouseClick(left.Item(1085), Qt::LeftButton);
    ASSERT_EQ(List(left)->count(), 1);
    // The packed value holds 10 (0x0A) in the low byte, 20 (0x14) next and 30 (0x1E) above, so red
    // is lowest.
    EXPECT_EQ(List(left)->Entry(0).GetUserColor(), 0x1E140Au);
    // A curve added on the left page takes axis 0.
    EXPECT_EQ(List(left)->Entry(0).GetAxis(), 0);
    QTest::mouseClick(left.Item(1087), Qt::LeftButton); // inserted before, and selected
    EXPECT_EQ(List(left)->count(), 2);
    EXPECT_EQ(List(left)->currentRow(), 0);

    // Row 1 holds the added curve, since the insert put a curve before it. The pixel 12 right and
    // 8 down from its row's corner lies in the drawn sample.
    const QImage picture = List(left)->viewport()->grab().toImage();
    const QRect first = List(left)->visualItemRect(List(left)->item(1));
    EXPECT_EQ(picture.pixelColor(first.left() + 12, first.top() + 8), QColor(10, 20, 30));
    // Cancel keeps page 1 in the memory and leaves the three stored curves untouched.
    remembered.reject();
    EXPECT_EQ(GetSheetPageMemory().Page(SheetPageMemory::GraphSheet), 1);
    EXPECT_EQ(settings->Curves().size(), 3u);
}

TEST_F(AxisPages, ACurveOnAFilterThatIsNotInstalledKeepsItsFilter) {
    // The copy of A is moved onto filter 1, B, which has no item in the gas combo.
    CurveEntry onB(settings->Curves()[0]);
    onB.SetFilter(1);
    settings->Curves().insert(settings->Curves().begin(), onB);
    GetSheetPageMemory().SetPage(SheetPageMemory::GraphSheet, 1);
    CGraphWindowSheet graph(*settings);
    Show(graph);
    COYAxisPage& left = graph.LeftAxisPage();
    // The gas combo shows no selection for filter 1.
    EXPECT_EQ(ControlOf<QComboBox>(left, 1079)->currentIndex(), -1);
    ChooseInCombo(ControlOf<QComboBox>(left, 1078), 2);
    // Changing the unit keeps the curve on filter 1 and sets unit 2.
    EXPECT_EQ(List(left)->Entry(0).GetFilter(), 1);
    EXPECT_EQ(List(left)->Entry(0).GetUnit(), 2);
}

TEST_F(AxisPages, ColumnsPageTakesFilterZeroForNoGasAndTheThirdUnitForAGas) {
    CurveEntry column;
    column.SetFilter(5);
    column.SetUnit(6);
    // The column is a fourth curve, filter 5 with unit 6. The numeric sheet opens on its columns
    // page because of page memory 1.
    column.SetContext(&GetCurrentSequence().Settings(), settings.get());
    settings->Curves().push_back(column);
    GetSheetPageMemory().SetPage(SheetPageMemory::NumericSheet, 1);
    COWindowPropertiesNum numeric(*settings);
    Show(numeric);
    COYAxisPageNum& columns = numeric.ColumnsPage();
    ASSERT_EQ(numeric.ActivePage(), &columns);
    EXPECT_EQ(ListTexts(columns), (QStringList{"W: Water Vapour (Tdew °C)"}));
    // The columns page has no colour combo, so Item(1028) returns null.
    EXPECT_EQ(columns.Item(1028), nullptr);

    // With unit 6, shown as Tdew °C, choosing A switches the curve to µg/m³.
    ChooseInCombo(ControlOf<QComboBox>(columns, 1079), 0); // a gas: dew point is no gas unit
    EXPECT_EQ(ListTexts(columns), (QStringList{"A: CO2 (µg/m³)"}));
    QTest::mouseClick(columns.Item(1085), Qt::LeftButton);
    EXPECT_EQ(List(columns)->count(), 2);
    // Add New on the columns page keeps row 0 selected. Insert then selects row 1.
    EXPECT_EQ(List(columns)->currentRow(), 0); // the new column is not selected
    QTest::mouseClick(columns.Item(1087), Qt::LeftButton);
    EXPECT_EQ(List(columns)->count(), 3);
    EXPECT_EQ(List(columns)->currentRow(), 1);

    auto* gas = ControlOf<QComboBox>(columns, 1079);
    ChooseInCombo(gas, 2);
    EXPECT_EQ(List(columns)->Entry(1).GetFilter(), 5);
    // With no gas chosen, the next unit change writes filter 0.
    gas->setCurrentIndex(-1);
    ChooseInCombo(ControlOf<QComboBox>(columns, 1078), 1);
    EXPECT_EQ(List(columns)->Entry(1).GetFilter(), 0);

    ClickOk(numeric);
    // Six curves: the three of the window, then the three columns. The first column, at index 3,
    // has the NotPlaced axis.
    ASSERT_EQ(settings->Curves().size(), 6u);
    EXPECT_EQ(settings->Curves()[3].GetAxis(), CurveEntry::NotPlaced);
    EXPECT_EQ(GetSheetPageMemory().Page(SheetPageMemory::NumericSheet), 1);
    // Only the opened sheet's slot is recorded. The graph slot still reads -1 after Clear.
    EXPECT_EQ(GetSheetPageMemory().Page(SheetPageMemory::GraphSheet), -1);
}

} // namespace

namespace {

// A colour made with "Define..." is the selected curve's colour at once: OK keeps it, and the
// sheet opened again shows it in the colour combo.
TEST_F(AxisPages, ADefinedColourIsTheSelectedCurvesColourAfterOk) {
    // Both rounds use the same settings. Round 1 opens a fresh sheet to see what round 0's OK
    // stored.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "defined" : "shown again");
        GetSheetPageMemory().SetPage(SheetPageMemory::GraphSheet, 1);
        CGraphWindowSheet sheet(*settings);
        Show(sheet);
        COYAxisPage& left = sheet.LeftAxisPage();
        ASSERT_EQ(sheet.ActivePage(), &left);
        ASSERT_EQ(List(left)->currentRow(), 0);
        auto* colours = ControlOf<CColorComboBox>(left, 1028);
        if (round == 0) {
            DefineColour(left, QColor(10, 20, 30));
            EXPECT_EQ(List(left)->Entry(0).GetColorNum(), CurveEntry::UserColorNum);
            ClickOk(sheet);
            EXPECT_FALSE(sheet.isVisible());
            // A is found by its filter, so the check does not depend on where OK places the curve.
            const auto a = std::find_if(settings->Curves().begin(), settings->Curves().end(),
                                        [](const CurveEntry& curve) { return curve.GetFilter() == 0; });
            ASSERT_NE(a, settings->Curves().end());
            EXPECT_EQ(a->GetColorNum(), CurveEntry::UserColorNum);
            EXPECT_EQ(a->GetColor(), 0x1E140Au);
        } else {
            EXPECT_EQ(colours->count(), 8);
            EXPECT_EQ(colours->currentIndex(), 7);
            // The combo entry carries the same packed colour that OK stored.
            EXPECT_EQ(colours->itemData(7).value<std::uint32_t>(), 0x1E140Au);
            sheet.reject();
        }
    }
}

} // namespace
