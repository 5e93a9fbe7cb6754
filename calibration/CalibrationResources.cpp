/*
 * Loads the calibration program's string table from a Qt resource once, on first use, and returns
 * the same table after that. A missing resource throws std::runtime_error.
 */
#include "CalibrationResources.h"

#include <QFile>
#include <stdexcept>

namespace {

StringTable LoadStrings() {
    QFile file(QStringLiteral(":/calibration/calibration.strings"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("The string table of the calibration program is missing");
    }
    return StringTable::Parse(QString::fromUtf8(file.readAll()));
}

} // namespace

const StringTable& CalibrationStrings() {
    static const StringTable table = LoadStrings();
    return table;
}
