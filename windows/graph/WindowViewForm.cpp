#include "WindowViewForm.h"

namespace {

std::unique_ptr<WindowViewForm>& InstalledForm() {
    static std::unique_ptr<WindowViewForm> form = std::make_unique<WindowViewForm>();
    return form;
}

} // namespace

void WindowViewForm::DrawOverGraph(int, int, const WindowSettings&, DrawSurface&) const {}

void WindowViewForm::DrawOverTable(std::int32_t, int, int, DeviceContext&, const QFont&) const {}

std::vector<std::pair<int, int>> WindowViewForm::RenamedCommands() const {
    const WindowCommandIds online;
    const WindowCommandIds program = CommandIds();
    std::vector<std::pair<int, int>> renamed;
    for (const auto member :
         {&WindowCommandIds::zoomIn, &WindowCommandIds::zoomOut, &WindowCommandIds::scrollFirst,
          &WindowCommandIds::scrollBack, &WindowCommandIds::scrollForward, &WindowCommandIds::scrollLast}) {
        if (online.*member != program.*member) {
            renamed.emplace_back(online.*member, program.*member);
        }
    }
    return renamed;
}

const WindowViewForm& GetWindowViewForm() {
    return *InstalledForm();
}

void InstallWindowViewForm(std::unique_ptr<WindowViewForm> form) {
    InstalledForm() = form ? std::move(form) : std::make_unique<WindowViewForm>();
}
