/*
 * Builds and refreshes the calibration status window. FillCalibrationStatus turns the working
 * calibration values into texts that list, per kind of value, the filters holding a set value.
 * RefreshStatus reads the state text and those values through the stored links and writes them
 * into the six bound labels. The view attaches to the connection subject when it is made and
 * detaches when destroyed, so both notifications and view updates lead to RefreshStatus.
 */
#include "CalibrationStatusView.h"

#include "CalibrationMessages.h"
#include "GasMonitorModel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString NoneText = QStringLiteral("(none)");

bool IsSet(float value) {
    return !IsNoValue(value);
}

// Each filter contributes its letter followed by a space, so letters appended in turn stay
// separated.
std::string Letter(int filter) {
    return {FilterLetter(filter), ' '};
}

} // namespace

CalibrationStatusTexts FillCalibrationStatus(const CalibrationValues& values,
                                             const std::string& connectionState) {
    CalibrationStatusTexts texts;
    texts.connection = connectionState;
    bool anyHumidityFactor = false;
    // Only the entry in values.banks at each filter's index is inspected.
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        const FilterBank& bank = values.banks[static_cast<std::size_t>(filter)];
        if (IsSet(bank.offsetFactor)) {
            texts.zeroPoint += Letter(filter);
        }
        // Humidity factors are only collected as a flag, so any number of them adds "
        // Interference" once.
        anyHumidityFactor = anyHumidityFactor || IsSet(bank.humidityFactor);
        if (IsSet(bank.spanFactor1)) {
            texts.span += Letter(filter);
        }
        // A filter's letter is added to cross at most once, at the first other filter with a set
        // cross factor; the filter's own slot is skipped.
        for (int other = 0; other < GasFilterCount; ++other) {
            if (other != filter && IsSet(bank.crossFactors[static_cast<std::size_t>(other)])) {
                texts.cross += Letter(filter);
                break;
            }
        }
    }
    // W can only appear in the zero point list; its span factor is reported under humidity
    // instead.
    if (IsSet(values.water.offsetFactor)) {
        texts.zeroPoint += Letter(WaterFilterIndex);
    }
    if (IsSet(values.water.spanFactor)) {
        texts.humidity = "Span";
    }
    // Example: W's span factor set and one humidity factor gives "Span Interference"; only a
    // humidity factor gives " Interference" with its leading space.
    if (anyHumidityFactor) {
        texts.humidity += " Interference";
    }
    // secondSpan is a copy of span, taken after the loop has finished filling span.
    texts.secondSpan = texts.span;
    return texts;
}

CCalibrationStatusView::CCalibrationStatusView(CalibrationStatusLinks links) : links_(std::move(links)) {
    auto* layout = new QVBoxLayout(Form());
    const auto addRow = [](QGridLayout& grid, const QString& caption) {
        const int row = grid.rowCount();
        grid.addWidget(new QLabel(caption), row, 0);
        auto* value = new QLabel;
        // The value column reserves the width of all six letters plus room, so the labels keep a
        // minimum width however many letters they show.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("A B C D E W ____")));
        grid.addWidget(value, row, 1);
        return value;
    };

    auto* status = new QGroupBox(QStringLiteral("Status Information"), Form());
    auto* statusGrid = new QGridLayout(status);
    Bind(StateText, addRow(*statusGrid, QStringLiteral("Gas Monitor:")));
    statusGrid->setColumnStretch(1, 1);
    layout->addWidget(status);

    auto* calibration = new QGroupBox(QStringLiteral("Calibration Values"), Form());
    auto* grid = new QGridLayout(calibration);
    Bind(ZeroPointText, addRow(*grid, QStringLiteral("Zero Point:")));
    Bind(HumidityText, addRow(*grid, QStringLiteral("Humidity:")));
    Bind(SpanText, addRow(*grid, QStringLiteral("Span:")));
    Bind(SecondSpanText, addRow(*grid, QStringLiteral("Span Values:")));
    Bind(CrossText, addRow(*grid, QStringLiteral("Cross Interference:")));
    grid->setColumnStretch(1, 1);
    layout->addWidget(calibration);

    // Without a connection subject, the view refreshes only when it is made and on view updates.
    if (links_.connection != nullptr) {
        links_.connection->Attach(this);
    }
    RefreshStatus();
}

CCalibrationStatusView::~CCalibrationStatusView() {
    if (links_.connection != nullptr) {
        links_.connection->Detach(this);
    }
}

void CCalibrationStatusView::OnUpdate(View*, int, void*) {
    RefreshStatus();
}

void CCalibrationStatusView::Update(Subject*) {
    RefreshStatus();
}

void CCalibrationStatusView::RefreshStatus() {
    // A missing state function gives an empty state, and missing values leave only the connection
    // filled. Every empty text is then shown as "(none)".
    const std::string state = links_.statusText ? links_.statusText() : std::string();
    CalibrationStatusTexts texts;
    texts.connection = state;
    if (links_.values) {
        texts = FillCalibrationStatus(links_.values(), state);
    }
    const auto show = [this](int id, const std::string& text) {
        SetItemText(id, text.empty() ? NoneText : QString::fromStdString(text));
    };
    show(StateText, texts.connection);
    show(ZeroPointText, texts.zeroPoint);
    show(HumidityText, texts.humidity);
    show(SpanText, texts.span);
    show(SecondSpanText, texts.secondSpan);
    show(CrossText, texts.cross);
}
