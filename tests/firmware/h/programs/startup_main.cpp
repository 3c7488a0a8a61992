// What main finds when the image's start-up hands over to it, for the start-up test to read.
#include <cstdint>

extern "C" {
// Initialised, so that main's records stay out of the data that the start-up zeroes.
volatile std::uint32_t mainStatus = 1;
volatile std::uint32_t mainStack = 1;
volatile std::uint32_t mainReached = 1;
volatile std::uint32_t initialised = 0x600DDA7A;

[[noreturn]] int main() {
  std::uint32_t status, stack;
  asm volatile("mrs %0, cpsr" : "=r"(status));
  asm volatile("mov %0, sp" : "=r"(stack));
  mainStatus = status;
  mainStack = stack;
  mainReached = initialised;
  for (;;) {
  }
}

std::uint32_t IrqServeHeld(std::uint32_t source) { return source; }
void IrqDispatch(std::uint32_t) {}

[[noreturn]] void Firm_FIQ_Handler() {
  for (;;) {
  }
}
}
