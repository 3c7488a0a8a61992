// Serves the interrupt source that the controller names, once per entry. The dispatcher's
// assembly part has taken the source, which serves its level. The rate timer's window, and port 1
// while its PLC reads its own frames, are served with interrupts still disabled; every other
// source with interrupts enabled, so that a source of a higher level may interrupt, and each
// handler ends its level where it lets the lower ones in.
#include <cstdint>

#include "firmware/common/function_blocks.h"
#include "firmware/h/handlers.h"
#include "firmware/h/registers.h"
#include "firmware/h/time_base.h"
#include "formats/ladder_memory_map.h"

extern "C" void Rate_Timer();

using namespace orvek::firmware::boardh;
namespace irq = orvek::formats::oki::interrupts;

extern "C" std::uint32_t IrqServeHeld(std::uint32_t source) {
  if (source == irq::Timer3) {
    Reg(timer::Address(3, timer::kStatus)) = 1;
    EndLevel();
    Rate_Timer();
    return kServedHeld;
  }
  if (source == irq::Port1 && PortServedHeld(1)) {
    ServePort(1);
    EndLevel();
    return kServedHeld;
  }
  return source;
}

extern "C" void IrqDispatch(std::uint32_t source) {
  switch (source) {
    case irq::External4:
    case irq::External3:
    case irq::External2:
    case irq::External1:
      Reg(irq::kExternalClear) = source;
      EndLevel();
      for (int n = 0; n < 4; ++n) {
        if (irq::kExternalSources[n] == source) CountExternalPulse(n + 1);
      }
      return;
    case irq::PulseOutput1:
    case irq::PulseOutput2: {
      const int channel = source == irq::PulseOutput1 ? 1 : 2;
      Reg(pulse::kInterruptStatus) = 1u << (channel - 1);
      EndLevel();
      PulseOutputPeriod(channel);
      return;
    }
    case irq::Timer2:
      Reg(timer::Address(2, timer::kStatus)) = 1;
      EndLevel();
      if (timeBase.ladder) {
        timeBase.ladder(
            static_cast<std::uint32_t>(orvek::formats::ExecuteLogicCommand::HighSpeedTimer),
            nullptr);
      }
      return;
    case irq::Port1:
    case irq::Port2:
      ServePort(source == irq::Port1 ? 1 : 2);
      EndLevel();
      return;
    case irq::Tick:
      Reg(timer::Address(0, timer::kStatus)) = 1;
      EndLevel();
      TimerDelayHandler();
      return;
    default:
      EndLevel();
      return;
  }
}
