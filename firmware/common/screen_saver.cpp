#include "firmware/common/screen_saver.h"

#include "firmware/common/board.h"
#include "firmware/common/ladder.h"
#include "firmware/common/screen_engine.h"
#include "firmware/common/variant.h"

namespace orvek::firmware {

volatile std::uint16_t ScrSvrDelay = 0;
volatile std::uint8_t ScreenSaver = 0;
volatile std::uint8_t ScrSvrAck = 0;
volatile std::uint8_t ReturnFrmScrnSvr = 0;
std::uint8_t EnableScrSvrPass = 0;
std::uint8_t ScrZeroLoaded = 0;

namespace {

constexpr unsigned kEnableCoil = 8;    // "Screen saver control"
constexpr unsigned kTimeRegister = 6;  // Seconds.
constexpr unsigned kScreenRegister = 5;
constexpr std::uint16_t kPasswordScreen = 65000;
constexpr unsigned kBacklightByte = 232;

std::uint8_t enabled = 0;
std::uint16_t lastTime = 0;
bool backlightOff = false;
bool darkenedByPassword = false;
bool darkenedOnScreenZero = false;

void Light() {
  if (!backlightOff) return;
  board::SetBacklight(true);
  backlightOff = false;
  if (ThisBuild().screenSaverRedraws) ReturnFrmScrnSvr = 1;
}

}  // namespace

void ReadScrSvrInfo(bool on, std::uint16_t seconds) {
  SetSystemCoil(kEnableCoil, on);
  SetSystemRegister(kTimeRegister, seconds);
  enabled = 0;
  lastTime = 0;
  ScrSvrDelay = 0;
}

void UpdateScrSvrSysReg() {
  enabled = SystemCoil(kEnableCoil);
  const std::uint16_t time = SystemRegister(kTimeRegister);
  if (time != lastTime) {
    lastTime = time;
    ScreenSaver = 0;
    ScrSvrDelay = time;
  }
}

void UpdateScrSvrInfo() {
  if (backlightOff) ScrSvrAck = 1;
  enabled = SystemCoil(kEnableCoil);
  ScrSvrDelay = lastTime;
  ScreenSaver = 0;
  if (EnableScrSvrPass && darkenedByPassword) {
    if (SystemRegister(kScreenRegister) != kPasswordScreen) {
      ScrZeroLoaded = 1;
      SetSystemRegister(kScreenRegister, kPasswordScreen);
      if (darkenedOnScreenZero) ScrZeroLoaded = 0;
    }
    if (backlightOff) LadderMemory().Sys_Reg_Arry[kBacklightByte] = 0;
    Light();
    darkenedByPassword = false;
    return;
  }
  Light();
}

void RunScreenSaver() {
  if (enabled && ScreenSaver) {
    board::SetBacklight(false);
    backlightOff = true;
    if (EnableScrSvrPass) {
      darkenedByPassword = true;
      const std::uint16_t screen = SystemRegister(kScreenRegister);
      if (screen == 0) darkenedOnScreenZero = true;
      if (screen != 0 && screen != kPasswordScreen) darkenedOnScreenZero = false;
    }
  }
  if (!SystemCoil(kEnableCoil)) UpdateScrSvrInfo();
}

}  // namespace orvek::firmware
