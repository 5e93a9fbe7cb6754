#pragma once

#include "CurveEntry.h"
#include "PropertyPage.h"

class CCurveListBox;
class CColorComboBox;
class CDataComboBox;
class CPenStyleCombo;
class QComboBox;
class QGridLayout;
class QPushButton;
class WindowSettings;

// What the curve pages of the graphic window's axes and the numeric window's columns share: the
// curves of one axis copied into the page's list, the "Single Curve Setup" combos that edit one
// curve (the edited curve) and the buttons that add, insert and remove curves. The graphic form
// adds the colour and style of a curve.
class CurvesPage : public PropertyPage {
public:
    enum Control {
        GasCombo = 1079,
        UnitCombo = 1078,
        ColorCombo = 1028,
        StyleCombo = 1030,
        DefineColor = 1029,
        CurveList = 1089,
        AddNew = 1085,
        InsertBefore = 1087,
        Remove = 1088,
    };

    const CurveEntry& EditedCurve() const { return editedCurve_; }

    bool OnSetActive() override;

    // The handlers of the controls (each also runs on the user's action).
    void UpdateCurveControls(bool saving);
    void OnCurveSelected();
    void OnAddNewCurve();
    void OnInsertCurve();
    void OnRemoveCurve();
    void OnGasChanged();
    void OnDefineColor();

protected:
    // axis: 0 left, 1 right, CurveEntry::NotPlaced for the columns of the numeric window.
    CurvesPage(int templateId, const QString& caption, bool graphic);

    void SetSettings(WindowSettings& settings, int axis);
    WindowSettings& Settings() const { return *settings_; }
    int Axis() const { return axis_; }

    // Builds the curve controls into the grid (one row per control) and binds them.
    void CreateCurveControls(QGridLayout& setup, QGridLayout& list);
    void OnInitDialog() override;
    // Loading: the settings' curves of the axis into the list; saving: queues the write of the
    // list back into the settings, in place of the axis's curves.
    void ExchangeCurves(DataExchange& dx);

private:
    void SelectListItem(int index);
    void SelectUnit(int unit);
    bool IsGraphic() const { return graphic_; }
    CurveEntry NewEntry() const;

    const bool graphic_;
    WindowSettings* settings_ = nullptr;
    int axis_ = CurveEntry::NotPlaced;
    CurveEntry editedCurve_;
    CCurveListBox* list_ = nullptr;
    CDataComboBox* gas_ = nullptr;
    QComboBox* unit_ = nullptr;
    CColorComboBox* color_ = nullptr;
    CPenStyleCombo* style_ = nullptr;
};
