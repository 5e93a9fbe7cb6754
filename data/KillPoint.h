#pragma once

// A point inside a multi-step write of the databases. When the environment variable
// TARNPC_KILL_POINT names it ("name" or "name:n" for its n-th pass), the process ends there at
// once with SIGKILL, as a crash or a power cut would end it: the crash tests choose the point.
// Without the variable it does nothing.
void KillPoint(const char* name);
