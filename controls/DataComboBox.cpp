/*
 * Stores each item's number as the item's data and finds items by comparing that data: exactly for
 * whole numbers, within a tolerance for decimals.
 */
#include "DataComboBox.h"

#include <cmath>

namespace {

constexpr double FloatTolerance = 0.001;

} // namespace

CDataComboBox::CDataComboBox(QWidget* parent) : QComboBox(parent) {}

int CDataComboBox::AddStringWithData(const QString& text, int data) {
    addItem(text, data);
    return count() - 1;
}

int CDataComboBox::AddStringWithFloat(const QString& text, float data) {
    addItem(text, data);
    return count() - 1;
}

int CDataComboBox::SelectData(int value) {
    int found = -1;
    // The loop stops at the first match, so duplicates select the lowest index; with no match,
    // setCurrentIndex(-1) clears the selection.
    for (int i = 0; i < count() && found < 0; ++i) {
        if (itemData(i).toInt() == value) {
            found = i;
        }
    }
    setCurrentIndex(found);
    return found;
}

int CDataComboBox::SelectFloat(float value) {
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i) {
        // E.g. items 2.5 and 2.6 with 2.6 asked: index 0 differs by 0.1 and is skipped, index 1
        // differs by 0 and is selected.
        if (std::fabs(itemData(i).toDouble() - double(value)) < FloatTolerance) {
            found = i;
        }
    }
    setCurrentIndex(found);
    return found;
}

int CDataComboBox::GetSelData() const {
    // Without a selection the current data is not read at all; 0 comes back instead.
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

float CDataComboBox::GetSelFloat() const {
    return currentIndex() < 0 ? 0.0f : currentData().toFloat();
}
