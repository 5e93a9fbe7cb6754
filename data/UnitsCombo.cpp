/*
 * Fills a unit combo box with one entry per unit code of the filter, named through GetUnitName, so
 * each item's index equals its code.
 */
#include "UnitsCombo.h"

#include <QComboBox>

void FillUnitCombo(QComboBox& combo, int filter, UnitCode temperatureUnit) {
    combo.clear();
    int count = 0;
    if (filter >= 0 && filter <= 4) {
        count = GasUnit::Count;
    } else if (filter == 5) {
        count = HumidityUnit::Count;
    }
    for (UnitCode code = 0; code < count; ++code) {
        combo.addItem(QString::fromStdString(GetUnitName(filter, code, temperatureUnit)));
    }
}
