#include "WindowLayoutRows.h"

#include "ClockPasses.h"
#include "CurrentSequence.h"
#include "DataStringIds.h"
#include "DbException.h"
#include "DbTime.h"
#include "MessageSink.h"
#include "TaskRecordsets.h"
#include "TextTable.h"
#include "WindowValueForm.h"

#include <algorithm>

namespace {

constexpr int LastPenStyle = 4;
constexpr int LastColorNum = CurveEntry::UserColorNum;

// A stored column the running program can show: its slot, a unit of that slot, a known axis,
// colour and pen style. Anything else would later serve as an index.
bool IsSoundColumn(const CORecOpenColumns& column) {
    const WindowValueForm& form = GetWindowValueForm();
    const bool knownAxis = column.m_Pos == 0 || column.m_Pos == 1 || column.m_Pos == CurveEntry::NotPlaced;
    return form.IsShownSlot(column.m_Filter) && form.IsUnitOfSlot(column.m_Filter, column.m_Unit) &&
           knownAxis && column.m_ColorNum <= LastColorNum && column.m_PenStyle <= LastPenStyle;
}

void ReportDroppedColumn(const CORecOpenColumns& column) {
    const int id = GetDataStringIds().databaseError;
    const std::string detail =
        "A stored window column was left out: filter " + std::to_string(column.m_Filter) + ", unit " +
        std::to_string(column.m_Unit) + ", axis " + std::to_string(column.m_Pos) + ", colour " +
        std::to_string(column.m_ColorNum) + ", pen style " + std::to_string(column.m_PenStyle) + ".";
    GetMessageSink().Show({id, LoadStringText(id) + "\n\n" + detail});
}

// The instant a stored end of a range of times stands for. A time of the hour the clock repeats
// is stored as its text and reads as the first pass; where the window's measurement of the same
// end is stored at that time (a range chosen as a sequence or "(All)"), it was measured in the
// pass that end stands for.
std::time_t StoredRangeEnd(std::time_t stored, std::int32_t number, ClockPasses& passes) {
    if (!RepeatedHourSecondPass(stored)) {
        return stored;
    }
    try {
        CORecMeas meas;
        meas.m_strFilter = "[MeasNo] = " + std::to_string(number);
        meas.Open(CRecordset::snapshot);
        if (!meas.IsEOF() && meas.m_MeasTime == stored) {
            return passes.MeasuredAt(stored, number);
        }
    } catch (const CException&) {
    }
    return stored;
}

} // namespace

void StoreWindowSettings(const WindowSettings& settings, CORecOpenWindows& row) {
    row.m_MeasKey = settings.IsNumberMode() ? 1 : 0;
    row.m_MeasMode = settings.IsAveraging() ? 1 : 0;
    row.m_MeasAvg = settings.GetAverageLength();
    for (int axis = 0; axis < 2; ++axis) {
        const auto i = static_cast<std::size_t>(axis);
        row.m_AutoScaleMode[i] = static_cast<std::uint8_t>(settings.GetAutoScaleMode(axis));
        row.m_AutoScaleMax[i] = settings.GetAutoScaleMax(axis);
        row.m_AutoScaleMin[i] = settings.GetAutoScaleMin(axis);
    }
    row.m_FirstMeasNum = settings.GetRangeFirstNum();
    row.m_LastMeasNum = settings.GetRangeLastNum();
    row.m_FirstMeasTime = settings.GetStoredFirstTime();
    row.m_LastMeasTime = settings.GetRangeLastTime();
    row.m_EventMask = settings.GetEventMask();
    row.m_CursorFrom = settings.GetCursorFrom();
    row.m_CursorTo = settings.GetCursorTo();
}

void LoadWindowSettings(const CORecOpenWindows& row, WindowSettings& settings) {
    settings.SetNumberMode(row.m_MeasKey != 0);
    settings.SetAveraging(row.m_MeasMode != 0);
    settings.SetAverageLength(row.m_MeasAvg);
    for (int axis = 0; axis < 2; ++axis) {
        const auto i = static_cast<std::size_t>(axis);
        settings.SetAutoScaleMode(axis, row.m_AutoScaleMode[i]);
        settings.SetAutoScaleMax(axis, row.m_AutoScaleMax[i]);
        settings.SetAutoScaleMin(axis, row.m_AutoScaleMin[i]);
    }
    settings.SetRangeFirstNum(row.m_FirstMeasNum);
    settings.SetRangeLastNum(row.m_LastMeasNum);
    // A row stored without its times keeps the hour that a new window shows.
    if (row.m_FirstMeasTime && row.m_LastMeasTime) {
        ClockPasses passes;
        const std::time_t first = StoredRangeEnd(*row.m_FirstMeasTime, row.m_FirstMeasNum, passes);
        std::time_t last = StoredRangeEnd(*row.m_LastMeasTime, row.m_LastMeasNum, passes);
        // An end that lies before the start in the first pass lies after it in the second.
        if (last <= first) {
            last = std::max(last, RepeatedHourSecondPass(last).value_or(last));
        }
        settings.SetRangeFirstTime(first);
        settings.SetRangeLastTime(last);
    }
    settings.SetEventMask(row.m_EventMask);
    settings.SetCursorFrom(row.m_CursorFrom);
    settings.SetCursorTo(row.m_CursorTo);
}

void LoadWindowColumns(std::int32_t id, WindowSettings& settings) {
    CORecOpenColumns columns;
    columns.m_strFilter = "[ID] = " + std::to_string(id);
    columns.Open(CRecordset::snapshot);
    settings.Curves().clear();
    for (; !columns.IsEOF(); columns.MoveNext()) {
        if (!IsSoundColumn(columns)) {
            ReportDroppedColumn(columns);
            continue;
        }
        CurveEntry curve;
        curve.SetAxis(columns.m_Pos);
        curve.SetFilter(columns.m_Filter);
        curve.SetUnit(columns.m_Unit);
        curve.SetPenStyle(columns.m_PenStyle);
        curve.SetUserColor(static_cast<std::uint32_t>(columns.m_UserColor));
        curve.SetColorNum(columns.m_ColorNum);
        curve.SetContext(&GetCurrentSequence().Settings(), &settings);
        settings.Curves().push_back(curve);
    }
}

void SaveWindowColumns(std::int32_t id, const WindowSettings& settings) {
    CORecOpenColumns columns;
    columns.Open(CRecordset::dynaset);
    for (const CurveEntry& curve : settings.Curves()) {
        columns.AddNew();
        columns.m_ID = id;
        columns.m_Pos = static_cast<std::uint8_t>(curve.GetAxis());
        columns.m_Filter = static_cast<std::uint8_t>(curve.GetFilter());
        columns.m_Unit = static_cast<std::uint8_t>(curve.GetUnit());
        columns.m_PenStyle = static_cast<std::uint8_t>(curve.GetPenStyle());
        columns.m_ColorNum = static_cast<std::uint8_t>(curve.GetColorNum());
        columns.m_UserColor = static_cast<std::int32_t>(curve.GetUserColor());
        columns.Update();
    }
}
