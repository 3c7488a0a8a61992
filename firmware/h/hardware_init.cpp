// The board start of each unit of the 230 line and the I/O units, from its row.
#include "firmware/common/board.h"
#include "firmware/common/clock.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/task_interpreter.h"
#include "firmware/h/handlers.h"
#include "firmware/h/registers.h"
#include "firmware/h/time_base.h"
#include "firmware/h/units.h"

extern "C" {
extern unsigned char ModelTuk;
extern unsigned char LedRow;
extern unsigned char BootVer;
}

namespace orvek::firmware::boardh {
namespace {

constexpr std::uint32_t kBootMarker = 0x7000;
constexpr std::uint32_t kErasedMarker = 0xFFFFFFFF;
constexpr std::uint32_t kLaterBootMarker = 4;

void BootCheck() {
  const std::uint32_t marker = Reg(kFlashWindow + kBootMarker);
  if (marker == kErasedMarker) BootVer = 0;
  if (marker == kLaterBootMarker) BootVer = 2;
}

void InitI2c() {
  Reg(i2c::kBaudCount) = 0x45;
  Reg(i2c::kControl) = 0;
  ClearBits(pins::kFunction, pins::kI2c);
  MakeOutput(Port::D, 1u << line::kClockEnable);
  MakeOutput(Port::E, 1u << line::kSerialData | 1u << line::kSerialClock);
}

void StartIo(const UnitHardware& hardware) {
  if (hardware.line230 ? ModelTuk == 0xFF : ModelTuk != 0) IOInit();
}

}  // namespace

void HardwareInit() {
  const UnitHardware& hardware = ThisUnit().hardware;
  if (hardware.line230) {
    BootCheck();
    if (ThisUnit().touch) {
      LoadTouchCalibration();
      InitTchScr();
    }
    MakeOutput(Port::C, 1u << line::kBuzzerOff);
    SetLine(Port::C, line::kBuzzerOff, true);
  }
  if (hardware.beeperLine) {
    MakeOutput(Port::B, 1u << line::kBeeperOff);
    Reg(gpio::Address(Port::B, gpio::kOutput)) = 1;
  }
  if (!hardware.line230) {
    board::OpenForPcLink(1);
    board::OpenForPcLink(2);
  }
  InitTimerInt();
  board::InitWDT();
  InitI2c();
  if (hardware.io == IoStart::BeforeClock) StartIo(hardware);
  if (hardware.portDOutputs != 0) {
    MakeOutput(Port::D, hardware.portDOutputs);
    SetBits(gpio::Address(Port::D, gpio::kOutput), hardware.portDHigh);
  }
  if (hardware.stopLedGlowing) LED_0 = 0;
  if (hardware.ledRows) LedRow = 0;
  clock::InitRtc();
  if (hardware.io == IoStart::AfterClock) StartIo(hardware);
}

}  // namespace orvek::firmware::boardh
