#include "CalibrationSequenceRecordset.h"

void CORecCalibrationSequence::DoFieldExchange(CFieldExchange& fx) {
    CalibrationSequenceRow& s = *row_;
    fx.Long("NumCount", s.numCount);
    fx.Text("Name", s.name);
    fx.Date("StartTime", s.startTime);
    fx.Date("StopTime", s.stopTime);
    fx.Long("StartNum", s.startNum);
    fx.Long("StopNum", s.stopNum);
    fx.Byte("CaliMode", s.caliMode);
    fx.Integer("CalcSpan", s.calcSpan);
    fx.Single("HumiSpan", s.humiSpan);
    fx.Integer("SpanFilter", s.spanFilter);
    fx.Single("ConcSpanHigh", s.concSpanHigh);
    fx.Single("ConcSpanLow", s.concSpanLow);
    fx.Byte("CaliCross", s.caliCross);
    fx.Byte("CaliTwoPoint", s.caliTwoPoint);
    fx.Byte("CaliHighConc", s.caliHighConc);
    static constexpr const char* activeBank[] = {"ActiveBank1", "ActiveBank2", "ActiveBank3", "ActiveBank4",
                                                 "ActiveBank5"};
    for (std::size_t i = 0; i < s.activeBank.size(); ++i) {
        fx.Byte(activeBank[i], s.activeBank[i]);
    }
    fx.Single("AirPres", s.airPressure);
    fx.Byte("FlushMode", s.flushMode);
    fx.Single("TubeLength", s.tubeLength);
    fx.Byte("ChamberTime", s.chamberTime);
    fx.Byte("TubeTime", s.tubeTime);
    fx.Byte("MeasTimeMode", s.measTimeMode);
    static constexpr const char* measTime[] = {"MeasTime1", "MeasTime2", "MeasTime3",
                                               "MeasTime4", "MeasTime5", "MeasTime6"};
    for (std::size_t i = 0; i < s.measTime.size(); ++i) {
        fx.Byte(measTime[i], s.measTime[i]);
    }
    fx.Long("Reserved", s.reserved);
}
