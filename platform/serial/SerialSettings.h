#pragma once

// The line settings a serial port is configured with.
struct SerialSettings {
    enum Parity { NoParity = 0, OddParity = 1, EvenParity = 2 };

    int baudRate = 9600;
    int byteSize = 8;
    int parity = NoParity;
    int stopBits = 1;             // 1 gives one stop bit, anything else two
    bool parityCheck = true;      // characters with a parity or framing error are replaced and reported
    bool ctsFlowControl = true;   // RTS/CTS hardware handshake
    char errorReplacement = 0x14; // stands in for a character received with an error
};
