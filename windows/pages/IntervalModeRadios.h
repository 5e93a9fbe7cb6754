#pragma once

#include <functional>

class ControlMap;
class QRadioButton;
class RadioGroup;

// The radio buttons that head the time group (1074 "Time", position 0) and the number group
// (1089 "Measurement Number", position 1) of an Interval page: grouped, bound to their ids, and
// a click on either runs the page's mode update.
void SetUpIntervalModeRadios(ControlMap& controls, RadioGroup& group, QRadioButton* time,
                             QRadioButton* number, const std::function<void()>& modeChanged);
