/*
 * Builds a callable that passes a command id to the application's dispatch, dropping the id while
 * no main window exists.
 */
#include "MainWindowDispatch.h"

#include "Application.h"

std::function<void(int commandId)> MainWindowDispatch() {
    return [](int commandId) {
        Application* app = Application::Instance();
        if (app != nullptr && app->MainWindow() != nullptr) {
            app->DispatchCommand(commandId);
        }
    };
}
