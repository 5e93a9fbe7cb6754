/*
 * Copies calibration settings between sequence rows and maps each column of the [Sequence] table
 * onto a CalibrationSequenceRow field for the recordset's exchange.
 */
#include "CalibrationSequenceRecordset.h"

#include "SequenceHelpers.h"
#include "TaskNames.h"

void CopyCalibrationSettings(const CalibrationSequenceRow& from, CalibrationSequenceRow& to) {
    // The span part of to is saved, the whole row is copied, and then the saved span is put back,
    // so to keeps its own number, name, times and numbers.
    const SequenceSpan span = to;
    to = from;
    static_cast<SequenceSpan&>(to) = span;
}

std::string CORecCalibrationSequence::GetDefaultConnect() const {
    // The prototype flag selects the calibration prototype's connection instead of the task's.
    return prototype_ ? ConnectString(CaliPrototypeName) : TaskRecordset::GetDefaultConnect();
}

void CORecCalibrationSequence::DoFieldExchange(CFieldExchange& fx) {
    CalibrationSequenceRow& s = *row_;
    ExchangeSequenceSpan(fx, s);
    fx.Byte("CaliMode", s.caliMode);
    fx.Integer("CalcSpan", s.calcSpan);
    fx.Single("HumiSpan", s.humiSpan);
    fx.Integer("SpanFilter", s.spanFilter);
    fx.Single("ConcSpanHigh", s.concSpanHigh);
    fx.Single("ConcSpanLow", s.concSpanLow);
    fx.Byte("CaliCross", s.caliCross);
    fx.Byte("CaliTwoPoint", s.caliTwoPoint);
    fx.Byte("CaliHighConc", s.caliHighConc);
    ExchangeActiveBanks(fx, s.activeBank);
    fx.Single("AirPres", s.airPressure);
    fx.Byte("FlushMode", s.flushMode);
    fx.Single("TubeLength", s.tubeLength);
    fx.Byte("ChamberTime", s.chamberTime);
    fx.Byte("TubeTime", s.tubeTime);
    fx.Byte("MeasTimeMode", s.measTimeMode);
    ExchangeMeasTimes(fx, s.measTime);
    fx.Long("Reserved", s.reserved);
}
