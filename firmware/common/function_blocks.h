// What the code generated for an application's function blocks provides, and what the firmware
// calls of it. Every build links it; an application without blocks gets empty ones.
#pragma once

#include <cstdint>

extern "C" {
/// Twice during start-up: the power-up message texts and their places.
void PRODUCT_NAME();
/// Once a main-loop pass, in this order.
void RunTimeLogFreq();
void AnalogTotaliser();
void Linearization();
void PWM_Call();
void PID_Main();
/// At the end of start-up, and once a pass while a port talks the ASCII protocol.
void ASCIICommunication_Call();
/// Once at start-up: restores the totalizers.
void Update_totaliser_values();
/// Every 10 ms and every second, from the tick.
void PWM_Ramp_Time();
/// The Oki units' tick, every 10 ms: the totaliser takes its analog inputs.
void MoveAnalogInput();
void PID_CALL();
/// The time stamp of the totalizers, in ticks of 100 us: the tick advances it.
extern unsigned int NewTime;

/// The two high-speed pulse outputs' work of a main-loop pass, by their configuration: each
/// channel counts pulses (bit 0, channel 2 bit 4) or, failing that, holds a frequency (bit 1,
/// channel 2 bit 5).
extern unsigned char HSPWM_Channel_Config;
void HSPWM_Channel1_Pulse();
void HSPWM_Channel1_Frequency();
void HSPWM_Channel2_Pulse();
void HSPWM_Channel2_Frequency();
inline void HSPWM() {
  if (HSPWM_Channel_Config & 0x01) {
    HSPWM_Channel1_Pulse();
  } else if (HSPWM_Channel_Config & 0x02) {
    HSPWM_Channel1_Frequency();
  }
  if (HSPWM_Channel_Config & 0x10) {
    HSPWM_Channel2_Pulse();
  } else if (HSPWM_Channel_Config & 0x20) {
    HSPWM_Channel2_Frequency();
  }
}

/// Entries that the generated counter code calls and that this line provides empty.
void InitExInt(std::uint8_t pins, std::uint8_t edge, std::uint8_t polarity);
void DisTimer3();
}
