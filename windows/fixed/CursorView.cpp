/*
 * Fills the Cursor Values window from the window that currently supplies the cursors, in one of
 * two modes. When both cursors are on the same measurement it shows the values at that cursor with
 * the measurement's events and a View Settings button; otherwise it shows per-curve minimum,
 * maximum, average, standard deviation and, if the channel form shows slopes, slope over the
 * cursor range. OnUpdate drives each refresh: ShowMode switches the visible fields, then FillRows
 * and FillEventText write the texts. View Settings either runs a supplied action or rebuilds the
 * sequence settings at the left cursor from the database and passes them to a viewer.
 */
#include "CursorView.h"

#include "COException.h"
#include "CurrentSequence.h"
#include "CursorSource.h"
#include "DbException.h"
#include "MessageBoxSink.h"
#include "Messages.h"
#include "NumberText.h"
#include "OdbcTime.h"
#include "StringTable.h"
#include "SystemDatabase.h"
#include "TaskRecordsets.h"
#include "TaskViews.h"
#include "UnitsConversion.h"
#include "WindowChannelForm.h"
#include "WindowDefinition.h"
#include "WindowStringIds.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <ctime>

namespace {

constexpr int AlarmEventType = 2;
constexpr int AirPressureEventType = 1;
constexpr UnitCode KiloPascal = 2;
constexpr char NotAvailable[] = "n/a";

QLabel* NewLabel(QWidget* parent, const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(align | Qt::AlignVCenter);
    // The statistics fields come and go with the mode; the form keeps its shape.
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    return label;
}

} // namespace

CCursorView::CCursorView(ViewSettingsAction viewSettings) : CCursorView(SettingsViewer{}) {
    // The delegated constructor leaves viewSettings_ empty, so OnViewSettings runs this action
    // instead of reading the sequence.
    viewSettingsAction_ = std::move(viewSettings.run);
}

CCursorView::CCursorView(SettingsViewer viewSettings)
    : slope_(GetWindowChannelForm().ShowsSlope()), viewSettings_(std::move(viewSettings)) {
    QWidget* form = Form();
    auto* layout = new QVBoxLayout(form);

    auto* head = new QGridLayout;
    const auto addHead = [&](int labelId, const char* labelText, int valueId, int row) {
        QLabel* label = NewLabel(form, QString::fromUtf8(labelText));
        QLabel* value = NewLabel(form, {});
        // Minimum widths from sample texts keep the columns from resizing as values change.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("88-88-88 88:88:88__")));
        head->addWidget(label, row, 0);
        head->addWidget(value, row, 1);
        Bind(labelId, label);
        Bind(valueId, value);
    };
    addHead(PositionLabel, "Left Cursor:", LeftPosition, 0);
    addHead(RightLabel, "Right Cursor:", RightPosition, 1);
    addHead(SamplesLabel, "No. of Samples:", SampleCount, 2);
    auto* viewButton = new QPushButton(QStringLiteral("View Settings..."), form);
    head->addWidget(viewButton, 0, 2, Qt::AlignRight);
    head->setColumnStretch(2, 1);
    Bind(ViewSettingsButton, viewButton);
    connect(viewButton, &QPushButton::clicked, this, [this] { OnViewSettings(); });
    layout->addLayout(head);

    auto* table = new QGridLayout;
    table->setHorizontalSpacing(12);
    const int headings[] = {FirstHeading, MaximumHeading, AverageHeading, StdDevHeading, SlopeHeading};
    const char* headingTexts[] = {"Minimum", "Maximum", "Average", "Std. Dev.", "Slope"};
    // Slope is the last entry of both arrays, so four columns drop only the slope.
    const int columns = slope_ ? 5 : 4;
    for (int column = 0; column < columns; ++column) {
        QLabel* heading = NewLabel(form, QString::fromUtf8(headingTexts[column]), Qt::AlignRight);
        table->addWidget(heading, 0, column + 1);
        Bind(headings[column], heading);
    }
    for (int r = 0; r < RowCount; ++r) {
        QLabel* label = NewLabel(form, {});
        label->setMinimumWidth(
            label->fontMetrics().horizontalAdvance(QStringLiteral("Carbon dioxide (mg/m3)__")));
        table->addWidget(label, r + 1, 0);
        Bind(RowLabel(r), label);
        const int cells[] = {RowFirstValue(r), RowMaximum(r), RowAverage(r), RowStdDev(r), RowSlope(r)};
        for (int column = 0; column < columns; ++column) {
            QLabel* cell = NewLabel(form, {}, Qt::AlignRight);
            cell->setMinimumWidth(cell->fontMetrics().horizontalAdvance(QStringLiteral("-8.888e+00__")));
            table->addWidget(cell, r + 1, column + 1);
            Bind(cells[column], cell);
        }
    }
    layout->addLayout(table);

    layout->addWidget(NewLabel(form, QStringLiteral("Event Text:")));
    // The label just added is the last layout item, which is how it is bound.
    Bind(EventLabel, layout->itemAt(layout->count() - 1)->widget());
    auto* events = new QPlainTextEdit(form);
    events->setReadOnly(true);
    // Three text lines plus a small margin.
    events->setFixedHeight(events->fontMetrics().lineSpacing() * 3 + 10);
    QSizePolicy policy = events->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    events->setSizePolicy(policy);
    layout->addWidget(events);
    Bind(EventText, events);
}

