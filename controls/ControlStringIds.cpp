/*
 * Holds one shared set of ids, made with the defaults on first use and replaced whole by Set.
 */
#include "ControlStringIds.h"

namespace {

ControlStringIds& Ids() {
    static ControlStringIds ids;
    return ids;
}

} // namespace

void SetControlStringIds(const ControlStringIds& ids) {
    Ids() = ids;
}

const ControlStringIds& GetControlStringIds() {
    return Ids();
}
