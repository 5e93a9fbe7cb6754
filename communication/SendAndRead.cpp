/*
 * Sends the command, then reads its reply from the protocol's input stream.
 */
#include "SendAndRead.h"

void SendAndRead(MonitorProtocol& protocol, const CommandToken& command, ReplyToken& reply) {
    protocol.Send(command);
    reply.Read(protocol.Input());
}
