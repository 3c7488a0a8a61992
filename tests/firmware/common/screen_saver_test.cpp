/*
 * Walks the screen saver through dark and light on the fake board, then checks the key beeps. The
 * tests play the tick's part by setting the delay and the flag by hand, call RunScreenSaver to
 * darken, and use UpdateScrSvrInfo as the key press that lights the screen. Saver state is global,
 * so the fixture reloads it before a test and ends with a key press.
 */
#include "firmware/common/screen_saver.h"

#include <gtest/gtest.h>

#include "firmware/760/variants.h"
#include "firmware/common/beeps.h"
#include "firmware/common/ladder.h"
#include "firmware/common/screen_engine.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

using test::Board;

constexpr unsigned kScreen = 5;
constexpr std::uint16_t kPasswordScreen = 65000;

class ScreenSaverTest : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    // Cleared before the saver's settings are loaded, because the system registers and coils that
    // the saver works with lie in this memory.
    LadderMemory() = {};
    EnableScrSvrPass = 0;
    Board().backlight = true;
    ReadScrSvrInfo(true, 10);
    UpdateScrSvrSysReg();
  }
  void TearDown() override { UpdateScrSvrInfo(); }

  /// What the tick does when the saver's time has run out.
  void TimeRunsOut() {
    ScrSvrDelay = 0;
    ScreenSaver = 1;
  }
};

TEST_F(ScreenSaverTest, DarkensAfterItsTimeAndLightsAtTheNextKey) {
  EXPECT_EQ(ScrSvrDelay, 10);
  RunScreenSaver();
  EXPECT_TRUE(Board().backlight);
  TimeRunsOut();
  RunScreenSaver();
  EXPECT_FALSE(Board().backlight);
  UpdateScrSvrInfo();
  EXPECT_TRUE(Board().backlight);
  EXPECT_EQ(ScreenSaver, 0);
  EXPECT_EQ(ScrSvrDelay, 10) << "the time starts again";
}

// The board with key LEDs draws its screen anew for the key that wakes it; the others do not.
TEST_F(ScreenSaverTest, TheKeyLedBoardRedrawsTheScreenItWakes) {
  for (const Variant* build : {&board760::kFw760k, &board760::kFw760q}) {
    Board().variant = *build;
    ReturnFrmScrnSvr = 0;
    TimeRunsOut();
    RunScreenSaver();
    UpdateScrSvrInfo();
    EXPECT_TRUE(Board().backlight);
    EXPECT_EQ(ReturnFrmScrnSvr != 0, build->screenSaverRedraws) << build->name;
    // Cleared by hand so that the second key press, with no timeout before it, shows its own
    // effect.
    ReturnFrmScrnSvr = 0;
    UpdateScrSvrInfo();
    EXPECT_EQ(ReturnFrmScrnSvr, 0) << "a key on a lit screen redraws nothing";
  }
}

TEST_F(ScreenSaverTest, ANewTimeRestartsTheCountButLeavesTheScreenDark) {
  TimeRunsOut();
  RunScreenSaver();
  SetSystemRegister(6, 30);
  UpdateScrSvrSysReg();
  EXPECT_EQ(ScreenSaver, 0);
  EXPECT_EQ(ScrSvrDelay, 30);
  EXPECT_FALSE(Board().backlight);
}

TEST_F(ScreenSaverTest, WithItsPasswordAKeyLeadsToThePasswordScreen) {
  EnableScrSvrPass = 1;
  struct Case {
    std::uint16_t screen;
    std::uint8_t zeroLoaded;
  };
  // Both screens give way to 65000, but ScrZeroLoaded tells them apart: 0 after screen 0, 1 after
  // screen 7.
  for (const Case c : {Case{0, 0}, Case{7, 1}}) {
    SetSystemRegister(kScreen, c.screen);
    TimeRunsOut();
    RunScreenSaver();
    UpdateScrSvrInfo();
    EXPECT_EQ(SystemRegister(kScreen), kPasswordScreen) << c.screen;
    EXPECT_EQ(ScrZeroLoaded, c.zeroLoaded) << c.screen;
    EXPECT_TRUE(Board().backlight);
  }
}

TEST_F(ScreenSaverTest, StaysLitWhileTheApplicationSwitchesItOff) {
  // Coil 8 off outweighs an expired time: RunScreenSaver leaves the light on though ScreenSaver is
  // 1.
  SetSystemCoil(8, false);
  UpdateScrSvrSysReg();
  TimeRunsOut();
  RunScreenSaver();
  EXPECT_TRUE(Board().backlight);
}

TEST(KeyBeeps, FollowTheirCoils) {
  test::ResetBoard();
  LadderMemory() = {};
  ValKey = 1;
  InValKey = 1;
  SetSystemCoil(16, true);
  SetSystemCoil(17, true);
  SoundKeyBeeps();
  EXPECT_EQ(ValKey, 0) << "the beeper coil s0009 is off";
  EXPECT_EQ(InValKey, 0) << "the beeper coil s0009 is off";

  // With coil 9 on, each key flag follows its own coil: 17 is off, so InValKey drops at once,
  // while ValKey stays 1 until a later call finds the beep over.
  SetSystemCoil(9, true);
  ValKey = 1;
  InValKey = 1;
  SetSystemCoil(17, false);
  SoundKeyBeeps();
  EXPECT_EQ(InValKey, 0);
  EXPECT_EQ(ValKey, 1) << "sounding";
  SoundKeyBeeps();
  EXPECT_EQ(ValKey, 0) << "the fake board's beep is over at once";
}

}  // namespace
}  // namespace orvek::firmware
