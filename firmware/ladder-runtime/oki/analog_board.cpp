// The analog board of the I/O units, in their ladder image: the processor's own converter read a
// channel at a time, the analog board's converter and outputs, the analog ports that switch the
// channels' modes, the settling delay, the watchdog, and the variables that the generated analog
// source shares with them. The names are the generated source's, so they have C linkage.
#include <cstdint>

#include "formats/board_oki.h"

namespace {

namespace oki = orvek::formats::oki;

inline volatile std::uint32_t& Reg(std::uint32_t address) {
  return *reinterpret_cast<volatile std::uint32_t*>(std::uintptr_t{address});
}

unsigned char toggle;

}  // namespace

extern "C" {

extern volatile int ANA_DLY_FLAG;
void GET_CAL_COUNT(void);

unsigned char TIME_FOR_CJC;
unsigned char ADCChData[8];
unsigned char AnaModel;
short cjcount;
// The 05 family's analog source defines the calibration word's address itself.
#ifndef ANALOG_SOURCE_HOLDS_EEPROM_ADDRESS
unsigned int AnaEEPAddr;
#endif
unsigned char OUTPUT_CHNL_NO;
unsigned short adc;
unsigned char DAC_CONFIG;
unsigned char INPUT_CHNL_NO;
// Six analog ports: each the address of its port register, the mask ORed in to switch it on and
// the mask ANDed in to switch it off.
unsigned int AnaArry[18];
unsigned short dac_val;

unsigned int *AnaPtrA = AnaArry, *AnaPtr = AnaArry;
unsigned int* AnalogTable = reinterpret_cast<unsigned int*>(
    std::uintptr_t{oki::kFlashWindow + oki::board_data::kAnalogTable});

// Two calls in a row write both restart values, which retrigger the watchdog.
void ToggleWdi(void) {
  if (toggle == 0) {
    Reg(oki::watchdog::kCounter) = oki::watchdog::kRestartB;
    toggle = 0xFF;
  } else if (toggle == 0xFF) {
    Reg(oki::watchdog::kCounter) = oki::watchdog::kRestartA;
    toggle = 0;
  }
}

// Converts channel INPUT_CHNL_NO (0 to 3) of the processor's converter into ADCChData.
void ADC_Handler(void) {
  const unsigned n = INPUT_CHNL_NO;
  if (n >= oki::converter::kChannels) return;
  Reg(oki::converter::kControl) = oki::converter::kStart + n;
  while (Reg(oki::converter::kControl) & oki::converter::kBusy) {
  }
  const std::uint32_t result = Reg(oki::converter::Result(n));
  ADCChData[2 * n] = static_cast<unsigned char>(result);
  ADCChData[2 * n + 1] = static_cast<unsigned char>(result >> 8);
}

void ADC_INT(void) {
  ADC_Handler();
  const unsigned n = INPUT_CHNL_NO;
  if (n < oki::converter::kChannels) {
    adc = static_cast<unsigned short>(ADCChData[2 * n] | ADCChData[2 * n + 1] << 8);
  }
}

// Converts channel INPUT_CHNL_NO of the analog board into adc; the cold junction is its last.
void ADC_WORD(void) {
  if (INPUT_CHNL_NO >= oki::analog::kChannels) return;
  Reg(oki::analog::kSelect) = INPUT_CHNL_NO;
  while (Reg(oki::analog::kStatus) & oki::analog::kBusy) {
  }
  adc = static_cast<unsigned short>(Reg(oki::analog::kResult));
}

// Latches dac_val into the analog board's output OUTPUT_CHNL_NO.
void DAC_LATCH(void) {
  if (OUTPUT_CHNL_NO >= oki::analog::kOutputCount) return;
  Reg(oki::analog::Output(OUTPUT_CHNL_NO)) = dac_val;
}

void NOP_DLAY(void) {}

void Initanalog(void) {
  Reg(oki::converter::kMode) = 3;
  GET_CAL_COUNT();
  ToggleWdi();
  ToggleWdi();
  for (int word = 0; word < 18; word++) AnaArry[word] = AnalogTable[word];
  Reg(oki::converter::kPowerRegister) =
      Reg(oki::converter::kPowerRegister) | oki::converter::kPowerLine;
}

// Port n from 1: on ORs in its mask, off ANDs in its other one.
void WriteAnaPort(unsigned char n, unsigned char on) {
  const unsigned int* port = AnaPtr + 3 * (n - 1);
  if (on) {
    Reg(port[0]) = Reg(port[0]) | port[1];
  } else {
    Reg(port[0]) = Reg(port[0]) & port[2];
  }
}

// 1 when any bit of port n's on mask is set in its register.
unsigned char ReadAnaPort(unsigned char n) {
  const unsigned int* port = AnaPtr + 3 * (n - 1);
  return (Reg(port[0]) & port[1]) != 0;
}

// Waits until the tick has counted two more: between one and two tick periods.
void FF_DLAY(void) {
  // The counts are compared as unsigned words, so that the difference is sound across the
  // counter's wrap past its largest value.
  const int first = ANA_DLY_FLAG;
  unsigned int start = static_cast<unsigned int>(first);
  if (first == -1) {
    start = 0;
    ANA_DLY_FLAG = 0;
  }
  for (;;) {
    const int count = ANA_DLY_FLAG;
    const unsigned int now = count == -1 ? 0u : static_cast<unsigned int>(count);
    if (now - start > 1) return;
  }
}

}  // extern "C"
