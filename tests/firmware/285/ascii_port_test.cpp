// The universal serial driver on port 2 of a 545 built through the configuration program's
// firmware build: its frames go out as the settings make them, whichever byte starts them, and a
// frame received lands in the data registers and runs the port's ladder block.
#include <gtest/gtest.h>

#include "tests/firmware/760/support/ascii_application.h"

namespace orvek::firmware {
namespace {

class Line285Ascii : public testing::TestWithParam<test::AsciiFrame> {};

TEST_P(Line285Ascii, SendsTheFrameOfItsSettingsAndTakesOneIn) {
  test::ExpectAsciiFrame(682, "545mf", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Frames, Line285Ascii, testing::ValuesIn(test::kAsciiFrames),
                         [](const testing::TestParamInfo<test::AsciiFrame>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orvek::firmware
