// What the ladder image takes from the analog board's object on the 285/545 line, whose boards
// have no analog channels: the start of the channels that nothing follows, the EEPROM address
// through which the generated calibration reads and writes, and for a project whose analog
// channels are configured the converter and outputs that its generated analog source calls, the
// variables it shares with them and the watchdog. A channel reads as 0; what is written to an
// output goes nowhere. The names are the generated source's, so they have C linkage.
#include <cstdint>

#include "formats/board_285.h"

extern "C" {
unsigned int AnaEEPAddr = 0;
void Initanalog() {}

unsigned char INPUT_CHNL_NO, OUTPUT_CHNL_NO, TIME_FOR_CJC;
unsigned short adc, dac_val;
short cjcount;

void ADC_WORD() { adc = 0; }
void DAC_LATCH() {}

void ToggleWdi() {
  namespace watchdog = orvek::formats::board285::watchdog;
  *reinterpret_cast<volatile std::uint32_t*>(std::uintptr_t{watchdog::kCounterReset}) =
      watchdog::kRestart;
}
}
