/*
 * Maps the system database's recordsets onto their columns: each connects to the system data
 * source, [Global] exchanges its fields with a bound GlobalSettings, and the task list exchanges
 * name, description and serial.
 */
#include "SystemRecordsets.h"

#include "TaskNames.h"

std::string SystemRecordset::GetDefaultConnect() const {
    return ConnectString(SystemDatabaseName);
}

void CORecGlobal::DoFieldExchange(CFieldExchange& fx) {
    // With no settings bound (the constructor's default), the values go into the recordset's own
    // unbound_ copy rather than through a null pointer.
    GlobalSettings& s = settings_ ? *settings_ : unbound_;
    // The font fields that are not stored are cleared at every exchange.
    s.font.width = 0;
    s.font.escapement = 0;
    s.font.orientation = 0;
    s.font.strikeOut = 0;
    s.font.charSet = 0;
    fx.Text("OpenDB", s.openDb);
    fx.Byte("ComPort", s.comPort);
    fx.Long("FontHeight", s.font.height);
    fx.Long("FontWeight", s.font.weight);
    fx.Byte("FontOutPrecision", s.font.outPrecision);
    fx.Byte("FontClipPrecision", s.font.clipPrecision);
    fx.Byte("FontQuality", s.font.quality);
    fx.Byte("FontPitchAndFamily", s.font.pitchAndFamily);
    // The face name is exchanged with the member m_FontFaceName, not with the bound settings'
    // font.
    fx.Text("FontFaceName", m_FontFaceName);
    fx.Byte("FontItalic", s.font.italic);
    fx.Byte("FontUnderline", s.font.underline);
    fx.Byte("HumidityUnit", s.humidityUnit);
    fx.Byte("PressureUnit", s.pressureUnit);
    fx.Byte("TempUnit", s.temperatureUnit);
    fx.Byte("GasConcUnit", s.gasConcUnit);
    fx.Byte("LengthUnit", s.lengthUnit);
    fx.Single("NormTemp", s.normTemperature);
}

void CORecDBList::DoFieldExchange(CFieldExchange& fx) {
    fx.Text("DBName", m_DBName);
    fx.Text("DBDesc", m_DBDesc);
    fx.Text("DBSerial", m_DBSerial);
}
