// Serves one pending interrupt source per entry, in a fixed order, so that the tick and the
// serial ports are never held up by slower work.
#include <cstdint>

#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/760/time_base.h"
#include "firmware/net/link.h"
#include "formats/ladder_memory_map.h"

namespace orvek::firmware::board760 {
namespace {

enum class Work : std::uint32_t { None, Tick, HighSpeedTimer, Ethernet, EthernetTimer, Usb };

constexpr std::uint32_t kOrder[] = {source::kTimer1,       source::kTimer3,  source::kUart1,
                                    source::kUart2,        source::kGpioPen, source::kSsp,
                                    source::kGpioEthernet, source::kTimer2,  source::kUsb};

Work FirstStep(std::uint32_t pending) {
  switch (pending) {
    case source::kTimer1:
      Reg(timer::kTimer1Base + timer::kEndOfInterrupt) = 0xFFFFFFFF;
      return Work::Tick;
    case source::kTimer3:
      Reg(timer::kTimer3Base + timer::kEndOfInterrupt) = 0xFFFFFFFF;
      return Work::HighSpeedTimer;
    case source::kUart1:
      ServeUart(1);
      return Work::None;
    case source::kUart2:
      ServeUart(2);
      return Work::None;
    case source::kGpioPen:
      ExInt_Handler();
      return Work::None;
    case source::kSsp:
      SSP_IntHandler();
      return Work::None;
    case source::kGpioEthernet:
      return TakeEthernetInterrupt() ? Work::Ethernet : Work::None;
    case source::kTimer2:
      Reg(timer::kTimer2Base + timer::kEndOfInterrupt) = 0xFFFFFFFF;
      return Work::EthernetTimer;
    case source::kUsb:
      // Served with the others on, and its own source masked meanwhile.
      INT_Disable(source::kUsb);
      return Work::Usb;
    default:
      return Work::None;
  }
}

}  // namespace
}  // namespace orvek::firmware::board760

using namespace orvek::firmware::board760;

extern "C" std::uint32_t IrqFirstStep() {
  const std::uint32_t pending = Reg(kInterruptStatus);
  for (const std::uint32_t source : kOrder) {
    if (pending & source) return static_cast<std::uint32_t>(FirstStep(source));
  }
  return static_cast<std::uint32_t>(Work::None);
}

extern "C" void IrqSecondStep(std::uint32_t work) {
  if (Work{work} == Work::Tick) orvek::firmware::Timer_Delay_Handler();
  if (Work{work} == Work::Ethernet) ServeEthernet();
  if (Work{work} == Work::EthernetTimer) orvek::firmware::net::EthernetTimerTick();
  if (Work{work} == Work::Usb) {
    USB_DecodeISR();
    INT_Enable(source::kUsb);
  }
  if (Work{work} == Work::HighSpeedTimer && orvek::firmware::timeBase.ladder) {
    orvek::firmware::timeBase.ladder(
        static_cast<std::uint32_t>(orvek::formats::ExecuteLogicCommand::HighSpeedTimer), nullptr);
  }
}
