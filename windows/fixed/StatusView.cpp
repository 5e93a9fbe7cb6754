/*
 * Builds the Measurement Status form in code and keeps it current. The view observes both the
 * connection and the notification hub, and RefreshStatus reads everything anew through the
 * StatusLinks callbacks each time. A missing callback counts as an empty text, an empty record or
 * no data received, and a null connection is simply not observed. The constructor registers the
 * window as open and the destructor undoes each registration.
 */
#include "StatusView.h"

#include "CurrentSequence.h"
#include "NotificationHub.h"
#include "SystemDatabase.h"
#include "ValidValue.h"
#include "WindowValueForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <ctime>

namespace {

constexpr int FilterCount = 6;
constexpr int WaterFilter = 5;

QLabel* AddLabel(QGridLayout& grid, const QString& text, int row, int column, Qt::Alignment align = {}) {
    auto* label = new QLabel(text);
    label->setAlignment(align | Qt::AlignVCenter);
    grid.addWidget(label, row, column);
    return label;
}

// Formats the time in the locale's time representation (%X); if strftime fails, the zero-filled
// buffer gives an empty string.
std::string LocaleTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[64] = {};
    std::strftime(text, sizeof text, "%X", &local);
    return text;
}

} // namespace

CStatusView::CStatusView(StatusLinks links) : links_(std::move(links)) {
    auto* layout = new QVBoxLayout(Form());

    auto* status = new QGroupBox(QStringLiteral("Status Information"), Form());
    auto* statusGrid = new QGridLayout(status);
    AddLabel(*statusGrid, QStringLiteral("Measurement:"), 0, 0);
    Bind(StateText, AddLabel(*statusGrid, QStringLiteral("Idle"), 0, 1));
    statusGrid->setColumnStretch(1, 1);
    layout->addWidget(status);

    auto* last = new QGroupBox(QStringLiteral("Last Measurement"), Form());
    auto* grid = new QGridLayout(last);
    AddLabel(*grid, QStringLiteral("Time:"), 0, 0);
    Bind(TimeText, AddLabel(*grid, {}, 0, 1));
    AddLabel(*grid, QStringLiteral("Filter:"), 1, 0);
    AddLabel(*grid, QStringLiteral("Value:"), 1, 1, Qt::AlignRight);
    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    grid->addWidget(separator, 2, 0, 1, 3);
    // Rows 3 to 8 hold filters A to E and then W, below the separator on row 2.
    for (int filter = 0; filter < FilterCount; ++filter) {
        const int row = 3 + filter;
        const QString name = filter == WaterFilter ? QStringLiteral("W: Water Vapour")
                                                   : QStringLiteral("%1:").arg(QChar('A' + filter));
        QLabel* nameLabel = AddLabel(*grid, name, row, 0);
        // Each column's minimum width comes from a sample text, so the columns keep their width as
        // names, values and units change.
        nameLabel->setMinimumWidth(
            nameLabel->fontMetrics().horizontalAdvance(QStringLiteral("W: Water Vapour__")));
        Bind(FirstFilterName + filter, nameLabel);
        QLabel* value = AddLabel(*grid, {}, row, 1, Qt::AlignRight);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-8.888e+000")));
        Bind(FirstValue + filter, value);
        QLabel* unit = AddLabel(*grid, {}, row, 2);
        unit->setMinimumWidth(unit->fontMetrics().horizontalAdvance(QStringLiteral("mg/m³__")));
        Bind(FirstUnit + filter, unit);
    }
    layout->addWidget(last);

    if (links_.connection != nullptr) {
        links_.connection->Attach(this);
    }
    GetNotificationHub().Attach(this);
    if (links_.setStatusWindowOpen) {
        links_.setStatusWindowOpen(true);
    }
    // Fills the form at once rather than waiting for the first notification.
    RefreshStatus();
}

CStatusView::~CStatusView() {
    if (links_.setStatusWindowOpen) {
        links_.setStatusWindowOpen(false);
    }
    GetNotificationHub().Detach(this);
    if (links_.connection != nullptr) {
        links_.connection->Detach(this);
    }
}

void CStatusView::OnUpdate(View*, int, void*) {
    RefreshStatus();
}

void CStatusView::Update(Subject* subject) {
    const NotificationHub& hub = GetNotificationHub();
    // Other hub states are ignored, while every notification from the connection, or from any
    // other subject, refreshes the form.
    if (subject == &hub && hub.GetState() != NotifyNewMeasurement) {
        return;
    }
    RefreshStatus();
}

void CStatusView::RefreshStatus() {
    SetItemText(StateText, QString::fromStdString(links_.statusText ? links_.statusText() : std::string()));
    const MeasRecord record = links_.lastRecord ? links_.lastRecord() : MeasRecord();
    const bool received = links_.hasReceivedData && links_.hasReceivedData();

    const SequenceSettings& sequence = GetCurrentSequence().Settings();
    // Only A to E take their gas names from the current sequence; W keeps the name set in the
    // constructor.
    for (int filter = 0; filter < WaterFilter; ++filter) {
        SetItemText(FirstFilterName + filter,
                    QStringLiteral("%1: %2")
                        .arg(QChar('A' + filter))
                        .arg(QString::fromStdString(sequence.GetFilterGasName(filter))));
    }
    // The time stays empty until a measurement has been received.
    SetItemText(TimeText, received ? QString::fromStdString(LocaleTime(record.GetTime())) : QString());

    const WindowValueForm& form = GetWindowValueForm();
    const DisplayUnitSettings units = form.CurrentUnits();
    const SystemDatabase& system = GetSystemDatabase();
    for (int filter = 0; filter < FilterCount; ++filter) {
        // An absent or invalid value clears both its value and its unit, rather than leaving the
        // previous measurement's.
        if (!received || !IsValidValue(record, filter)) {
            SetItemText(FirstValue + filter, {});
            SetItemText(FirstUnit + filter, {});
            continue;
        }
        SetItemText(FirstValue + filter,
                    QString::fromStdString(form.FormatValue(record.GetFilterValue(filter), filter, units)));
        SetItemText(FirstUnit + filter,
                    QString::fromStdString(filter == WaterFilter ? system.GetHumidityUnitName()
                                                                 : system.GetGasConcUnitName()));
    }
}
