/*
 * Keeps the alarms in a vector and paints each list item through a delegate that looks its alarm
 * up by the row number stored in the item, so items are only appended or taken from the end while
 * the vector takes inserts and erases at any position. The delegate draws the text right of a mark
 * strip and puts a red triangle in the strip from the alarm's state and the list's blink phase.
 * The blink timer starts on the first paint, and each tick flips the phase and repaints only the
 * strip. Confirming writes to the current sequence's alarms through the index saved for the row
 * when the alarm was appended.
 */
#include "AlarmListBox.h"

#include "CurrentSequence.h"
#include "MessageBoxSink.h"
#include "WindowStringIds.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace {

// A filled red triangle pointing down with its tip at (x, tipY) and its base halfWidth either side
// of x, height units above the tip.
void FillTriangle(QPainter& painter, int x, int tipY, int halfWidth, int height) {
    QPainterPath path;
    path.moveTo(x, tipY);
    path.lineTo(x - halfWidth, tipY - height);
    path.lineTo(x + halfWidth, tipY - height);
    path.closeSubpath();
    painter.fillPath(path, QColor(255, 0, 0));
}

} // namespace

// Paints one alarm from the list's own vector; it reads the list's private alarms and blink phase
// as a friend.
class AlarmItemDelegate : public QStyledItemDelegate {
public:
    explicit AlarmItemDelegate(CAlarmListBox& list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), CAlarmListBox::ItemHeight};
    }

    // Paints nothing for an item without a valid stored number or one beyond the vector.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        bool ok = false;
        const int k = index.data(Qt::UserRole).toInt(&ok);
        if (!ok || k < 0 || k >= static_cast<int>(list_.alarms_.size())) {
            return;
        }
        const AlarmDefinition& alarm = list_.alarms_[static_cast<std::size_t>(k)];
        const QPalette& palette = option.palette;
        painter->save();
        // The first ItemHeight pixels of the row are left for the mark strip.
        QRect item = option.rect.adjusted(CAlarmListBox::ItemHeight, 0, 0, 0);
        QColor textColor = palette.color(QPalette::Text);
        if (option.state & QStyle::State_HasFocus) {
            painter->fillRect(item, palette.color(QPalette::Highlight));
            textColor = palette.color(QPalette::HighlightedText);
        } else {
            painter->fillRect(item, palette.color(QPalette::Base));
        }
        const QRect text = item.adjusted(2, 2, -2, -2);
        painter->setPen(textColor);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QString::fromStdString(alarm.GetAlarmText()));

        // With the row at x = 0, the text starts at x = 19, so the strip covers x = 1 to 15 and
        // the triangle is centred at x = 8.
        painter->fillRect(QRect(text.left() - 18, text.top(), CAlarmListBox::MarkStripWidth, text.height()),
                          palette.color(QPalette::Base));
        const int x = text.left() - 11;
        // For a 17-pixel row starting at y = 0 the text rectangle spans y = 2 to 14, so m = 8: the
        // large triangle has its tip at 10 and its base at 5, the small one its tip at 9 and its
        // base at 6.
        const int m = (text.top() + text.bottom() + 1) / 2;
        // While the phase is off, an active alarm that is also latched falls through to the small
        // triangle.
        if (alarm.IsAlarmActive() && list_.blinkPhase_) {
            FillTriangle(*painter, x, m + 2, 5, 5);
        } else if (alarm.IsAlarmLatched()) {
            FillTriangle(*painter, x, m + 1, 3, 3);
        }
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(textColor, 1, Qt::DotLine));
            painter->drawRect(item.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    CAlarmListBox& list_;
};

CAlarmListBox::CAlarmListBox(QWidget* parent) : QListWidget(parent) {
    // The list is the delegate's parent, so the delegate is deleted with it.
    setItemDelegate(new AlarmItemDelegate(*this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // The timer is only set up here; paintEvent starts it once the list is first drawn.
    blinkTimer_.setInterval(BlinkPeriodMs);
    connect(&blinkTimer_, &QTimer::timeout, this, [this] { ToggleBlink(); });
}

void CAlarmListBox::paintEvent(QPaintEvent* event) {
    if (blinkStart_) {
        blinkStart_ = false;
        blinkTimer_.start();
    }
    QListWidget::paintEvent(event);
}

void CAlarmListBox::ToggleBlink() {
    blinkPhase_ = !blinkPhase_;
    // Repaints at once and only the strip width plus one, across a height of 1000, so the texts
    // are not redrawn on every tick.
    viewport()->repaint(QRect(0, 0, MarkStripWidth + 1, 1000));
}

void CAlarmListBox::AddItem() {
    auto* item = new QListWidgetItem(this);
    // Stores the new last row number; the delegate shows alarm k for item k, whatever was inserted
    // before it.
    item->setData(Qt::UserRole, count() - 1);
}

void CAlarmListBox::Select(int row) {
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void CAlarmListBox::AppendAlarm(const AlarmDefinition& alarm, int sequenceIndex) {
    if (count() >= MaxItems) {
        return;
    }
    alarms_.push_back(alarm);
    AddItem();
    Select(count() - 1);
    // The index is stored after AddItem, so count() - 1 is the new row; MaxItems keeps it inside
    // the array.
    sequenceIndex_[static_cast<std::size_t>(count() - 1)] = sequenceIndex;
}

void CAlarmListBox::InsertAlarm(const AlarmDefinition& alarm) {
    if (count() >= MaxItems) {
        return;
    }
    // Without a selection currentRow() is -1, so the alarm goes to position 0.
    const int position = std::max(currentRow(), 0);
    alarms_.insert(alarms_.begin() + position, alarm);
    AddItem();
    Select(position);
    viewport()->update();
}

void CAlarmListBox::ModifyAlarm(const AlarmDefinition& alarm) {
    const int selected = currentRow();
    if (selected >= 0) {
        alarms_[static_cast<std::size_t>(selected)] = alarm;
    }
    viewport()->update();
}

void CAlarmListBox::RemoveAlarm() {
    const int selected = currentRow();
    if (selected < 0) {
        return;
    }
    // The vector loses the selected alarm but the last item is deleted; because items show alarms
    // by row, each row after the removed one now shows its successor.
    alarms_.erase(alarms_.begin() + selected);
    delete takeItem(count() - 1);
    if (selected > 0) {
        Select(selected - 1);
    } else {
        setCurrentRow(-1);
        clearSelection();
    }
    viewport()->update();
}

void CAlarmListBox::RemoveAllAlarms() {
    // Items and alarms are cleared together so no item keeps a number pointing past the vector.
    clear();
    alarms_.clear();
}

void CAlarmListBox::ConfirmAlarm() {
    const int selected = currentRow();
    if (selected < 0) {
        MessageBoxById(GetWindowStringIds().selectAlarm);
        return;
    }
    if (alarms_[static_cast<std::size_t>(selected)].IsAlarmActive()) {
        MessageBoxById(GetWindowStringIds().confirmActiveAlarm);
        return;
    }
    // Only the sequence is changed here; the list itself is refreshed when its owner reloads it.
    std::vector<AlarmDefinition>& sequenceAlarms = GetCurrentSequence().Settings().Alarms();
    const int index = sequenceIndex_[static_cast<std::size_t>(selected)];
    // The sequence's alarms may have been edited since the list was filled.
    if (index >= 0 && index < static_cast<int>(sequenceAlarms.size())) {
        sequenceAlarms[static_cast<std::size_t>(index)].SetAlarmLatched(false);
    }
}
