/*
 * Holds one maker for the whole program in a function-local static. MakeAlarmAverage calls it when
 * it is set and otherwise returns nullptr.
 */
#include "AlarmAverage.h"

namespace {

AlarmAverageMaker& Maker() {
    static AlarmAverageMaker maker;
    return maker;
}

} // namespace

void SetAlarmAverageMaker(AlarmAverageMaker maker) {
    Maker() = std::move(maker);
}

std::unique_ptr<AlarmAverage> MakeAlarmAverage() {
    return Maker() ? Maker()() : nullptr;
}
