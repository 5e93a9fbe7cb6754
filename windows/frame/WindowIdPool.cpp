#include "WindowIdPool.h"

// A function-local static gives one pool, built on first use.
WindowIdPool& GetWindowIdPool() {
    static WindowIdPool pool;
    return pool;
}
