/*
 * Tests the task list box helpers and the bank set listing against a SYSTEM data source created
 * for each test. FillTaskList fills a list widget with one row per registered task and keeps a
 * parallel list of serials. TaskNameAt reads back each row's task entry. ListBankSets replaces a
 * list's items with the stored bank sets and shows a message when the database cannot be reached.
 */
#include "BankRecordsets.h"
#include "DataFixture.h"
#include "TaskListBox.h"

#include <QListWidget>

namespace {

class TaskListsTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // The bank set test later deletes this source's file to make the database unreachable.
        system().CreateDataSource("SYSTEM", SystemDataSource);
    }
};

TEST_F(TaskListsTest, TheSerialOfEveryRowBelongsToItsTaskInTheSortedList) {
    const std::vector<TaskListEntry> tasks{{"zinc plant", "ZINCAAAA", "SN-A"},
                                           {"Ammonia", "AMMONIAA", "SN-B"},
                                           {"boiler", "BOILERAA", "SN-A"},
                                           {"Calibrated", "CALIBRAT", "SN-A"}};
    for (const TaskListEntry& task : tasks) {
        system().RegisterTask(task.name, task.description, task.serial);
    }
    // Joins each row's shown text, its TaskNameAt result and the serial at the same index into one
    // string, so a serial out of step with its row shows up as a wrong triple.
    const auto listed = [](const QListWidget& list, const QStringList& serials) {
        EXPECT_EQ(list.count(), serials.size());
        std::vector<std::string> rows;
        for (int row = 0; row < list.count(); ++row) {
            rows.push_back(list.item(row)->text().toStdString() + "|" + TaskNameAt(list, row).toStdString() +
                           "|" + serials[row].toStdString());
        }
        return rows;
    };

    QListWidget list;
    QStringList serials;
    // With false, only tasks with serial SN-A are listed, ordered by shown name regardless of
    // case: "boiler", then "Calibrated", then "zinc plant".
    FillTaskList(list, serials, "SN-A", false);
    EXPECT_EQ(listed(list, serials),
              (std::vector<std::string>{"boiler|BOILERAA|SN-A", "Calibrated|CALIBRAT|SN-A",
                                        "zinc plant|ZINCAAAA|SN-A"}));

    EmptyTaskList(list, serials);
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(serials.isEmpty());

    FillTaskList(list, serials, "SN-A", true);
    EXPECT_EQ(listed(list, serials),
              (std::vector<std::string>{"Ammonia|AMMONIAA|SN-B", "boiler|BOILERAA|SN-A",
                                        "Calibrated|CALIBRAT|SN-A", "zinc plant|ZINCAAAA|SN-A"}));
    // Row 4 lies past the last of the four rows and gives an empty name.
    EXPECT_TRUE(TaskNameAt(list, 4).isEmpty());
}

TEST_F(TaskListsTest, BankSetsAreListedWithTheirIdsAndADatabaseErrorIsShown) {
    CORecBankSet sets;
    sets.SaveBankSet(BankSetUploaded, "SN-4", "all banks");
    sets.SaveBankSet(BankSetOneBank, "SN-4", "one bank");
    sets.SaveBankSet(BankSetInitial, "SN-4", "initial");

    QListWidget list;
    list.addItem(QStringLiteral("left from before"));
    // The item added beforehand is gone afterwards; only the two listed sets remain, each carrying
    // its id under Qt::UserRole.
    sets.ListBankSets(BankSetUploaded, "SN-4", list);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("all banks"));
    EXPECT_EQ(list.item(1)->data(Qt::UserRole).toInt(), 2);
    EXPECT_TRUE(sink->shown.empty());

    CORecBankSet unreachable;
    std::filesystem::remove(Base() / "data" / "SYSTEM.db");
    unreachable.ListBankSets(BankSetOneBank, "SN-4", list);
    EXPECT_EQ(list.count(), 0);
    ASSERT_EQ(sink->shown.size(), 1u);
    // The database error is shown as literal text and recorded with string id 0, not as a table
    // string.
    EXPECT_EQ(sink->shown[0].stringId, 0);
    EXPECT_FALSE(sink->shown[0].text.empty());
}

} // namespace
