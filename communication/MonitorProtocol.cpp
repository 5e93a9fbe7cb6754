/*
 * Writes command lines to the link and reads each reply through a buffered input stream, followed
 * by its terminator.
 */
#include "MonitorProtocol.h"

#include <ctime>

MonitorProtocol::MonitorProtocol(DataLink& link, Clock clock)
    : link_(link), input_(link), output_(link), clock_(std::move(clock)) {
    // An empty clock falls back to the PC's time in whole seconds.
    if (!clock_) {
        clock_ = [] { return std::time(nullptr); };
    }
}

void MonitorProtocol::Send(const CommandToken& command) {
    command.Write(output_);
    output_.Put('\n');
    output_.Flush();
}

void MonitorProtocol::Transact(const CommandToken& command, ReplyToken& reply) {
    Send(command);
    reply.Read(input_);
    ExpectStringReply("\r\n\n").Read(input_);
}

void MonitorProtocol::DiscardPendingInput() {
    input_.Discard();
    link_.DiscardInput();
}

void MonitorProtocol::SetWriteEnableCodes(int alarmCode, int relayCode) {
    alarmWriteCode_ = alarmCode;
    relayWriteCode_ = relayCode;
}
