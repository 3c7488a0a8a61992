// The contract between the firmware image and the ladder image, which are linked apart: one entry
// point and one block of RAM. See docs/formats/ladder-memory.md.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvek::formats {

/// The coils and registers that both images define at the same address. The members carry the
/// names of the C symbols by which generated code reaches them.
///
/// Register n of an area is the little-endian word at byte 2n (counters: the double word at 4n).
/// Coil n is bit n % 8 of byte n / 8.
struct LadderMemoryMap {
  std::uint8_t CounterRegister[712];  ///< C0000 to C0177.
  std::uint8_t DnCoil[16];
  std::uint8_t Data_Reg_Arry[2000];  ///< D0000 to D0999.
  std::uint8_t SpRegister[80];
  std::uint8_t Sys_Reg_Arry[256];  ///< S0000 to S0127.
  std::uint32_t CurrentRateVal[5];
  std::uint8_t TimerRegister[256];  ///< T0000 to T0127.
  std::uint32_t PrevRateVal[5];
  std::uint8_t CounterCoil[16];
  std::uint8_t Carry;
  std::uint32_t ExpPtr;            ///< Address of the firmware's exponential function.
  std::uint8_t InternalCoil[626];  ///< B0000 to B5007; as words, J0000 to J0312.
  std::uint8_t preset_flag[6][5];
  std::uint8_t OutputCoil[14];  ///< Y0000 to Y0111; as words, L0000 to L0006.
  std::uint8_t InputCoil[14];   ///< X0000 to X0111; as words, U0000 to U0006.
  std::uint8_t SLV_REN;         ///< Tells an EEPROM transfer that another one interrupted it.
  std::uint8_t HSINP_Config;
  std::uint32_t SqrtPtr;        ///< Address of the firmware's square root function.
  std::int32_t ANA_DLY_FLAG;    ///< Ticks of an analog settling delay; -1 while stopped.
  std::uint8_t SystemCoil[14];  ///< s0000 to s0111.
};
static_assert(sizeof(LadderMemoryMap) == 0x1000 && alignof(LadderMemoryMap) == 4);
static_assert(offsetof(LadderMemoryMap, Data_Reg_Arry) == 0x2D8);
static_assert(offsetof(LadderMemoryMap, Sys_Reg_Arry) == 0xAF8);
static_assert(offsetof(LadderMemoryMap, TimerRegister) == 0xC0C);
static_assert(offsetof(LadderMemoryMap, InternalCoil) == 0xD38);
static_assert(offsetof(LadderMemoryMap, SystemCoil) == 0xFF0);

/// Applies `X` to the name of every member, for the code that gives each its C symbol. The first
/// list is the register object of a build, the second its coil object.
#define ORVEK_LADDER_REGISTER_AREAS(X) \
  X(CounterRegister)                   \
  X(DnCoil)                            \
  X(Data_Reg_Arry)                     \
  X(SpRegister)                        \
  X(Sys_Reg_Arry)                      \
  X(CurrentRateVal)                    \
  X(TimerRegister)                     \
  X(PrevRateVal)
#define ORVEK_LADDER_COIL_AREAS(X) \
  X(CounterCoil)                   \
  X(Carry)                         \
  X(ExpPtr)                        \
  X(InternalCoil)                  \
  X(preset_flag)                   \
  X(OutputCoil)                    \
  X(InputCoil)                     \
  X(SLV_REN)                       \
  X(HSINP_Config)                  \
  X(SqrtPtr)                       \
  X(ANA_DLY_FLAG)                  \
  X(SystemCoil)

/// The first argument of `ExecuteLogic`, the ladder image's only entry.
enum class ExecuteLogicCommand : std::uint8_t {
  Initialise = 0,  ///< Once, before any other command.
  RunBlock = 1,    ///< The second argument is the block's name.
  TimerTick = 2,   ///< Every 10 ms, from the tick interrupt.
  HighSpeedTimer = 3,
  InitialiseAnalog = 4,
  ReadAnalogInputs = 5,
  WriteAnalogOutputs = 6,
  FirstImmediateOutput = 30,  ///< Plus the number of the output coil.
  FirstImmediateInput = 100,  ///< Plus the number of the input coil.
};

/// The longest name of a ladder block. `ExecuteLogic` takes it with a terminating zero.
inline constexpr std::size_t kLadderBlockNameLength = 20;

}  // namespace orvek::formats
