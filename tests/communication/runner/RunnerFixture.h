/*
 * Builds on ProtocolFixture to run command lists as transactions through CommandRunner and
 * TransactionExecutor against the simulated monitor. Members are built in declaration order, and
 * later ones take earlier ones: targets needs the protocol, model, sample query and runner, and
 * the executor comes last. RunJob and RunToCompletion start a transaction and poll until the
 * recording target counts one more final completion. Silence scripts a command whose first replies
 * are withheld so that reads time out.
 */
#pragma once

#include "CommandListBuilder.h"
#include "CommandRunner.h"
#include "CommandTargets.h"
#include "GasMonitorModel.h"
#include "JobTransaction.h"
#include "SampleQueryHelper.h"
#include "TransactionTestSupport.h"
#include "protocol/ProtocolFixture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Command lists run through the runner and the executor against the simulated monitor.
class RunnerFixture : public ProtocolFixture {
protected:
    void TearDown() override {
        // The executor is stopped before the base tear-down, so no transaction keeps running on
        // the link after the test body.
        executor.StopRunning();
        ProtocolFixture::TearDown();
    }

    // Runs a job as a command transaction to its final completion.
    std::shared_ptr<Transaction> RunJob(JobTransaction<CommandTransaction>::Job job) {
        auto transaction =
            std::make_shared<JobTransaction<CommandTransaction>>(target, executor, targets, std::move(job));
        RunToCompletion(*transaction);
        return transaction;
    }

    void RunToCompletion(Transaction& transaction) {
        // The count is taken before Start, so completions from earlier jobs in the same test don't
        // end the wait.
        const int before = target.finalCompletions;
        transaction.Start();
        // The executor is started once and reused by later jobs in the same test.
        if (!executor.IsRunning()) {
            executor.StartRunning();
        }
        ASSERT_TRUE(transaction_test::WaitUntil([&] {
            // Completions are delivered only when processed, so the wait itself drives them.
            executor.ProcessCompletedTransactions();
            return target.finalCompletions > before;
        }));
    }

    // The command's reply is withheld for its first `silentTimes` lines, so its reads time out.
    void Silence(const std::string& word, int silentTimes, std::string reply) {
        // The counter sits in a shared_ptr so that every copy of the handler counts down the same
        // value. With silentTimes 1, the first line gets no reply and each later line gets the
        // reply.
        auto remaining = std::make_shared<int>(silentTimes);
        monitor.AddCommand(word,
                           [remaining, reply](MonitorState&, std::string_view) -> std::optional<SimReply> {
                               if ((*remaining)-- > 0) {
                                   return std::nullopt;
                               }
                               return SimReply{reply, true};
                           });
    }

    GasMonitorModel model;
    SampleQueryHelper sampleQuery{protocol, std::chrono::milliseconds(1)};
    CommandRunner runner{protocol};
    CommandTargets targets{protocol, model, sampleQuery, runner};
    transaction_test::RecordingTarget target;
    transaction_test::RecordingHandOver handOver;
    TransactionExecutor executor{handOver, kTransactionsDoneCommand};
};
