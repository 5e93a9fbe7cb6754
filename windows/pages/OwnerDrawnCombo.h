#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

class QPainter;

// A combo box whose items are pictures drawn by the combo itself, in the list and in the closed
// box alike; each item is ItemHeight high.
class OwnerDrawnCombo : public QComboBox {
public:
    static constexpr int ItemHeight = 20;

    explicit OwnerDrawnCombo(QWidget* parent = nullptr);

    // Draws the item's picture into its rectangle; focus: the item has the focus (a focus
    // rectangle goes around the whole rectangle).
    virtual void DrawItem(QPainter& painter, const QRect& rect, int index, bool focus) const = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The focus rectangle of an owner-drawn item: a dotted frame just inside its rectangle.
void DrawFocusFrame(QPainter& painter, const QRect& rect);
