#pragma once

#include "SystemDatabase.h"

#include <QStringList>
#include <string>
#include <vector>

class QListWidget;

// Task lists in list boxes. A list shows the tasks' descriptions, sorted without regard to case;
// each item carries the task's database name as its data (Qt::UserRole), which goes with the item
// when the list is emptied. The serial numbers of the tasks are kept in an array parallel to the
// list: entry i belongs to row i.

// Adds the tasks to the list and their serial numbers to the array at the rows the list gave them.
void PutTasksIntoList(QListWidget& list, QStringList& serials, const std::vector<TaskListEntry>& tasks);
// The task list of the system database: the tasks of the connected monitor's serial number, or
// every task when working offline.
void FillTaskList(QListWidget& list, QStringList& serials, const std::string& monitorSerial, bool offline);
// Empties the list and the serial numbers.
void EmptyTaskList(QListWidget& list, QStringList& serials);
// The database name of the task in the row; empty for no such row.
QString TaskNameAt(const QListWidget& list, int row);
