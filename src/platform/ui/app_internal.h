#pragma once
#include <functional>
// Internals shared by the window layer's files.
namespace AppInternal {
// Delivers keys queued by SendKeys while a key was being handled.
void flushPendingKeys();
// Runs the action once the key being handled has reached its box; outside key
// handling, when the program next looks at its events.
void afterKey(std::function<void()> action);
}  // namespace AppInternal
