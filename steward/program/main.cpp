#include "DataStringIds.h"
#include "MessageSink.h"
#include "StewardApp.h"
#include "StewardStrings.h"
#include "StringTable.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Messages of a start that no one watches go to the standard error stream.
class ErrorStreamSink : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        std::fprintf(stderr, "steward: %s\n", request.text.c_str());
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
};

} // namespace

// TARNPC_START_ONLY=1 (checks of an installation): the program starts without a splash window,
// writes its messages to the standard error stream and ends where it would show its main dialog,
// with status 0 when it got there.
int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Steward"));
    InstallProgramStrings(&StewardStrings());
    DataStringIds ids;
    ids.manualFileName = StewardString::ManualFileName;
    ids.unableToOpenManual = StewardString::UnableToOpenManual;
    SetDataStringIds(ids);

    const char* startOnly = std::getenv("TARNPC_START_ONLY");
    if (startOnly != nullptr && std::strcmp(startOnly, "1") == 0) {
        SetMessageSink(std::make_shared<ErrorStreamSink>());
        CStewardApp app(0, true);
        app.Run();
        return app.Started() ? 0 : 1;
    }
    CStewardApp app;
    return app.Run();
}
