#include "MolecularWeightInput.h"

#include "DataExchange.h"
#include "Units.h"

#include <QLineEdit>

namespace {

constexpr double MinimumMolecularWeight = 0.01;
constexpr double MaximumMolecularWeight = 1000.0;

} // namespace

void ValidateMolecularWeight(DataExchange& dx, QLineEdit* edit) {
    double weight = 0.0;
    if (!dx.IsSaving() || !ParseFloatText(edit->text(), weight) || weight >= InvalidValueLimit) {
        return;
    }
    ValidateRange(dx, edit, weight, MinimumMolecularWeight, MaximumMolecularWeight);
}
