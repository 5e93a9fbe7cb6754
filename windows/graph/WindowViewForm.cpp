/*
 * Keeps the running program's view form in a static created on first call with the base form,
 * whose drawing hooks draw nothing; installing a null form puts a base form back.
 */
#include "WindowViewForm.h"

namespace {

std::unique_ptr<WindowViewForm>& InstalledForm() {
    static std::unique_ptr<WindowViewForm> form = std::make_unique<WindowViewForm>();
    return form;
}

} // namespace

void WindowViewForm::DrawOverGraph(int, int, const WindowSettings&, DrawSurface&) const {}

void WindowViewForm::DrawOverTable(std::int32_t, std::int32_t, int, int, DeviceContext&, const QFont&) const {
}

const WindowViewForm& GetWindowViewForm() {
    return *InstalledForm();
}

void InstallWindowViewForm(std::unique_ptr<WindowViewForm> form) {
    InstalledForm() = form ? std::move(form) : std::make_unique<WindowViewForm>();
}
