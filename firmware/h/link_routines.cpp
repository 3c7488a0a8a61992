// The board routines that an application's generated code calls by their C names: the watchdog
// and the restart, the steps of the calibration's copy into flash, the EEPROM read, and the maths
// that the ladder image reaches through pointers.
#include <cstdint>
#include <span>

#include "firmware/common/board.h"
#include "firmware/common/ladder.h"
#include "firmware/common/power_down.h"
#include "firmware/h/registers.h"
#include "firmware/h/time_base.h"

extern "C" {

/// The words that the calibration's copy programs into flash; the generated code sets it.
extern volatile unsigned short* CAL_BUFF;

float (*EXP_ptr)(float) = nullptr;
float (*SQRT_ptr)(float) = nullptr;

// The C library's cores of the two functions, without the wrappers that set `errno`: those
// would link the library's re-entrancy block, a kilobyte of these units' RAM, for nothing that
// reads it.
float __ieee754_expf(float x);
double __ieee754_sqrt(double x);

float EXP(float x) { return __ieee754_expf(x); }
float SQRT(float x) { return static_cast<float>(__ieee754_sqrt(static_cast<double>(x))); }

void get_ptr() {
  SQRT_ptr = SQRT;
  EXP_ptr = EXP;
  orvek::firmware::LadderMemory().SqrtPtr = reinterpret_cast<std::uint32_t>(&SQRT);
  orvek::firmware::LadderMemory().ExpPtr = reinterpret_cast<std::uint32_t>(&EXP);
}

void ToggleWdi() { orvek::firmware::board::ToggleWdi(); }
[[noreturn]] void Restart() { orvek::firmware::board::Restart(); }
void mask_interrupts() { orvek::firmware::boardh::MaskInterrupts(); }
void Timer2Disable() {
  using namespace orvek::formats::oki;
  orvek::firmware::boardh::ClearBits(timer::Address(2, timer::kControl),
                                     timer::kRun | timer::kInterruptEnable);
}
void CacheDisable() { orvek::firmware::boardh::CacheDisable(); }
void DisTimer0() { orvek::firmware::boardh::DisTimer0(); }
void PowerDownSave() { orvek::firmware::PowerDownSave(); }

/// The sector at a flash address, given in the programming window or as it reads.
void Flash_Sector_Erase(unsigned int address) {
  orvek::firmware::board::EraseFlashBlock(address & 0x00FFFFFF);
}

/// The calibration words from `CAL_BUFF` into their block.
void FLASH_BURN() {
  namespace data = orvek::formats::oki::board_data;
  orvek::firmware::board::ProgramFlash(
      data::kCalibrationBlock,
      {reinterpret_cast<const std::uint8_t*>(const_cast<unsigned short*>(CAL_BUFF)),
       data::kCalibrationWords * 2});
}

unsigned char EEPROM_sequential_read(unsigned char* block, unsigned char high, unsigned char low,
                                     unsigned char size) {
  return static_cast<unsigned char>(orvek::firmware::board::ReadEeprom(
      static_cast<std::uint16_t>(high << 8 | low), {block, size}));
}
}
