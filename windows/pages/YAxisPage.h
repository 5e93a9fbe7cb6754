#pragma once

#include "CurvesPage.h"
#include "RadioGroup.h"

class QLineEdit;

// The "Left Y-axis" (dialog 160) and "Right Y-axis" (161) pages of the graphic window: the
// scaling of the axis and its curves with colour and pen style.
class COYAxisPage : public CurvesPage {
public:
    enum ScalingControl {
        AutoMinMax = 1074,
        AutoMaxFromZero = 1045,
        AutoOff = 1046,
        Minimum = 1076,
        Maximum = 1075,
    };
    static constexpr int LeftAxisTemplate = 160;
    static constexpr int RightAxisTemplate = 161;

    explicit COYAxisPage(int templateId = LeftAxisTemplate);

    void SetPageSettings(WindowSettings& settings, int axis) { SetSettings(settings, axis); }

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    RadioGroup scaling_;
    QLineEdit* minimum_ = nullptr;
    QLineEdit* maximum_ = nullptr;
};

// The "Columns" page (dialog 158) of the numeric window: its columns, without scaling, colour
// or style.
class COYAxisPageNum : public CurvesPage {
public:
    COYAxisPageNum();

    void SetPageSettings(WindowSettings& settings) { SetSettings(settings, CurveEntry::NotPlaced); }

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override { ExchangeCurves(dx); }
};
