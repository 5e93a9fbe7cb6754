#pragma once

#include "CommandTokens.h"
#include "MonitorProtocol.h"
#include "ReplyTokens.h"

// Send of the command, then the reply token's Read, and nothing after it: for replies whose
// grammar reads their own end, terminator included. What follows stays buffered.
void SendAndRead(MonitorProtocol& protocol, const CommandToken& command, ReplyToken& reply);
