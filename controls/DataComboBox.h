#pragma once

#include <QComboBox>

// A drop-down list whose items each carry a number: a whole number or a decimal one.
class CDataComboBox : public QComboBox {
public:
    explicit CDataComboBox(QWidget* parent = nullptr);

    int AddStringWithData(const QString& text, int data);
    int AddStringWithFloat(const QString& text, float data);

    // Selects the first item whose number equals the value; its index, or -1 (nothing selected).
    int SelectData(int value);
    // Selects the first item whose decimal number lies strictly within 0.001 of the value.
    int SelectFloat(float value);
    // The selected item's number; 0 without a selection.
    int GetSelData() const;
    float GetSelFloat() const;
};
