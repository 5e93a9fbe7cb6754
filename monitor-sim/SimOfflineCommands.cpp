/*
 * Answers the offline program's queries from the monitor's state and fills the records it logs
 * while measuring alone. "O_M?" arguments are split at the last comma: a recognised filter name
 * goes to the per-filter queries, and anything else goes to the whole-monitor queries, which
 * include "first,last" ranges. Answers fall back to fixed values for anything never written, and
 * unanswered queries are recorded as refused. MeasureAlone fills the memory that MEM, DA and the
 * range query read.
 */
#include "SimOfflineCommands.h"

#include "SimCommandSet.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using Settings = std::map<std::string, std::string, std::less<>>;

std::optional<SimReply> Answer(std::string text) {
    return SimReply{std::move(text), true};
}

std::string Stored(const Settings& map, const std::string& key, std::string fallback) {
    const auto found = map.find(key);
    return found == map.end() ? fallback : found->second;
}

// A stored number as a padded number; with noValue, a missing or no-value one as underscores.
std::string Number(const std::string& stored, bool noValue) {
    if (noValue && (stored.empty() || stored == "1.0E32" || stored.front() == '_')) {
        return "________";
    }
    char text[32];
    // The width is 12 with five decimals, so stored 2.0 reads " 2.00000E+00"; text that strtod
    // cannot read becomes 0.
    std::snprintf(text, sizeof text, "%12.5E", std::strtod(stored.c_str(), nullptr));
    return text;
}

// The normalisation temperature in kelvin, whatever unit it was written in ("SE T_U,").
double NormTemperatureKelvin(const Settings& settings) {
    constexpr double KelvinOffset = 273.15;
    const auto written = settings.find("N_T");
    if (written == settings.end()) {
        // When nothing was written, the default is 20 degrees Celsius, that is 293.15 K.
        return KelvinOffset + 20.0;
    }
    const double value = std::strtod(written->second.c_str(), nullptr);
    const std::string unit = Stored(settings, "T_U", "U_KE");
    if (unit == "U_CE") {
        return value + KelvinOffset;
    }
    if (unit == "U_FA") {
        // For example, 68 written in Fahrenheit gives (68-32)*5/9 = 20, plus 273.15, which is
        // 293.15.
        return (value - 32.0) * 5.0 / 9.0 + KelvinOffset;
    }
    // U_KE and any unit not matched above are taken as kelvin already.
    return value;
}

// The monitor answers a unit in capitals, whichever way it was written ("U_kPa" reads "U_KPA").
std::string UnitWord(std::string word) {
    for (char& c : word) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return word;
}

// "first,last" with both numbers given.
bool ParseRange(std::string_view arguments, int& first, int& last) {
    // sscanf must fill both numbers, so "5" or "MEM" alone is not a range.
    return std::sscanf(std::string(arguments).c_str(), "%d,%d", &first, &last) == 2;
}

// The queries about the whole monitor, by field.
std::optional<SimReply> MonitorQuery(MonitorState& state, const std::string& field) {
    if (field == "W_C" || field == "C_C" || field == "C_S" || field == "F_T_F") {
        return Answer(Stored(state.settings, field, "N") == "Y" ? "Y" : "N");
    }
    if (field == "S_I") {
        return Answer("\"" + Stored(state.settings, field, "00:00") + "\"");
    }
    if (field == "N_T") {
        // The temperature goes through to_string and back through Number, so it gets the same
        // padded form as stored numbers.
        return Answer(Number(std::to_string(NormTemperatureKelvin(state.settings)), false));
    }
    if (field == "T_L" || field == "A_P") {
        return Answer(Number(Stored(state.settings, field, "0"), false));
    }
    if (field == "C_F_T" || field == "T_F_T") {
        // atoi reads only a leading integer: stored 10 answers as two spaces then 10, and
        // unreadable text answers 0.
        return Answer("  " + std::to_string(std::atoi(Stored(state.settings, field, "0").c_str())));
    }
    if (field == "DA") {
        return Answer(state.logging.FormatTimes());
    }
    if (field == "MEM") {
        char count[16];
        std::snprintf(count, sizeof count, "%6zu", state.logging.records.size());
        return Answer(count);
    }
    int first = 0;
    int last = 0;
    // This is tried after every named field; the block carries its own closing LF instead of the
    // reply terminator.
    if (ParseRange(field, first, last)) {
        return SimReply{state.logging.FormatBlock(first, last), false};
    }
    return std::nullopt;
}

