// The restore tests' program: one restore of Steward, without windows, of a backup file into the
// program folder (TARNPC_HOME) under a description; a task of that description is replaced. The
// test ends it with SIGKILL at a chosen point (TARNPC_KILL_POINT) and checks what it left and
// what the next start of Steward removes of it.
//
// Usage: restore-runner FILE DESCRIPTION. Exit 0 when the restore was completed, 1 otherwise.

#include "DiskPrompts.h"
#include "DiskSet.h"
#include "MessageSink.h"
#include "StewardOperations.h"
#include "StewardStrings.h"
#include "TaskDatabases.h"
#include "TextTable.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Messages go to the error output; the question whether to replace a task is answered Yes.
class PrintingSink : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        std::fprintf(stderr, "message: %s\n", request.text.c_str());
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
};

// The backup is one file on one disk: no disk is asked for.
class NoDiskPrompts : public DiskPrompts {
public:
    std::optional<std::string> SelectPath(const std::string& message, const std::string&) override {
        std::fprintf(stderr, "disk prompt: %s\n", message.c_str());
        return std::nullopt;
    }
    bool AskYesNo(const std::string& question) override {
        std::fprintf(stderr, "question: %s\n", question.c_str());
        return false;
    }
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
};

class FixedDescription : public RestoreQuestions {
public:
    explicit FixedDescription(std::string description) : description_(std::move(description)) {}
    std::optional<std::string> AskDescription(const std::string&) override { return description_; }

private:
    std::string description_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: restore-runner FILE DESCRIPTION\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    SetMessageSink(std::make_shared<PrintingSink>());
    SetStringTable(std::make_shared<MapStringTable>(
        std::map<int, std::string>{{StewardString::BankTable, "Bank"},
                                   {StewardString::BankSetTable, "BankSet"},
                                   {StewardString::ErrorHandlingDataSource, "Error handling datasource"}}));
    TaskDatabases& databases = GetTaskDatabases();
    databases.CreateDataSource(SystemSource, "");
    if (!databases.TryOpen()) {
        std::fprintf(stderr, "system database\n");
        return 1;
    }
    NoDiskPrompts prompts;
    StatvfsFreeSpace space;
    DiskSet disks(prompts, space);
    StewardOperations operations(databases, disks);
    FixedDescription questions(argv[2]);
    const bool restored = operations.RestoreFile(argv[1], questions);
    databases.Close();
    return restored ? 0 : 1;
}
