/*
 * Paints combo items as pictures through a subclass's DrawItem, in two places: a delegate paints
 * each popup row through it, and paintEvent draws the closed box's frame without text or icon,
 * then the current item inside the edit field. Both paths pass the item's index, so items need no
 * text.
 */
#include "OwnerDrawnCombo.h"

#include <QPainter>
#include <QStylePainter>

namespace {

class ComboItemDelegate : public QStyledItemDelegate {
public:
    explicit ComboItemDelegate(OwnerDrawnCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        // The cell is cleared to the base colour first, because DrawItem draws only the picture.
        painter->fillRect(option.rect, option.palette.base());
        // A selected row and a focused row both count as focus, so the highlighted popup row gets
        // the focus frame.
        const bool focus = (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) != 0;
        combo_->DrawItem(*painter, option.rect, index.row(), focus);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Every row is ItemHeight high, whatever its picture.
        return {option.rect.width(), OwnerDrawnCombo::ItemHeight};
    }

private:
    OwnerDrawnCombo* combo_;
};

} // namespace

OwnerDrawnCombo::OwnerDrawnCombo(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new ComboItemDelegate(this));
    // The six pixels above the item height leave room for the box frame around the drawn item.
    setMinimumHeight(ItemHeight + 6);
}

void OwnerDrawnCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With text and icon cleared, the style draws only the frame and arrow, and DrawItem supplies
    // the content.
    option.currentText.clear();
    option.currentIcon = {};
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() >= 0) {
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        DrawItem(painter, field, currentIndex(), hasFocus());
    }
}

void DrawFocusFrame(QPainter& painter, const QRect& rect) {
    painter.save();
    QPen pen(Qt::black, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Shrinking the rectangle keeps the one-pixel pen's right and bottom lines inside it.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}
