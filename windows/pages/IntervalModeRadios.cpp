/*
 * Groups the Interval page's two mode radios, binds them to their control ids and runs the page's
 * mode callback when either is clicked.
 */
#include "IntervalModeRadios.h"

#include "ControlMap.h"
#include "RadioGroup.h"

#include <QRadioButton>

namespace {

constexpr int TimeRadio = 1074;
constexpr int NumberRadio = 1089;

} // namespace

void SetUpIntervalModeRadios(ControlMap& controls, RadioGroup& group, QRadioButton* time,
                             QRadioButton* number, const std::function<void()>& modeChanged) {
    group.Add(time);
    group.Add(number);
    controls.Bind(TimeRadio, time);
    controls.Bind(NumberRadio, number);
    for (QRadioButton* radio : {time, number}) {
        // Each lambda holds its own copy of the callback, and the radio is the connection's
        // context, so the connection ends with the radio.
        QObject::connect(radio, &QRadioButton::clicked, radio, [modeChanged] { modeChanged(); });
    }
}
