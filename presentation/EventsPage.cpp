/*
 * Builds the Events page's check boxes from one table and moves their states between the window's
 * event mask and checks_, which is indexed by mask bit so the table's display order does not
 * matter.
 */
#include "EventsPage.h"

#include "EventVisibility.h"
#include "WindowSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// One row of the page: the control id the check box is bound to, the mask bit it stands for and
// its label.
struct EventCheck {
    int control;
    int bit;
    const char* text;
};

// Top to bottom, as the page shows them.
constexpr std::array<EventCheck, 5> EventChecks{{
    {COEventsPage::CommunicationErrors, EventBit::CommunicationErrors, "&Communication Errors"},
    {COEventsPage::Alarms, EventBit::Alarms, "&Alarms"},
    {COEventsPage::AirPressure, EventBit::AirPressure, "&New Air Pressure entered"},
    {COEventsPage::UserEvents, EventBit::UserEvents, "&User Events"},
    {COEventsPage::MonitorWarnings, EventBit::MonitorWarnings, "&Gas Monior Warnings/Errors"},
}};

} // namespace

COEventsPage::COEventsPage() : PropertyPage(141, QStringLiteral("Events")) {}

void COEventsPage::CreateControls() {
    auto* box = new QGroupBox(QStringLiteral("Visible Events"), this);
    auto* boxLayout = new QVBoxLayout(box);
    for (const EventCheck& check : EventChecks) {
        auto* button = new QCheckBox(QString::fromUtf8(check.text), box);
        boxLayout->addWidget(button);
        Bind(check.control, button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addStretch();
}

void COEventsPage::DoDataExchange(DataExchange& dx) {
    // On loading, checks_ is refilled from the settings first so the exchange below shows the
    // current mask.
    if (dx.IsLoading()) {
        for (const EventCheck& check : EventChecks) {
            checks_[check.bit] = settings_->IsEventVisible(check.bit) ? 1 : 0;
        }
    }
    for (const EventCheck& check : EventChecks) {
        ExchangeCheck(dx, Item<QCheckBox>(check.control), checks_[check.bit]);
    }
    if (dx.IsSaving()) {
        // The writes to the settings are handed to dx.Store rather than made here, one per table
        // row.
        dx.Store([this] {
            for (const EventCheck& check : EventChecks) {
                settings_->SetEventVisible(check.bit, checks_[check.bit] != 0);
            }
        });
    }
}
