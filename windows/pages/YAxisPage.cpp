/*
 * Builds the left and right y-axis pages of the graphic window and the columns page of the numeric
 * window on top of CurvesPage, which supplies the curve controls and ExchangeCurves. The axis page
 * adds a scaling group of three radios with minimum and maximum edits. It exchanges them through
 * the settings for its axis and checks on save that each parsed bound lies within ±ScaleLimit and
 * that the maximum exceeds the minimum.
 */
#include "YAxisPage.h"

#include "FocusHandler.h"
#include "MessageBoxSink.h"
#include "WindowSettings.h"
#include "WindowStringIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Bound, of either sign, for the typed minimum and maximum; the check runs only when the text
// parses as a number.
constexpr float ScaleLimit = 100000.0f;

// Returns the box and hands back, through setup and list, two grid layouts placed side by side
// with equal stretch, for CreateCurveControls to fill.
QGroupBox* CurveSetupBox(QWidget* page, const QString& title, QGridLayout*& setup, QGridLayout*& list) {
    auto* box = new QGroupBox(title, page);
    auto* columns = new QHBoxLayout(box);
    setup = new QGridLayout;
    list = new QGridLayout;
    columns->addLayout(setup, 1);
    columns->addLayout(list, 1);
    return box;
}

} // namespace

// RightAxisTemplate gives the right-axis title; any other template id gives the left-axis one.
COYAxisPage::COYAxisPage(int templateId)
    : CurvesPage(templateId,
                 templateId == RightAxisTemplate ? QStringLiteral("Right Y-axis")
                                                 : QStringLiteral("Left Y-axis"),
                 true) {}

void COYAxisPage::CreateControls() {
    auto* scalingBox = new QGroupBox(QStringLiteral("Scaling"), this);
    auto* minMax = new QRadioButton(QStringLiteral("Autoscale ma&ximum and minimum"), scalingBox);
    auto* fromZero = new QRadioButton(QStringLiteral("Autoscale maximum (minimum = &0)"), scalingBox);
    auto* off = new QRadioButton(QStringLiteral("Autoscale &off:"), scalingBox);
    minimum_ = new QLineEdit(scalingBox);
    maximum_ = new QLineEdit(scalingBox);
    minimum_->setAlignment(Qt::AlignRight);
    maximum_->setAlignment(Qt::AlignRight);
    auto* scalingGrid = new QGridLayout(scalingBox);
    scalingGrid->addWidget(minMax, 0, 0, 1, 5);
    scalingGrid->addWidget(fromZero, 1, 0, 1, 5);
    scalingGrid->addWidget(off, 2, 0);
    scalingGrid->addWidget(new QLabel(QStringLiteral("Min:"), scalingBox), 2, 1);
    scalingGrid->addWidget(minimum_, 2, 2);
    scalingGrid->addWidget(new QLabel(QStringLiteral("Max:"), scalingBox), 2, 3);
    scalingGrid->addWidget(maximum_, 2, 4);
    // The order of the Add calls fixes each radio's position in scaling_.
    scaling_.Add(minMax);
    scaling_.Add(fromZero);
    scaling_.Add(off);
    Bind(AutoMinMax, minMax);
    Bind(AutoMaxFromZero, fromZero);
    Bind(AutoOff, off);
    Bind(Minimum, minimum_);
    Bind(Maximum, maximum_);
    for (QLineEdit* edit : {minimum_, maximum_}) {
        // Focusing either bound checks "Autoscale off", so typing a bound switches autoscaling
        // off.
        OnFocusIn(edit, [off] { off->setChecked(true); });
    }

    QGridLayout* setup = nullptr;
    QGridLayout* list = nullptr;
    auto* curveBox = CurveSetupBox(this, QStringLiteral("Single Curve Setup"), setup, list);
    CreateCurveControls(*setup, *list);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scalingBox);
    layout->addWidget(curveBox, 1);
}

void COYAxisPage::DoDataExchange(DataExchange& dx) {
    WindowSettings& settings = Settings();
    const int axis = Axis();
    if (dx.IsLoading()) {
        // Curves load before the scaling, but on save they are exchanged last, after the scaling
        // has passed its checks.
        ExchangeCurves(dx);
    }
    ExchangeRadio(
        dx, scaling_, [&settings, axis] { return settings.GetAutoScaleMode(axis); },
        [&settings, axis](int mode) { settings.SetAutoScaleMode(axis, mode); });
    ExchangeFloat(
        dx, minimum_, [&settings, axis] { return settings.GetAutoScaleMin(axis); },
        [&settings, axis](float value) { settings.SetAutoScaleMin(axis, value); });
    double typedMinimum = 0;
    // typedMinimum stays 0 when the text does not parse, and the range check is then skipped.
    if (dx.IsSaving() && ParseFloatText(minimum_->text(), typedMinimum)) {
        ValidateRange(dx, minimum_, typedMinimum, -ScaleLimit, ScaleLimit);
    }
    ExchangeFloat(
        dx, maximum_, [&settings, axis] { return settings.GetAutoScaleMax(axis); },
        [&settings, axis](float value) { settings.SetAutoScaleMax(axis, value); });
    double typedMaximum = 0;
    if (dx.IsSaving() && ParseFloatText(maximum_->text(), typedMaximum)) {
        ValidateRange(dx, maximum_, typedMaximum, -ScaleLimit, ScaleLimit);
    }
    if (dx.IsLoading()) {
        return;
    }
    // Checked on every save, whichever scaling radio is on. For example, a minimum of 5 and a
    // maximum of 5 fail with the interval message on the maximum edit.
    if (!(typedMaximum > typedMinimum)) {
        MessageBoxById(GetWindowStringIds().legalInterval);
        dx.Fail(maximum_);
    }
    ExchangeCurves(dx);
}

COYAxisPageNum::COYAxisPageNum() : CurvesPage(158, QStringLiteral("Columns"), false) {}

void COYAxisPageNum::CreateControls() {
    QGridLayout* setup = nullptr;
    QGridLayout* list = nullptr;
    auto* box = CurveSetupBox(this, QStringLiteral("Single Column Setup"), setup, list);
    CreateCurveControls(*setup, *list);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box, 1);
}