CCursorView::~CCursorView() {
    CursorSourceInstance().SetCursorWindowOpen(false);
    // Tells the task views the event display has gone.
    UpdateTaskViews(HintEventsChanged);
}

std::string CCursorView::GetCurveLabel(const WindowDefinition& source, int curve) {
    // at() throws for a curve number beyond the window's curves.
    const CurveEntry& entry = source.Settings().Curves().at(static_cast<std::size_t>(curve));
    return GetWindowChannelForm().CursorRowLabel(entry) + " (" + entry.GetUnitText() + ")";
}

std::string CCursorView::LeftCursorText(const WindowDefinition& source) {
    const MeasRecord& record = source.Settings().GetLeftCursorRecord();
    // In number mode a record number of 0 means no measurement; in time mode a zero number or a
    // zero time both give n/a.
    if (source.Settings().IsNumberMode()) {
        return record.GetNumber() == 0 ? NotAvailable : std::to_string(record.GetNumber());
    }
    if (record.GetNumber() == 0 || record.GetTime() == 0) {
        return NotAvailable;
    }
    return record.GetTimeText();
}

std::string CCursorView::RightCursorText(const WindowDefinition& source) {
    const MeasRecord& record = source.Settings().GetRightCursorRecord();
    // Unlike the left cursor, no n/a check is made here.
    return source.Settings().IsNumberMode() ? record.GetNumberText() : record.GetTimeText();
}

std::string CCursorView::FormatCurveStatistic(const WindowDefinition& source, Statistic kind, int curve) {
    const CurveEntry& entry = source.Settings().Curves().at(static_cast<std::size_t>(curve));
    if (entry.GetSampleCount() == 0) {
        return NotAvailable;
    }
    // With both cursors on one measurement only the first column has a value; the other statistics
    // are blank.
    if (kind != Statistic::Minimum && CursorSourceInstance().CursorsOnSameMeasurement()) {
        return {};
    }
    const double value = kind == Statistic::Minimum   ? entry.GetMinimum()
                         : kind == Statistic::Maximum ? entry.GetMaximum()
                         : kind == Statistic::Average ? entry.GetAverage()
                         : kind == Statistic::StdDev  ? entry.GetStdDev()
                                                      : entry.Statistics().slope;
    NumberText text;
    text.FormatNumber(value);
    return text.Text();
}

void CCursorView::OnUpdate(View*, int hint, void*) {
    // Reports the window open to the task views once, on the first update whatever its hint.
    if (firstUpdate_) {
        firstUpdate_ = false;
        UpdateTaskViews(HintCursorWindowOpen);
    }
    if (hint != HintCursorChanged) {
        return;
    }
    const CursorSource& cursors = CursorSourceInstance();
    const WindowDefinition* source = cursors.GetCursorSource();
    const bool sameMeasurement = cursors.CursorsOnSameMeasurement();
    // Viewing settings needs a left cursor on a real measurement, a record number other than 0.
    ShowMode(sameMeasurement, source != nullptr && source->Settings().GetLeftCursorRecord().GetNumber() != 0);

    int curveCount = 0;
    if (source != nullptr) {
        curveCount = static_cast<int>(source->Settings().Curves().size());
        if (curveCount < 1) {
            SetItemText(LeftPosition, NotAvailable);
            SetItemText(RightPosition, NotAvailable);
            SetItemText(SampleCount, NotAvailable);
        } else {
            SetItemText(LeftPosition, QString::fromStdString(LeftCursorText(*source)));
            SetItemText(RightPosition, QString::fromStdString(RightCursorText(*source)));
            // Both cursor positions are inclusive: from 10 to 14 gives 5 samples.
            SetItemText(SampleCount, QString::number(source->Settings().GetCursorTo() -
                                                     source->Settings().GetCursorFrom() + 1));
        }
        SetFrameTitle(QStringLiteral("Cursor Values [%1]").arg(QString::fromStdString(source->GetCaption())));
    } else {
        SetItemText(LeftPosition, NotAvailable);
        SetItemText(RightPosition, NotAvailable);
        SetItemText(SampleCount, NotAvailable);
        SetFrameTitle(QStringLiteral("Cursor Values"));
    }
    FillRows(source, curveCount, sameMeasurement);
    FillEventText(source, sameMeasurement);
}

