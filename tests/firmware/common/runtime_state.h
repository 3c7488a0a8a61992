// The runtime as at power-up, for the tests that drive its screens, tasks and keys.
#pragma once

namespace orvek::firmware::test {

/// The board as at power-up, the panel's memory cleared, and the screen, task, key, popup, entry
/// and password state as before the first screen; the PC link quiet, so that waits run on.
void ResetRuntime();

}  // namespace orvek::firmware::test
