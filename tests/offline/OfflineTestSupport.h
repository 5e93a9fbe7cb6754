#pragma once

#include "MeasRecord.h"
#include "OfflineProtocol.h"
#include "ProtocolFixture.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The offline queries on the protocol of the fixture, with the simulated monitor at the other
// end of a pseudo-terminal.
class OfflineFixture : public ProtocolFixture {
protected:
    // Makes the monitor answer a command with exactly these characters.
    void Answer(const std::string& word, const std::string& reply) {
        monitor.AddCommand(word, [reply](MonitorState&, std::string_view) -> std::optional<SimReply> {
            return SimReply{reply, false};
        });
    }

    static bool FailsWithReadError(const std::function<void()>& exchange) {
        try {
            exchange();
        } catch (const CommException& error) {
            return error.GetOperation() == CommException::Read;
        }
        return false;
    }

    OfflineProtocol offline{protocol};
};

// The events of a record as (type, value) pairs in order.
inline std::vector<std::pair<int, float>> EventsOf(const MeasRecord& record) {
    std::vector<std::pair<int, float>> events;
    for (const MeasEvent& event : record.Events()) {
        events.emplace_back(event.GetEventType(), event.GetEventValue());
        EXPECT_EQ(event.GetText(), "");
    }
    return events;
}
