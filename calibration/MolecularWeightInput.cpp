/*
 * Checks the range of a molecular weight only when an exchange saves; unparsable text and the
 * no-value marker pass unchecked.
 */
#include "MolecularWeightInput.h"

#include "DataExchange.h"
#include "StoredBankCheck.h"
#include "Units.h"

#include <QLineEdit>

void ValidateMolecularWeight(DataExchange& dx, QLineEdit* edit) {
    double weight = 0.0;
    if (!dx.IsSaving() || !ParseFloatText(edit->text(), weight) || weight >= InvalidValueLimit) {
        return;
    }
    ValidateRange(dx, edit, weight, MinimumMolecularWeight, MaximumMolecularWeight);
}
