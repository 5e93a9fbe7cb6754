/*
 * Fills Qt list widgets with task descriptions and keeps a serial-number array in step with the
 * sorted rows.
 */
#include "TaskListBox.h"

#include <QListWidget>

namespace {

// Sorted as a list box sorts: by the text, without regard to case.
class TaskListItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

void PutTasksIntoList(QListWidget& list, QStringList& serials, const std::vector<TaskListEntry>& tasks) {
    list.setSortingEnabled(true);
    for (const TaskListEntry& task : tasks) {
        auto* item = new TaskListItem(QString::fromStdString(task.description));
        item->setData(Qt::UserRole, QString::fromStdString(task.name));
        list.addItem(item);
        // With sorting on, each new item may land at any row, so its serial is inserted at that
        // row and the later entries shift with it. For example, adding "beta" and then "Alpha":
        // beta goes to row 0, then Alpha takes row 0 and its serial goes before beta's.
        serials.insert(list.row(item), QString::fromStdString(task.serial));
    }
}

void FillTaskList(QListWidget& list, QStringList& serials, const std::string& monitorSerial, bool offline) {
    PutTasksIntoList(list, serials, GetSystemDatabase().ReadTaskList(monitorSerial, offline));
}

void EmptyTaskList(QListWidget& list, QStringList& serials) {
    list.clear();
    serials.clear();
}

QString TaskNameAt(const QListWidget& list, int row) {
    const QListWidgetItem* item = list.item(row);
    return item != nullptr ? item->data(Qt::UserRole).toString() : QString();
}
