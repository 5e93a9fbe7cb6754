#pragma once

#include <string>

// The device behind "COM1".."COM4" (port index 0..3): TARNPC_COM1..TARNPC_COM4 when set,
// otherwise /dev/ttyS0../dev/ttyS3.
std::string SerialDevicePath(int portIndex);
