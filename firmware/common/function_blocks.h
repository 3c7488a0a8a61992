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
void PID_CALL();
/// The time stamp of the totalizers, in ticks of 100 us: the tick advances it.
extern unsigned int NewTime;

/// Entries that the generated counter code calls and that this line provides empty.
void InitExInt(std::uint8_t pins, std::uint8_t edge, std::uint8_t polarity);
void DisTimer3();
}
