/*
 * Tests how CommandRunner recovers from failed commands against the simulated monitor, which is
 * scripted through Silence and AddCommand. A time-out is followed by a handshake ("ID?") and a
 * message check before the retry; the third failure throws DeviceTarnException and leaves a
 * handshake pending for the next command. A message found by a check makes the transaction replay
 * its list once, the third message aborts its transaction even across transactions, and a failing
 * transaction does not stop the next one.
 */
#include "Exceptions.h"
#include "RunnerFixture.h"

namespace {

using Lines = std::vector<std::string>;

class CommandRunnerTest : public RunnerFixture {};

TEST_F(CommandRunnerTest, TimeOutIsFollowedByOneHandshakeAndOneMessageCheckBeforeTheRetry) {
    // Only the first EX_S? goes unanswered, so its read times out and the retry gets "0".
    Silence("EX_S?", 1, "0");
    int state = -1;
    const auto command = Bind(protocol, &MonitorProtocol::QueryExecutionState, std::ref(state));
    runner.RunCommand(*command);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(monitor.ReceivedLines(), (Lines{"EX_S?", "ID?", "A_M?", "EX_S?"}));
    // A successful handshake clears the pending flag, so the second run adds just one line.
    EXPECT_FALSE(runner.ReidentifyPending());

    // The next command goes out without a handshake.
    runner.RunCommand(*command);
    EXPECT_EQ(monitor.ReceivedLines().size(), 5u);
}

TEST_F(CommandRunnerTest, ThreeTimeOutsGiveDeviceTarnExceptionAfterTwoHandshakes) {
    Silence("EX_S?", 3, "0");
    int state = -1;
    const auto command = Bind(protocol, &MonitorProtocol::QueryExecutionState, std::ref(state));
    EXPECT_THROW(runner.RunCommand(*command), DeviceTarnException);
    // There are three tries with a handshake between each pair, and none after the last.
    EXPECT_EQ(monitor.ReceivedLines(), (Lines{"EX_S?", "ID?", "A_M?", "EX_S?", "ID?", "A_M?", "EX_S?"}));
    EXPECT_TRUE(runner.ReidentifyPending()) << "the next command begins with the handshake";
}

TEST_F(CommandRunnerTest, MessageReadDuringTheHandshakeIsAcknowledgedAndDropped) {
    Silence("EX_S?", 1, "0");
    monitor.WithState([](MonitorState& s) { s.message = "Lamp aged"; });
    int state = -1;
    const auto command = Bind(protocol, &MonitorProtocol::QueryExecutionState, std::ref(state));
    runner.RunCommand(*command);
    // The handshake's check finds the message, reads it with P_U_D_B? and acknowledges it with
    // A_M. The model stays empty and the try-again count stays at zero.
    EXPECT_EQ(monitor.ReceivedLines(), (Lines{"EX_S?", "ID?", "A_M?", "P_U_D_B?", "A_M", "EX_S?"}));
    EXPECT_EQ(runner.TryAgainCount(), 0);
    EXPECT_TRUE(model.Message().Empty());
}

// Five commands and the message check; the monitor reports a message after the third.
JobTransaction<CommandTransaction>::Job FiveCommandsAndCheck(MonitorProtocol& protocol) {
    // The job captures the protocol by reference, so the protocol must outlive the job.
    return [&protocol](CommandListBuilder& builder) {
        builder.Add(Bind(protocol, &MonitorProtocol::SetAirPressure, 99.0f));
        builder.Add(Bind(protocol, &MonitorProtocol::SendLengthUnit, 0));
        builder.Add(Bind(protocol, &MonitorProtocol::StartAlarmOutput));
        builder.Add(Bind(protocol, &MonitorProtocol::SendTemperatureUnit, 1));
        builder.Add(Bind(protocol, &MonitorProtocol::SetMM, false));
        builder.AddCheckMessage();
    };
}

TEST_F(CommandRunnerTest, PendingMessageReplaysTheListOnce) {
    auto reports = std::make_shared<int>(1);
    monitor.AddCommand("A_STA", [reports](MonitorState& s, std::string_view) -> std::optional<SimReply> {
        // Counting down from 1 lets only the first A_STA raise the message; the replayed one does
        // not.
        if ((*reports)-- > 0) {
            s.message = "Zero point drift";
        }
        return std::nullopt;
    });
    const auto transaction = RunJob(FiveCommandsAndCheck(protocol));
    const Lines list{"SE A_P,99.0", "SE L_U,U_METER", "A_STA", "SE T_U,U_CE", "SE M_M,N"};
    Lines expected = list;
    // The check finds the message, reads and acknowledges it, then the five commands are sent
    // again and the second check is clean.
    expected.insert(expected.end(), {"A_M?", "P_U_D_B?", "A_M"});
    expected.insert(expected.end(), list.begin(), list.end());
    expected.push_back("A_M?");
    EXPECT_EQ(monitor.ReceivedLines(), expected);
    EXPECT_FALSE(transaction->IsAborted());
    // Unlike a message found during the handshake, this one is kept in the model.
    EXPECT_EQ(model.Message(), "Zero point drift");
    EXPECT_EQ(runner.TryAgainCount(), 1);
}

TEST_F(CommandRunnerTest, ThirdMessageAbortsItsTransactionHoweverFarApartTheyCame) {
    // Each transaction meets one message. The count carries across transactions, the third aborts
    // its own, and the count returns to zero.
    for (int transaction = 1; transaction <= 3; ++transaction) {
        monitor.WithState([](MonitorState& s) { s.message = "Check filter"; });
        const auto done = RunJob([](CommandListBuilder& builder) { builder.AddCheckMessage(); });
        EXPECT_EQ(done->IsAborted(), transaction == 3) << transaction;
    }
    EXPECT_EQ(runner.TryAgainCount(), 0) << "the counter starts again after the third";
}

TEST_F(CommandRunnerTest, FailureAfterThreeTriesAbortsTheTransactionAndTheNextOneRuns) {
    Silence("EX_S?", 3, "0");
    int state = -1;
    const auto failed = RunJob([&](CommandListBuilder& builder) {
        builder.Add(Bind(protocol, &MonitorProtocol::QueryExecutionState, std::ref(state)));
    });
    EXPECT_TRUE(failed->IsAborted());
    // The abort also reaches the completion target as its final completion.
    EXPECT_TRUE(target.finalAborted);

    // Cleared so that LinesReceived counts only the next transaction's lines.
    monitor.ClearReceived();
    const auto next = RunJob([](CommandListBuilder& builder) { builder.AddCheckMessage(); });
    EXPECT_FALSE(next->IsAborted());
    // The pending handshake comes first, then its own check, then the job's check.
    EXPECT_EQ(LinesReceived(3), (Lines{"ID?", "A_M?", "A_M?"}));
}

// The message check after the handshake goes through the runner as well: when the monitor
// answers the handshake but garbles every message check, the check is tried three times and the
// command fails, instead of each failed check starting another handshake inside the last.
TEST_F(CommandRunnerTest, AGarbledMessageCheckAfterTheHandshakeFailsTheCommand) {
    Silence("EX_S?", 1, "0");
    auto garbled = std::make_shared<bool>(true);
    monitor.AddCommand("A_M?", [garbled](MonitorState&, std::string_view) -> std::optional<SimReply> {
        // "?" is no valid answer to the check; "N" is used once the handshake should succeed.
        return SimReply{*garbled ? "?" : "N", true};
    });
    int state = -1;
    const auto failed = RunJob([&](CommandListBuilder& builder) {
        builder.Add(Bind(protocol, &MonitorProtocol::QueryExecutionState, std::ref(state)));
    });
    EXPECT_TRUE(failed->IsAborted());
    // A loaded machine may let the reply reads time out before the monitor has taken the lines.
    EXPECT_EQ(LinesReceived(5), (Lines{"EX_S?", "ID?", "A_M?", "A_M?", "A_M?"}));
    EXPECT_TRUE(runner.ReidentifyPending());

    *garbled = false;
    monitor.ClearReceived();
    const auto next = RunJob([](CommandListBuilder& builder) { builder.AddCheckMessage(); });
    EXPECT_FALSE(next->IsAborted());
    EXPECT_EQ(LinesReceived(3), (Lines{"ID?", "A_M?", "A_M?"}));
}

TEST_F(CommandRunnerTest, ScanErrorOfACommandAbortsOnlyItsTransaction) {
    monitor.AddCommand("EX_S?", [](MonitorState&, std::string_view) {
        // "busy" is not an integer, so reading the execution state fails in scanning.
        return std::optional<SimReply>(SimReply{"busy", true});
    });
    int state = -1;
    const auto failed = RunJob([&](CommandListBuilder& builder) {
        builder.Add(Bind(protocol, &MonitorProtocol::QueryExecutionState, std::ref(state)));
    });
    EXPECT_TRUE(failed->IsAborted());
    const auto next = RunJob([](CommandListBuilder& builder) { builder.AddCheckMessage(); });
    EXPECT_FALSE(next->IsAborted());
}

} // namespace
