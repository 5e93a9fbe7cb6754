/*
 * Builds the simulated monitor's command handlers, registers them in one table by area, and
 * provides the helpers that make and hand out samples. Handlers read and change the shared
 * MonitorState and return reply text, or nothing for set commands. Automatic samples are queued
 * only when the memory poll runs after their period has passed. The sample query takes the oldest
 * queued sample, or makes a fresh default one when the queue is empty. The "US_F,F_x" settings
 * written by FillFactorySettings decide which filters DefaultSample gives a value.
 */
#include "SimCommandSet.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// The index order is the filter order of samples and parameter keys: A to E are 0 to 4 and W is 5.
constexpr std::array<std::string_view, 6> FilterNames{"F_A", "F_B", "F_C", "F_D", "F_E", "F_W"};
constexpr std::string_view NoValueText = "__________";

std::optional<SimReply> Answer(std::string text) {
    return SimReply{std::move(text), true};
}
std::optional<SimReply> Quoted(std::string_view text) {
    return Answer("\"" + std::string(text) + "\"");
}
std::optional<SimReply> YesNo(bool flag) {
    return Answer(flag ? "Y" : "N");
}
std::optional<SimReply> Nothing() {
    return std::nullopt;
}

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A stored number as the padded float of a reply; no value (or the written marker) as underscores.
std::string PaddedNumber(const std::string* stored) {
    // A missing or empty value, the written "1.0E32" marker and any text starting with an
    // underscore all read back as ten underscores.
    if (stored == nullptr || stored->empty() || *stored == "1.0E32" || stored->front() == '_') {
        return std::string(NoValueText);
    }
    char text[32];
    // Text that strtod cannot parse prints as zero. "1.0" gives " 1.00000E+00", padded to twelve
    // characters.
    std::snprintf(text, sizeof text, "%12.5E", std::strtod(stored->c_str(), nullptr));
    return text;
}

