#pragma once
// Work the program's first window does not need (readying the threads that
// read large stores) is left until that window is on the screen, so that the
// program shows itself as fast as it would without that work.
#include <functional>

// Runs the work once, on the turn of the event loop after the first window
// has been painted.
//
// Measuring the start: with the environment variable YOVRA_STARTUP_PROBE set,
// the program prints the time at which its first window was painted
// ("painted <milliseconds since 1970>"), then, three seconds later, its idle
// memory and threads ("idle <kB resident> kB, <count> threads"), and ends.
// YOVRA_STARTUP_PROBE=without leaves the work undone, for a comparison.
void AfterFirstWindowPainted(std::function<void()> work);
