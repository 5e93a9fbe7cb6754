#include "MeasRecord.h"
#include "ProtocolFixture.h"

#include <functional>

namespace {

using std::chrono::milliseconds;

class ExchangeTest : public ProtocolFixture {
protected:
    // Makes the monitor answer a command with exactly these characters.
    void Answer(const std::string& word, const std::string& reply) {
        monitor.AddCommand(word, [reply](MonitorState&, std::string_view) -> std::optional<SimReply> {
            return SimReply{reply, false};
        });
    }

    void ExpectReadError(const std::function<void()>& exchange) {
        try {
            exchange();
            ADD_FAILURE() << "no read error";
        } catch (const CommException& error) {
            EXPECT_EQ(error.GetOperation(), CommException::Read);
        }
    }
};

TEST_F(ExchangeTest, IdentificationReadsModelSerialAndVersion) {
    monitor.WithState([](MonitorState& state) {
        state.model = "99";
        state.serialNumber = "A12345";
        state.version = "2x3";
    });
    FixedString<5> model, version;
    FixedString<11> serial;
    protocol.ReadIdentification(model, serial, version);
    EXPECT_EQ(model, "99");
    EXPECT_EQ(serial, "A12345");
    EXPECT_EQ(version, "2x3");
}

// Each malformed reply fails with a read error; the next handshake discards what is left
// of it, so the exchange after that reads cleanly.
TEST_F(ExchangeTest, MalformedRepliesFailAndLeaveNothingForTheNextExchange) {
    FixedString<5> model, version;
    FixedString<11> serial;
    float value = 0;
    bool flag = false;
    int state = 0;
    const struct {
        const char* name;
        std::string word;
        std::string bad;
        std::string good;
        std::function<void()> exchange;
    } cases[] = {
        {"SerialOfTwelve", "*IDN?", "Z&W,99,A12345678901,VP2x3\r\n\n", "Z&W,99,A1,VP2\r\n\n",
         [&] { protocol.ReadIdentification(model, serial, version); }},
        {"OtherMaker", "*IDN?", "ZW,99,A1,VP2\r\n\n", "Z&W,99,A1,VP2\r\n\n",
         [&] { protocol.ReadIdentification(model, serial, version); }},
        {"MonitorValueOneBlank", "F_M? ", " 1.0E+00\r\n\n", "  1.0E+00\r\n\n",
         [&] { protocol.ReadMonitorValue(4, value); }},
        {"NoTerminator", "A_M?", "Y\r\nZ\r\n\n", "Y\r\n\n", [&] { protocol.QueryMessage(flag); }},
        {"ExtraBeforeTerminator", "A_M?", "YN\r\n\n", "N\r\n\n", [&] { protocol.QueryMessage(flag); }},
        {"StateOverflow", "EX_S?", "4294967296\r\n\n", "8\r\n\n",
         [&] { protocol.QueryExecutionState(state); }},
        {"DateUnquoted", "C_P? ", "98-05-01\r\n\n", "\"98-05-01\"\r\n\n",
         [&] {
             OptionalTime date;
             protocol.ReadZeroDate(0, 0, date);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(c.word, c.bad);
        ExpectReadError(c.exchange);
        protocol.IdentifyMonitor();
        EXPECT_EQ(protocol.Input().Buffered(), 0U);
        Answer(c.word, c.good);
        EXPECT_NO_THROW(c.exchange());
        EXPECT_EQ(protocol.Input().Buffered(), 0U);
    }
}

TEST_F(ExchangeTest, WhatFollowsAReplyStaysBufferedForTheNextExchange) {
    // The monitor answers the first query twice over.
    Answer("EX_S?", "0\r\n\n7\r\n\n");
    int state = -1;
    protocol.QueryExecutionState(state);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(protocol.Input().Buffered(), 4U);
    Answer("EX_S?", "");
    protocol.QueryExecutionState(state);
    EXPECT_EQ(state, 7);
}

TEST_F(ExchangeTest, HandshakeSkipsWhatPrecedesTheIdentification) {
    // The rest of an old measurement line arrives before the answer.
    monitor.InjectFault(SimFault::Before("7.8,17,R1,X0,ab,31 23:59:58\r\n\nZ&WZ&"));
    protocol.IdentifyMonitor();
    EXPECT_EQ(monitor.ReceivedLines(), std::vector<std::string>{"ID?"});
    EXPECT_EQ(protocol.Input().Buffered(), 0U);
    int state = -1;
    protocol.QueryExecutionState(state);
    EXPECT_EQ(state, 0);
}

// A monitor that was held up answers every query and handshake the PC sent meanwhile at once when
// it goes on. The next handshake takes the identification that answers its own "ID?", at the
// first attempt, and the exchanges after it read their own replies.
TEST_F(ExchangeTest, HandshakeAfterAHeldUpMonitorTakesTheAnswerToItsOwnRequest) {
    monitor.Freeze();
    int state = -1;
    ExpectReadError([&] { protocol.QueryExecutionState(state); });
    ExpectReadError([&] { protocol.IdentifyMonitor(); });
    monitor.Resume(); // one "EX_S?" and five handshakes answered
    monitor.ClearReceived();
    monitor.WithState([](MonitorState& s) { s.executionState = 8; }); // the stale answer was 0

    protocol.IdentifyMonitor();
    bool pending = true;
    protocol.QueryMessage(pending);
    protocol.QueryExecutionState(state);
    EXPECT_FALSE(pending);
    EXPECT_EQ(state, 8);
    EXPECT_EQ(protocol.Input().Buffered(), 0U);
    EXPECT_EQ(monitor.ReceivedLines(), (std::vector<std::string>{"ID?", "A_M?", "EX_S?"}));
}

TEST_F(ExchangeTest, HandshakeRetriesGarbageAndFailsAfterFiveSilentAttempts) {
    monitor.InjectFault(SimFault::GarbageText("#?%"));
    protocol.IdentifyMonitor(); // the garbage is waited past; the second attempt answers
    EXPECT_EQ(monitor.ReceivedLines(), (std::vector<std::string>{"ID?", "ID?"}));

    monitor.ClearReceived();
    monitor.InjectFault(SimFault::Silent(-1));
    try {
        protocol.IdentifyMonitor();
        FAIL() << "identified a silent monitor";
    } catch (const Rs232Exception& error) {
        EXPECT_EQ(error.GetOperation(), CommException::Read);
        EXPECT_EQ(error.GetKind(), Rs232Exception::TIMEOUT);
    }
    EXPECT_EQ(monitor.ReceivedBytes(), [] {
        std::string fiveTimes;
        for (int i = 0; i < 5; ++i) {
            fiveTimes += "\nID?\n\n";
        }
        return fiveTimes;
    }());
}

TEST_F(ExchangeTest, SlowReplyWithinTheTimeoutIsRead) {
    monitor.InjectFault(SimFault::Slow(milliseconds(150)));
    int state = -1;
    protocol.QueryExecutionState(state);
    EXPECT_EQ(state, 0);
}

TEST_F(ExchangeTest, LineErrorPropagatesAsRs232Error) {
    monitor.InjectFault(SimFault::BadCharacter());
    int state = -1;
    try {
        protocol.QueryExecutionState(state);
        FAIL() << "no line error";
    } catch (const Rs232Exception& error) {
        EXPECT_EQ(error.GetKind(), Rs232Exception::ERROR);
    }
    protocol.IdentifyMonitor();
    protocol.QueryExecutionState(state);
    EXPECT_EQ(state, 0);
}

} // namespace