// The queries about one filter, by field and filter name.
std::optional<SimReply> FilterQuery(MonitorState& state, const std::string& field,
                                    const std::string& filter) {
    // The selected bank defaults to 1; G_N and A_L read the parameter keyed filter,bank,field,
    // such as F_B,3,A_L when bank 3 is selected.
    const std::string bank = Stored(state.settings, "B," + filter, "1");
    if (field == "US_F") {
        return Answer(Stored(state.settings, "US_F," + filter, "N") == "Y" ? "Y" : "N");
    }
    if (field == "B") {
        return Answer(bank);
    }
    if (field == "G_N") {
        return Answer("\"" + Stored(state.parameters, filter + "," + bank + ",G_N", "") + "\"");
    }
    if (field == "A_L") {
        return Answer(Number(Stored(state.parameters, filter + "," + bank + ",A_L", ""), true));
    }
    if (field == "S_I_T") {
        return Answer(Number(Stored(state.settings, "S_I_T," + filter, ""), true));
    }
    return std::nullopt;
}

} // namespace

void AddOfflineCommands(CommandTable& table) {
    table.Add("SE? H_U", [](MonitorState& state, std::string_view) {
        return Answer(UnitWord(Stored(state.settings, "H_U", "U_MG_M3")));
    });
    table.Add("SE? C_U", [](MonitorState& state, std::string_view) {
        return Answer(UnitWord(Stored(state.settings, "C_U", "U_MG_M3")));
    });
    table.Add("O_M? ", [](MonitorState& state, std::string_view arguments) {
        // "A_L,F_B" gives field A_L and filter F_B; "MEM" has no comma, so the filter is empty and
        // substr(0, npos) keeps the whole text.
        const std::size_t comma = arguments.rfind(',');
        const std::string filter =
            comma == std::string_view::npos ? "" : std::string(arguments.substr(comma + 1));
        // When SimFilterIndex does not recognise the part after the comma, the whole argument,
        // comma included, goes to MonitorQuery; this is how first,last ranges arrive.
        std::optional<SimReply> reply =
            SimFilterIndex(filter) >= 0 ? FilterQuery(state, std::string(arguments.substr(0, comma)), filter)
                                        : MonitorQuery(state, std::string(arguments));
        if (!reply) {
            // The refused list keeps the full query text, command word included.
            state.refused.push_back("O_M? " + std::string(arguments));
        }
        return reply;
    });
}

void MeasureAlone(MonitorState& state, std::time_t start, int count) {
    constexpr int SecondsPerMinute = 60;
    int hours = 0;
    int minutes = 0;
    std::sscanf(Stored(state.settings, "S_I", "00:01").c_str(), "%d:%d", &hours, &minutes);
    // "01:30" gives 90 minutes, or 5400 s; "00:00" or unreadable text gives 0 minutes, which the
    // max raises to one minute.
    const int interval = std::max(hours * 60 + minutes, 1) * SecondsPerMinute;
    static constexpr std::array<const char*, 6> filters{"F_A", "F_B", "F_C", "F_D", "F_E", "F_W"};
    state.logging.start = start;
    // With count 3 and a 60 s interval, the records fall at start+60, +120 and +180, and the stop
    // at start+240.
    state.logging.stop = start + static_cast<std::time_t>(count + 1) * interval;
    // Earlier records are discarded, so the memory holds only this run.
    state.logging.records.clear();
    for (int i = 1; i <= count; ++i) {
        SimLoggedRecord record;
        record.time = start + static_cast<std::time_t>(i) * interval;
        for (std::size_t f = 0; f < filters.size(); ++f) {
            const std::string filter = filters[f];
            // A filter not marked in use keeps an empty reading, which is written as no value.
            if (Stored(state.settings, "US_F," + filter, "N") != "Y") {
                continue;
            }
            // Filters A to E sit at 20, 40, 60, 80 and 100, and the water filter at 8000; the sine
            // keeps each value between half and one and a half times its level.
            const double level = f == filters.size() - 1 ? 8000.0 : 20.0 * static_cast<double>(f + 1);
            const float value = static_cast<float>(level * (1.0 + 0.5 * std::sin(i / 4.0)));
            record.filters[f].value = value;
            const std::string limit = Stored(
                state.parameters, filter + "," + Stored(state.settings, "B," + filter, "1") + ",A_L", "");
            // Only gas filters can alarm. A limit that is missing or starts with an underscore
            // means no alarm, and the comparison uses the currently selected bank.
            if (f + 1 < filters.size() && !limit.empty() && limit.front() != '_' &&
                value > std::strtof(limit.c_str(), nullptr)) {
                record.filters[f].alarm = true;
            }
        }
        state.logging.records.push_back(record);
    }
}
