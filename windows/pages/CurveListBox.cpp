/*
 * Shows curve entries in a single-selection list whose items each store a CurveEntry copy under
 * Qt::UserRole. A private delegate paints every item from that copy instead of from display text.
 * For entries placed on an axis it draws a line sample in the curve's pen style and colour and
 * indents the label past it, and it frames selected items. InsertEntry and SetEntry write the same
 * entry text into the accessible-text role, so it follows the stored entry.
 */
#include "CurveListBox.h"

#include "OwnerDrawnCombo.h"
#include "PenStyleCombo.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The sample runs from 2 to 23 pixels in, and the text starts 27 pixels in, which leaves a 4-pixel
// gap.
constexpr int SampleLength = 21;
constexpr int TextIndent = 27;

class CurveItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant data = index.data(Qt::UserRole);
        // Items that hold no entry draw nothing, not even a background.
        if (!data.canConvert<CurveEntry>()) {
            return;
        }
        const CurveEntry entry = data.value<CurveEntry>();
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        QRect text = option.rect.adjusted(2, 2, -2, -2);
        // Entries whose axis is NotPlaced get neither a sample nor an indent, so their text starts
        // at the inset edge.
        if (entry.GetAxis() != CurveEntry::NotPlaced) {
            DrawLineSample(*painter, text.left() + 2, text.left() + 2 + SampleLength,
                           (text.top() + text.bottom()) / 2, entry.GetPenStyle(), entry.GetColor());
            text.setLeft(text.left() + TextIndent);
        }
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          CCurveListBox::EntryText(entry));
        if (selected) {
            DrawFocusFrame(*painter, option.rect);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Every row has the same fixed height, which fits the uniform item sizes set in the
        // constructor.
        return {option.rect.width(), CCurveListBox::ItemHeight};
    }
};

} // namespace

CCurveListBox::CCurveListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new CurveItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

int CCurveListBox::AddEntry(const CurveEntry& entry) {
    InsertEntry(count(), entry);
    return count() - 1;
}

void CCurveListBox::InsertEntry(int index, const CurveEntry& entry) {
    auto* item = new QListWidgetItem;
    item->setData(Qt::UserRole, QVariant::fromValue(entry));
    item->setData(Qt::AccessibleTextRole, EntryText(entry));
    insertItem(index, item);
}

CurveEntry CCurveListBox::Entry(int index) const {
    const QListWidgetItem* found = item(index);
    // An out-of-range index yields a default CurveEntry instead of failing.
    return found != nullptr ? found->data(Qt::UserRole).value<CurveEntry>() : CurveEntry();
}

void CCurveListBox::SetEntry(int index, const CurveEntry& entry) {
    if (QListWidgetItem* found = item(index)) {
        found->setData(Qt::UserRole, QVariant::fromValue(entry));
        found->setData(Qt::AccessibleTextRole, EntryText(entry));
    }
}

void CCurveListBox::RemoveEntry(int index) {
    // For a bad index takeItem returns null, and deleting null does nothing; a valid item is
    // removed and freed.
    delete takeItem(index);
}

QString CCurveListBox::EntryText(const CurveEntry& entry) {
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(entry.GetCurveLabel()),
                                         QString::fromStdString(entry.GetUnitText()));
}
