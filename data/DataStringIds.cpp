/*
 * Keeps one program-wide id set, starting at the defaults and replaced whole when set.
 */
#include "DataStringIds.h"

namespace {

DataStringIds& CurrentIds() {
    static DataStringIds ids;
    return ids;
}

} // namespace

void SetDataStringIds(const DataStringIds& ids) {
    CurrentIds() = ids;
}

const DataStringIds& GetDataStringIds() {
    return CurrentIds();
}