// The transparent comparator lets a string_view key be looked up without building a string.
const std::string* Find(const std::map<std::string, std::string, std::less<>>& map, std::string_view key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// Splits "key,value" at the comma before the value; a quoted value may hold commas.
std::pair<std::string, std::string> SplitKeyValue(std::string_view arguments) {
    // Without a trailing quote the value follows the last comma: "US_F,F_A,Y" gives key "US_F,F_A"
    // and value "Y".
    std::size_t comma = arguments.rfind(',');
    if (arguments.size() >= 2 && arguments.back() == '"') {
        const std::size_t open = arguments.rfind('"', arguments.size() - 2);
        // For G_N,"a,b" the split moves to the character before the opening quote, so the commas
        // inside the quotes stay in the value.
        if (open != std::string_view::npos && open > 0) {
            comma = open - 1;
        }
    }
    // With no comma at all, the whole text is the key and the value is empty.
    if (comma == std::string_view::npos) {
        return {std::string(arguments), ""};
    }
    std::string value(arguments.substr(comma + 1));
    // Surrounding quotes are stripped, so S_I,"01:15" stores 01:15.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return {std::string(arguments.substr(0, comma)), value};
}

// The reply to "C_P? " for a parameter key "F_A,1,G_N" or "F_W,C_OF_F", by the field's kind.
std::optional<SimReply> ParameterReply(const MonitorState& state, std::string_view key) {
    // For a key without a comma, rfind returns npos and npos + 1 wraps to 0, so the whole key is
    // taken as the field.
    const std::string_view field = key.substr(key.rfind(',') + 1);
    const std::string* stored = Find(state.parameters, key);
    if (field == "G_N") {
        return Quoted(stored != nullptr ? *stored : "");
    }
    if (field == "C_CO_T") {
        return YesNo(stored != nullptr && *stored == "Y");
    }
    // Six-character fields ending in _D are dates. They are answered quoted, with underscores when
    // none was written.
    if (field.size() == 6 && field.ends_with("_D")) { // C_OF_D, C_HU_D, C_CO_D, C_CR_D
        return Quoted(stored != nullptr ? *stored : NoValueText);
    }
    return Answer(PaddedNumber(stored));
}

bool Measuring(const MonitorState& state) {
    return state.executionState != 0;
}

// While measuring, makes the automatic sample when its period has passed.
void ProduceDueSample(MonitorState& state) {
    // This is only called from the memory poll, so automatic samples appear no more often than the
    // PC asks.
    if (!Measuring(state) || state.samplePeriodMs <= 0) {
        return;
    }
    const long long now = NowMs();
    if (now - state.lastSampleMs < state.samplePeriodMs) {
        return;
    }
    // The next period counts from this poll, not from when the sample fell due, so a late poll
    // delays every later sample.
    state.lastSampleMs = now;
    SimMeasurement sample =
        state.sampleSource ? state.sampleSource(state) : DefaultSample(state, std::time(nullptr));
    // The power-failure mark goes on the first automatic sample after power returns and is then
    // cleared.
    if (state.powerFailed) {
        sample.powerFailure = 1;
        state.powerFailed = false;
    }
    state.samples.push_back(std::move(sample));
}

void AddIdentification(CommandTable& table) {
    table.Add("ID?", [](MonitorState&, std::string_view) { return Answer("Z&W Tarn"); });
    table.Add("*IDN?", [](MonitorState& state, std::string_view) {
        return Answer("Z&W," + state.model + "," + state.serialNumber + ",VP" + state.version);
    });
    table.Add("EX_S?", [](MonitorState& state, std::string_view) {
        return Answer(std::to_string(state.executionState));
    });
    // Anything other than exactly Y unlocks the keys.
    table.Add("K_L ", [](MonitorState& state, std::string_view arguments) {
        state.keyLocked = arguments == "Y";
        return Nothing();
    });
    table.Add("A_M?", [](MonitorState& state, std::string_view) { return YesNo(state.message.has_value()); });
    table.Add("P_U_D_B?",
              [](MonitorState& state, std::string_view) { return Quoted(state.message.value_or("")); });
    table.Add("A_M", [](MonitorState& state, std::string_view) {
        state.message.reset();
        return Nothing();
    });
}

void AddFilterQueries(CommandTable& table) {
    table.Add("SE? UA_N,", [](MonitorState& state, std::string_view arguments) {
        const int filter = SimFilterIndex(arguments);
        // Position W (index 5) and unknown names answer underscores.
        return filter >= 0 && filter < 5 ? Answer(state.uaNumbers[static_cast<std::size_t>(filter)])
                                         : Answer("____");
    });
    table.Add("C_P? ", [](MonitorState& state, std::string_view arguments) {
        return ParameterReply(state, arguments);
    });
    table.Add("F_M? ", [](MonitorState& state, std::string_view arguments) {
        // The index comes from atoi, so a non-numeric argument looks up 0. Unknown indexes report
        // 0, and index 1 gives "  1.0130E+02".
        const auto found = state.monitorValues.find(std::atoi(std::string(arguments).c_str()));
        char text[32];
        std::snprintf(text, sizeof text, "  %.4E",
                      static_cast<double>(found != state.monitorValues.end() ? found->second : 0.0f));
        return Answer(text);
    });
}

void AddSettings(CommandTable& table) {
    // Every "SE name,value" and "SE name,F_x,value" is kept under its name (with the filter).
    table.Add("SE ", [](MonitorState& state, std::string_view arguments) {
        auto [key, value] = SplitKeyValue(arguments);
        // A repeated write overwrites the old value. These are the same keys that DefaultSample
        // and the sequence start read back.
        state.settings[key] = value;
        return Nothing();
    });
    table.Add("D_A,", [](MonitorState& state, std::string_view arguments) {
        // Everything after the comma is kept verbatim, without splitting or unquoting.
        state.settings["D_A"] = std::string(arguments);
        return Nothing();
    });
}

void AddMeasuring(CommandTable& table) {
    table.Add("STA_M", [](MonitorState& state, std::string_view) {
        state.executionState = 8;
        // Resetting the sample clock makes the first automatic sample due one period after the
        // start.
        state.lastSampleMs = NowMs();
        return Nothing();
    });
    table.Add("STOP_M", [](MonitorState& state, std::string_view) {
        state.executionState = 0;
        return Nothing();
    });
    table.Add("CO_SRQ ", [](MonitorState& state, std::string_view arguments) {
        // This reuses the key/value split: "3,5" sets A to 3 and B to 5. atoi turns a missing or
        // bad number into 0.
        const auto [a, b] = SplitKeyValue(arguments);
        state.serviceRequestA = std::atoi(a.c_str());
        state.serviceRequestB = std::atoi(b.c_str());
        return Nothing();
    });
    // "CO_SRQ? n,MEM": bit 0 tells whether a sample is ready; "CO_SRQ? n": the request state.
    table.Add("CO_SRQ? ", [](MonitorState& state, std::string_view arguments) {
        if (arguments.ends_with(",MEM")) {
            ProduceDueSample(state);
            return Answer(state.samples.empty() ? "0" : "1");
        }
        // Any other form answers only the first request value.
        return Answer(std::to_string(state.serviceRequestA));
    });
    table.Add("O_SP_C? SA_DA,AL",
              [](MonitorState& state, std::string_view) { return Answer(TakeSample(state).Format()); });
    table.Add("A_STA", [](MonitorState& state, std::string_view) {
        state.alarmOutput = true;
        return Nothing();
    });
    table.Add("A_STO", [](MonitorState& state, std::string_view) {
        state.alarmOutput = false;
        return Nothing();
    });
}

// Protected writes take effect only right after "E_C" with their code.
void AddProtectedWrites(CommandTable& table) {
    table.Add("E_C ", [](MonitorState& state, std::string_view arguments) {
        // A non-numeric code becomes 0, which matches neither of the default write codes.
        state.enabledCode = std::atoi(std::string(arguments).c_str());
        return Nothing();
    });
    table.Add("C_P ", [](MonitorState& state, std::string_view arguments) {
        // A refused line is recorded with its command word in refused and changes nothing else.
        if (state.enabledCode != state.alarmWriteCode) {
            state.refused.push_back("C_P " + std::string(arguments));
            return Nothing();
        }
        auto [key, value] = SplitKeyValue(arguments);
        // Keys look like "F_A,1,C_OF_F", the form ParameterReply reads back.
        state.parameters[key] = value;
        return Nothing();
    });
    table.Add("R ", [](MonitorState& state, std::string_view arguments) {
        if (state.enabledCode != state.relayWriteCode) {
            state.refused.push_back("R " + std::string(arguments));
            return Nothing();
        }
        // A bare Y or N switches the relay output as a whole. "n,Y" or "n,N" sets relay n, and
        // indexes other than 1 and 2 are ignored.
        if (arguments == "Y" || arguments == "N") {
            state.relaysEnabled = arguments == "Y";
            return Nothing();
        }
        const auto [relay, flag] = SplitKeyValue(arguments);
        const int index = std::atoi(relay.c_str());
        if (index >= 1 && index <= 2) {
            state.relays[static_cast<std::size_t>(index - 1)] = flag == "Y";
        }
        return Nothing();
    });
}

} // namespace

