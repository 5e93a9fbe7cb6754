#pragma once

#include "BackupNames.h"
#include "BackupTestSupport.h"
#include "CDatabase.h"
#include "MessageSink.h"
#include "OdbcCatalog.h"
#include "OdbcStatement.h"
#include "StewardOperations.h"
#include "TableValues.h"
#include "TaskDatabases.h"
#include "TaskNames.h"
#include "TempOdbcFolder.h"
#include "TextTable.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace steward_test {

// Records the messages shown and answers them from a queue, else with the first button.
class AnsweringSink : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        shown.push_back(request.text);
        icons.push_back(request.icon);
        if (!answers.empty()) {
            const MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    std::string All() const {
        std::string text;
        for (const std::string& message : shown) {
            text += message + "\n--\n";
        }
        return text;
    }

    std::vector<std::string> shown;
    std::vector<MessageIcon> icons; // of each message shown
    std::deque<MessageAnswer> answers;
};

// Gives the descriptions a restore asks for from a list; Cancel when it runs out.
class ScriptedDescriptions : public RestoreQuestions {
public:
    std::optional<std::string> AskDescription(const std::string& proposed) override {
        proposals.push_back(proposed);
        if (answers.empty()) {
            return std::nullopt;
        }
        std::string answer = answers.front();
        answers.pop_front();
        return answer.empty() ? proposed : answer;
    }
    std::deque<std::string> answers; // "" takes the proposal
    std::vector<std::string> proposals;
};

// Counts the files of a full backup; cancels between files after a number of them when told to.
class CountingMonitor : public FullBackupMonitor {
public:
    void Start(int files) override { total = files; }
    bool Cancelled() override { return cancelAfter >= 0 && steps >= cancelAfter; }
    void Step() override { ++steps; }
    int total = 0;
    int steps = 0;
    int cancelAfter = -1;
};

// Runs one statement on a database.
inline void Execute(const std::string& databaseName, const std::string& sql,
                    const std::vector<DbValue>& parameters = {}) {
    CDatabase database;
    database.Open(ConnectString(databaseName));
    database.ExecuteSQL(sql, parameters);
}

// A program folder in a temporary folder with the built prototypes and an empty system
// database, its data sources, Steward's texts, a recording message sink and disks with
// scripted prompts.
class StewardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        MakeProgramFolder(Base());
        databases().SetBaseDirectory(Base());
        SetMessageSink(sink);
        SetStringTable(std::make_shared<MapStringTable>(
            std::map<int, std::string>{{106, "Bank"}, {107, "BankSet"}, {108, "Error handling datasource"}}));
        databases().CreateDataSource(SystemSource, "");
        ASSERT_TRUE(databases().TryOpen());
    }

    void TearDown() override {
        databases().Close();
        SetMessageSink(nullptr);
        SetStringTable(nullptr);
    }

    static void MakeProgramFolder(const std::filesystem::path& base) {
        TempOdbcFolder::MakeProgramFolder(base);
    }

    static TaskDatabases& databases() { return GetTaskDatabases(); }
    std::filesystem::path Base() const { return odbc.Path() / "program"; }

    // Backs a task up onto disk1 and returns the path of the first part.
    std::string BackUp(const std::string& description, const std::string& name, int kind) {
        disks.Reset();
        prompts.pathAnswers.push_back(disk1);
        EXPECT_TRUE(operations.BackupTaskFile(description, name, kind, "4711")) << sink->All();
        return disk1 + BackupFileName(description, kind == 1 ? TaskKind::Calibration : TaskKind::Measurement);
    }

    // Everything shown to the user: message boxes and the backup files' own messages.
    std::string Said() const {
        std::string text = sink->All();
        for (const std::string& message : prompts.messages) {
            text += message + "\n--\n";
        }
        return text;
    }
    void ForgetSaid() {
        sink->shown.clear();
        sink->icons.clear();
        prompts.messages.clear();
    }

    TempOdbcFolder odbc;
    std::shared_ptr<AnsweringSink> sink = std::make_shared<AnsweringSink>();
    backup_test::TempFolder folder;
    std::string disk1 = folder.Disk("disk1");
    std::string disk2 = folder.Disk("disk2");
    std::string disk3 = folder.Disk("disk3");
    backup_test::ScriptedPrompts prompts;
    backup_test::FixedFreeSpace freeSpace;
    DiskSet disks{prompts, freeSpace};
    StewardOperations operations{databases(), disks};
    ScriptedDescriptions descriptions;
};

} // namespace steward_test