void CCursorView::ShowMode(bool cursorValueMode, bool canViewSettings) {
    auto* viewButton = Item<QPushButton>(ViewSettingsButton);
    viewButton->setVisible(cursorValueMode);
    // The button also needs one of the two callables, from whichever constructor was used.
    viewButton->setEnabled(cursorValueMode && canViewSettings && (viewSettings_ || viewSettingsAction_));
    ShowItems({EventLabel, EventText}, cursorValueMode);
    const bool statistics = !cursorValueMode;
    ShowItems(
        {RightLabel, RightPosition, AverageHeading, MaximumHeading, StdDevHeading, SamplesLabel, SampleCount},
        statistics);
    for (int r = 0; r < RowCount; ++r) {
        ShowItems({RowMaximum(r), RowAverage(r), RowStdDev(r)}, statistics);
    }
    if (cursorValueMode) {
        SetItemText(PositionLabel, LoadProgramString(GetWindowStringIds().cursorPosition));
        SetItemText(FirstHeading, LoadProgramString(GetWindowStringIds().cursorValue));
    } else {
        SetItemText(PositionLabel, LoadProgramString(GetWindowStringIds().leftCursor));
        SetItemText(FirstHeading, LoadProgramString(GetWindowStringIds().minimum));
        SetItemText(AverageHeading, QStringLiteral("Average"));
        SetItemText(MaximumHeading, QStringLiteral("Maximum"));
        SetItemText(StdDevHeading, QStringLiteral("Std. Dev."));
        // The slope column is never hidden; in cursor-value mode its heading stays as it was.
        if (slope_) {
            SetItemText(SlopeHeading, LoadProgramString(GetWindowStringIds().slope));
        }
    }
}

void CCursorView::FillRows(const WindowDefinition* source, int curveCount, bool sameMeasurement) {
    for (int r = 0; r < RowCount; ++r) {
        // Rows beyond the source's curves are blanked so texts from an earlier source do not stay.
        const bool filled = source != nullptr && r < curveCount;
        SetItemText(RowLabel(r), filled ? QString::fromStdString(GetCurveLabel(*source, r)) : QString());
        SetItemText(RowFirstValue(r),
                    filled ? QString::fromStdString(FormatCurveStatistic(*source, Statistic::Minimum, r))
                           : QString());
        const bool statistics = filled && !sameMeasurement;
        const auto cell = [&](Statistic kind) {
            return statistics ? QString::fromStdString(FormatCurveStatistic(*source, kind, r)) : QString();
        };
        SetItemText(RowMaximum(r), cell(Statistic::Maximum));
        SetItemText(RowAverage(r), cell(Statistic::Average));
        SetItemText(RowStdDev(r), cell(Statistic::StdDev));
        // The slope cells exist only when slope_ was set at construction.
        if (slope_) {
            SetItemText(RowSlope(r), cell(Statistic::Slope));
        }
    }
}

void CCursorView::FillEventText(const WindowDefinition* source, bool cursorValueMode) {
    if (source == nullptr) {
        SetItemText(EventText, {});
        return;
    }
    // In statistics mode the event text is hidden and left as it was.
    if (!cursorValueMode) {
        return;
    }
    MeasRecord record = source->Settings().GetLeftCursorRecord();
    QStringList lines;
    for (MeasEvent& event : record.Events()) {
        const QString text = QString::fromStdString(GetEventText(event));
        // Alarm events are marked so they stand out from the other events.
        lines << (event.GetEventType() == AlarmEventType ? QStringLiteral("Alarm: ") + text : text);
    }
    SetItemText(EventText, lines.join(QLatin1Char('\n')));
}

void CCursorView::SetFrameTitle(const QString& title) const {
    // A view without a parent frame gets no title.
    if (QWidget* frame = GetParentFrame()) {
        frame->setWindowTitle(title);
    }
}

void CCursorView::OnViewSettings() {
    if (viewSettingsAction_) {
        viewSettingsAction_();
        return;
    }
    ViewSettingsOfSequence();
}

void CCursorView::ViewSettingsOfSequence() {
    const WindowDefinition* source = CursorSourceInstance().GetCursorSource();
    if (source == nullptr || !viewSettings_) {
        return;
    }
    const MeasRecord left = source->Settings().GetLeftCursorRecord();
    // A copy of its own: the current sequence and the connection it writes on stay as they are,
    // also while a sequence runs.
    CurrentSequence sequence;
    SequenceSettings& settings = sequence.Settings();
    try {
        settings.ReadTaskSequence();
        // The sequence is located by the left cursor's measurement; if none contains it, the
        // viewer is not opened.
        if (!settings.FindSequenceAt(left)) {
            MessageBoxById(GetWindowStringIds().unableToFindSequence);
            return;
        }
    } catch (const CException& exception) {
        ShowExceptionMessage(exception);
        return;
    }
    try {
        CORecEvent events;
        // Air-pressure events after the left cursor's time and up to the sequence's last
        // measurement time.
        events.m_strFilter = "EventTime > " + FormatOdbcTime(left.GetTime()) +
                             " AND EventTime <=" + FormatOdbcTime(settings.GetLastMeasTime()) +
                             " AND EventType = " + std::to_string(AirPressureEventType);
        events.Open();
        if (!events.IsEOF()) {
            // Only the first matching event is used; its value is converted from kilopascal to the
            // system database's pressure unit.
            settings.SetSequenceAirPressure(
                ConvertPressure(KiloPascal, GetSystemDatabase().GetPressureUnit(), events.m_FloatValue));
        }
    } catch (const CDBException&) {
        // The sheet then shows the sequence's stored air pressure.
    }
    viewSettings_(settings);
}