int SimFilterIndex(std::string_view name) {
    for (std::size_t i = 0; i < FilterNames.size(); ++i) {
        if (FilterNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AddMonitorCommands(CommandTable& table) {
    // Later extensions look up and wrap handlers registered here, so they must be added after this
    // call.
    AddIdentification(table);
    AddFilterQueries(table);
    AddSettings(table);
    AddMeasuring(table);
    AddProtectedWrites(table);
}

void FillFactorySettings(MonitorState& state) {
    static constexpr std::array<const char*, 3> gases{"CO2", "CH4", "N2O"};
    static constexpr std::array<const char*, 3> weights{"44.01", "16.04", "44.01"};
    // Only filters A to C get bank 1. D, E and W get no US_F setting, so DefaultSample leaves them
    // without a value.
    for (std::size_t filter = 0; filter < gases.size(); ++filter) {
        const std::string bank = std::string(FilterNames[filter]) + ",1,";
        // operator[] overwrites existing keys, unlike the emplace used by FillFilterInformation.
        state.parameters[bank + "G_N"] = gases[filter];
        state.parameters[bank + "G_W"] = weights[filter];
        state.parameters[bank + "C_CO_T"] = "N";
        state.parameters[bank + "C_CO_F_1"] = "1.0";
        state.parameters[bank + "C_OF_F"] = "0.0";
        state.parameters[bank + "C_OF_D"] = "1998-05-01";
        state.settings["US_F," + std::string(FilterNames[filter])] = "Y";
        state.settings["B," + std::string(FilterNames[filter])] = "1";
    }
    state.parameters["F_W,C_CO_F_1"] = "1.0";
    state.parameters["F_W,C_OF_F"] = "0.0";
}

SimMeasurement TakeSample(MonitorState& state) {
    // Building a default sample advances the sample counter even though nothing was queued.
    if (state.samples.empty()) {
        return DefaultSample(state, std::time(nullptr));
    }
    SimMeasurement sample = state.samples.front();
    state.samples.pop_front();
    return sample;
}

SimMeasurement DefaultSample(MonitorState& state, std::time_t time) {
    SimMeasurement sample;
    sample.counter = ++state.sampleCounter;
    sample.time = time;
    for (std::size_t filter = 0; filter < FilterNames.size(); ++filter) {
        // Only the exact text Y counts as used.
        const std::string* use = Find(state.settings, "US_F," + std::string(FilterNames[filter]));
        if (use != nullptr && *use == "Y") {
            // Each filter gets 100 per position plus the counter, so the third sample reports 303
            // for filter C.
            sample.filters[filter].value =
                100.0f * static_cast<float>(filter + 1) + static_cast<float>(sample.counter);
        }
    }
    return sample;
}
