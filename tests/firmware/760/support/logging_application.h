// An application that logs, as the tests of the data logger on the emulated panel use it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/boards/board_host.h"
#include "platform/os/bytes.h"
#include "studio/model/application.h"

namespace orvek::firmware::test {

/// A read-write register tag "Dnnnn" of the panel's own node, in `block`.
model::TagId AddDataTag(model::Application& app, model::BlockId block, int n, std::string name);

/// Screen 1 and two logger groups: "Level" (D0000) and "Speed" (D0001) each second, printed
/// under "Tank"; "Speed" on each rising edge of s0032. The power-on tasks show screen 1 and print
/// the first group on COM2.
model::Application LoggingApplication(model::ProductId product);

/// The rows of a group (counted from 1) of data logged by `app`, as LoggedData.txt shows them. A
/// text that stops short fails the test.
std::vector<std::string> LoggedRows(const model::Application& app, const Bytes& logged, int group);

/// Orvek32's upload of the application with its logged data from `board`, over COM1 on panel
/// time: the logged data, or a failure that says what the upload showed.
testing::AssertionResult UploadLoggedData(emulator::PanelBoard& board, model::ProductId product,
                                          Bytes& logged);

}  // namespace orvek::firmware::test
