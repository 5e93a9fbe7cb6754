#include "SimCommandSet.h"

namespace {

std::optional<SimReply> Answer(std::string text) {
    return SimReply{std::move(text), true};
}

void AddIdentification(CommandTable& table) {
    table.Add("ID?", [](MonitorState&, std::string_view) { return Answer("Z&W Tarn"); });
    table.Add("*IDN?", [](MonitorState& state, std::string_view) {
        return Answer("Z&W," + state.model + "," + state.serialNumber + ",VP" + state.version);
    });
    table.Add("EX_S?", [](MonitorState& state, std::string_view) {
        return Answer(std::to_string(state.executionState));
    });
}

} // namespace

void AddMonitorCommands(CommandTable& table) {
    AddIdentification(table);
}
