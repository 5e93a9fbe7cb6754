#pragma once

// Drops the key presses that arrived while the program could not take them (a call that blocked
// the event loop), so that they do not reach the message box or dialog shown next. The other
// events waiting are handled as usual.
void DiscardTypedKeys();
