// The function-block hooks that the linked h140 image carries, for a unit without configured
// blocks: the product texts, the maths pointers of the ladder image and the calibration refresh,
// the counter pins left as general I/O, and the time bases of the totalizer and the rate timer.
#include "firmware/common/board.h"
#include "firmware/common/function_blocks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/messages.h"
#include "firmware/common/power_down.h"
#include "firmware/h/handlers.h"
#include "firmware/h/registers.h"
#include "firmware/h/time_base.h"

extern "C" {

extern unsigned char Data_Reg_Arry[2000];
extern unsigned int Rate_Timer_Count;
extern unsigned char Rate_Counter_Elapse_Flag, Rate_Timer_Elapse_Flag;
void DisExInt(std::uint8_t n);

unsigned char ModelTuk = 0, AnaModel = 0;
/// Ticks since the start, which the tick counts; the totaliser keeps its time base in it.
unsigned int NewTime = 0, OldTime = 0;
/// The words that `COPY_RAM_TO_ROM` programs into the calibration block.
volatile unsigned short* CAL_BUFF = nullptr;
void get_ptr();

/// The little-endian word at the EEPROM address in `AnaEEPAddr`.
unsigned int AnaEEPAddr = 0;
int ReadEEP2By() {
  std::uint8_t bytes[2] = {0xFF, 0xFF};
  orvek::firmware::board::ReadEeprom(static_cast<std::uint16_t>(AnaEEPAddr), bytes);
  return bytes[0] | bytes[1] << 8;
}

[[noreturn]] void COPY_RAM_TO_ROM() {
  using namespace orvek::firmware;
  using namespace orvek::firmware::boardh;
  namespace data = orvek::formats::oki::board_data;
  MaskInterrupts();
  ClearBits(pins::kFunction, ~pins::kKeptOnHandOver);
  CacheDisable();
  DisTimer0();
  board::StopTimer3();
  board::StopPulseOutput(1);
  board::StopPulseOutput(2);
  board::EraseFlashBlock(data::kCalibrationBlock);
  board::ProgramFlash(data::kCalibrationBlock,
                      {reinterpret_cast<const std::uint8_t*>(const_cast<unsigned short*>(CAL_BUFF)),
                       data::kCalibrationWords * 2});
  PowerDownSave();
  board::Restart();
}

void PRODUCT_NAME() {
  using namespace orvek::firmware;
  namespace data = orvek::formats::oki::board_data;
  MSG[1] = "by";
  MSG[2] = "Orvek";
  ModelTuk = 255;
  AnaModel = 255;
  get_ptr();
  const auto* calibration =
      reinterpret_cast<const volatile std::uint16_t*>(board::Flash(data::kCalibrationBlock));
  AnaEEPAddr = 3000;
  const int first = ReadEEP2By();
  AnaEEPAddr = 3004;
  const int second = ReadEEP2By();
  if (calibration[0] != 0xFFFF || calibration[2] != 0xFFFF) return;
  if (first == 0xFFFF && second == 0xFFFF) return;
  AnaEEPAddr = 3000;
  for (unsigned word = 0; word < data::kCalibrationWords; ++word) {
    if (word % 10 == 0) board::ToggleWdi();
    const int value = ReadEEP2By();
    Data_Reg_Arry[2 * word] = static_cast<unsigned char>(value);
    Data_Reg_Arry[2 * word + 1] = static_cast<unsigned char>(value >> 8);
    AnaEEPAddr += 2;
  }
  CAL_BUFF = reinterpret_cast<volatile unsigned short*>(Data_Reg_Arry);
  COPY_RAM_TO_ROM();
}

void InitTotaliser() {}
void InitHiSpeedCntrs() {
  for (std::uint8_t n = 1; n <= 4; ++n) DisExInt(n);
}
void HSPWM_Init() {}
void Update_totaliser_values() {}
void ASCIICommunication_Call() {}
void CheckReset() {}
void CalculateRate() {}
void CALIBRATION() {}
void Linearization() {}
void AnalogTotaliser() {
  OldTime = NewTime;
  if (NewTime > 4'000'000'000u) {
    NewTime = 0;
    OldTime = 0;
  }
}
void PWM_Call() {}
void PID_Main() {}
void HSPWM_Channel1_Pulse() {}
void HSPWM_Channel1_Frequency() {}
void HSPWM_Channel2_Pulse() {}
void HSPWM_Channel2_Frequency() {}
void PID_CALL() {}
void PWM_Ramp_Time() {}
void MoveAnalogInput() {}
void Rate_Timer() {
  Rate_Timer_Count = Rate_Timer_Count + 1;
  Rate_Counter_Elapse_Flag = 0;
  Rate_Timer_Elapse_Flag = 0;
  orvek::firmware::board::StopTimer3();
}
void ExIntr1ISR() {}
void ExIntr2ISR() {}
void ExIntr3ISR() {}
void ExIntr4ISR() {}
void HSC_Count1() {}
void HSC_Count2() {}
void HSC_Count3() {}
void HSC_Count4() {}
void PrintLogData() {}
void StopLogDataPrinting() {}
}
