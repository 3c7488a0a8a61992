// Serves one pending interrupt source per entry, in a fixed order, so that the tick and the
// serial ports are never held up by slower work.
#include <cstdint>

#include "firmware/760/handlers.h"
#include "firmware/760/registers.h"
#include "firmware/760/time_base.h"
#include "formats/ladder_memory_map.h"

namespace orvek::firmware::board760 {
namespace {

enum class Work : std::uint32_t { None, Tick, HighSpeedTimer };

constexpr Source kOrder[] = {Source::Timer1, Source::Timer3, Source::Uart1,  Source::Uart2,
                             Source::GpioF4, Source::Ssp,    Source::GpioF5, Source::Timer2};

Work FirstStep(Source source) {
  switch (source) {
    case Source::Timer1:
      Reg(kTimer1 + kTimerClear) = 0xFFFFFFFF;
      return Work::Tick;
    case Source::Timer3:
      Reg(kTimer3 + kTimerClear) = 0xFFFFFFFF;
      return Work::HighSpeedTimer;
    case Source::Uart1:
      ServeUart(1);
      return Work::None;
    case Source::Uart2:
      ServeUart(2);
      return Work::None;
    case Source::GpioF4:
      ExInt_Handler();
      return Work::None;
    case Source::Ssp:
      SSP_IntHandler();
      return Work::None;
    case Source::GpioF5:
      // No Ethernet controller is served by these builds.
      Reg(kPortFInterruptClear) = 1u << kEthernetPinF;
      return Work::None;
    case Source::Timer2:
      Reg(kTimer2 + kTimerClear) = 0xFFFFFFFF;
      return Work::None;
    default:
      return Work::None;
  }
}

}  // namespace
}  // namespace orvek::firmware::board760

using namespace orvek::firmware::board760;

extern "C" std::uint32_t IrqFirstStep() {
  const std::uint32_t pending = Reg(kInterruptStatus);
  for (const Source source : kOrder) {
    if (pending & MaskOf(source)) return static_cast<std::uint32_t>(FirstStep(source));
  }
  return static_cast<std::uint32_t>(Work::None);
}

extern "C" void IrqSecondStep(std::uint32_t work) {
  if (Work{work} == Work::Tick) Timer_Delay_Handler();
  if (Work{work} == Work::HighSpeedTimer && timeBase.ladder) {
    timeBase.ladder(static_cast<std::uint32_t>(orvek::formats::ExecuteLogicCommand::HighSpeedTimer),
                    nullptr);
  }
}
