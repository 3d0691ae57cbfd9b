#pragma once
// Work the program's first window does not need (readying the threads that
// read large stores) is left until that window is on the screen, so that the
// program shows itself as fast as it would without that work.
#include <functional>

// Runs the work once, on the turn of the event loop after the first window
// has been painted.
void AfterFirstWindowPainted(std::function<void()> work);
