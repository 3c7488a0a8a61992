// The timers: a machine of four states per timer, which the timer routine of the panel drives by
// counting the timer's register down while its TimerON bit is set.
#include "ladder/compiler/generator.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

constexpr unsigned kLastTenMillisecondTimer = 30;
constexpr unsigned kFirstSecondTimer = 96;
constexpr unsigned kFirstHundredMillisecondTimer = 31;

/// How the five timers differ.
struct TimerKind {
  bool onAtStart;    ///< The output while timing; off-delay timers hold it on.
  bool singleShot;   ///< Starts on a rising input and runs to the end whatever the input does.
  bool retentive;    ///< Keeps its count while the input is off.
  bool resetsCount;  ///< Clears its count when the input drops while timing.
};

TimerKind KindOf(Code code) {
  switch (code) {
    case RetentiveOffTimer:
      return {true, false, false, false};
    case NonRetentiveOffTimer:
      return {true, false, false, true};
    case SingleShotTimer:
      return {false, true, false, false};
    case RetentiveOnTimer:
      return {false, false, true, false};
    default:
      return {false, false, false, true};
  }
}

}  // namespace

void Generator::Timer(const LadderCell& cell, int column, int line) {
  if (cell.part != 1) return;
  const TimerKind kind = KindOf(cell.code);
  const Operand preset = ParseOperand(cell.operand);
  const unsigned t = ParseOperand(block_.Cell(column + 2, line).operand).number;
  const BitPlace place{t / 8, t % 8};
  const unsigned b = place.byte;
  const unsigned set = place.SetMask();
  const unsigned clr = place.ClearMask();
  const unsigned low = 2 * t;
  const unsigned high = 2 * t + 1;
  const int cellsLeft = column - 1;

  conditionCount_ = 0;
  const std::string cond = InputCondition(line, cellsLeft);
  CodeText startTest;
  startTest(cond);
  if (kind.singleShot) startTest(" && ", "(!(CounterCoil[", b, "] & ", set, "))");

  auto output = [&](std::string_view indent, bool on) {
    if (on) {
      out_(indent, "TimerOut[", b, "]=TimerOut[", b, "] | ", set, ";\n");
    } else {
      out_(indent, "TimerOut[", b, "]=TimerOut[", b, "] & ", clr, ";\n");
    }
  };
  auto expiry = [&] {
    out_("\t\t\t\t\tif(TimerDecrement[", t, "]==1)\n", "\t\t\t\t\t{\n", "\t\t\t\t\t\tTimerON[", b,
         "]=TimerON[", b, "] & ", clr, ";\n");
    output("\t\t\t\t\t\t", !kind.onAtStart);
    out_("\t\t\t\t\t\tTimerState[", t, "]=3;\n", "\t\t\t\t\t}\n\n", "\t\t\t\t\telse\n",
         "\t\t\t\t\t{\n");
  };

  out_("\t\tSpShPtr=(unsigned short *)(TimerRegister+", low, ");\n",
       "\t\tLadder_Var10=*SpShPtr;\n\n");
  out_("\t\tswitch(TimerState[", t, "])\n", "\t\t{\n");

  // Idle: the input starts the timer.
  out_("\t\t\tcase 0:\n", "\t\t\t{\n", cellsLeft == 1 ? "\t\t\t\tif(" : "\t\t\t\tif( ",
       startTest.Text(), ")\n", "\t\t\t\t{\n");
  const OperandDevice& source = preset.Device();
  switch (preset.letter) {
    case kIndirectLetter:
      out_(ReadHooks(preset, 2 * preset.number, 2), "\t\t\t\t\t\tLadder_Var11=*(DataReg+",
           2 * preset.number, ");\n", "\t\t\t\t\t\tLadder_Var12=*(DataReg+", 2 * preset.number + 1,
           ");\n", "\t\t\t\t\t\tLadder_Var12=Ladder_Var12<<8;\n",
           "\t\t\t\t\t\tLadder_Var13=Ladder_Var11|Ladder_Var12;\n\n",
           "\t\t\t\t\t\t*(TimerRegister+", low, ")=", IndirectByte("Ladder_Var13", 0), ";\n",
           "\t\t\t\t\t\t*(TimerRegister+", high, ")=", IndirectByte("Ladder_Var13", 1), ";\n");
      break;
    case kRetentiveLetter:
      out_("\t\t\t\t\t\tunsigned char ReadEEPTemp[2];\n",
           "\t\t\t\t\t\tEEPROM_sequential_read(&ReadEEPTemp[0],", (2 * preset.number >> 8) & 255,
           ",", 2 * preset.number & 255, ",2);\n", "\t\t\t\t\t\tLadder_Var12=ReadEEPTemp[0];\n",
           "\t\t\t\t\t\tLadder_Var13=ReadEEPTemp[1];\n", "\t\t\t\t\t\t*(TimerRegister+", low,
           ")=Ladder_Var12;\n", "\t\t\t\t\t\t*(TimerRegister+", high, ")=Ladder_Var13;\n");
      break;
    case kConstantLetter:
      out_("\t\t\t\t\t\t*(TimerRegister+", low, ")=", preset.number & 255, ";\n",
           "\t\t\t\t\t\t*(TimerRegister+", high, ")=", (preset.number >> 8) & 255, ";\n");
      break;
    default:
      out_(ReadHooks(preset, 2 * preset.number, 2), "\t\t\t\t\t\t*(TimerRegister+", low,
           ")=", AreaByte(source, 2 * preset.number), ";\n", "\t\t\t\t\t\t*(TimerRegister+", high,
           ")=", AreaByte(source, 2 * preset.number + 1), ";\n");
      break;
  }
  if (t >= kFirstSecondTimer) {
    out_("\t\t\t\t\tDelay1sec[", t - kFirstSecondTimer, "]=100;\n\n");
  } else if (t > kLastTenMillisecondTimer) {
    out_("\t\t\t\t\tDelay100ms[", t - kFirstHundredMillisecondTimer, "]=10;\n\n");
  }
  output("\t\t\t\t\t", kind.onAtStart);
  // An expiry that the timer routine reported after the last stop must not end the new start.
  out_("\t\t\t\t\tTimerDecrement[", t, "]=0;\n");
  out_("\t\t\t\t\tTimerON[", b, "]=TimerON[", b, "] | ", set, ";\n", "\t\t\t\t\tTimerState[", t,
       "]=1;\n", "\t\t\t\t}\n\n", "\t\t\t\telse\n", "\t\t\t\t{\n", "\t\t\t\t\tTimerState[", t,
       "]=0;\n", "\t\t\t\t}\n\n", "\t\t\t\tbreak;\n", "\t\t\t}\n\n");

  // Timing.
  out_("\t\t\tcase 1:\n", "\t\t\t{\n");
  if (!kind.singleShot) out_("\t\t\t\tif(", cond, ")\n", "\t\t\t\t{\n");
  expiry();
  if (!kind.singleShot) out_("\t\t\t\t\t\tTimerON[", b, "]=TimerON[", b, "] | ", set, ";\n");
  out_("\t\t\t\t\t\tTimerState[", t, "]=1;\n", "\t\t\t\t\t}\n\n");
  if (!kind.singleShot) {
    out_("\t\t\t\t}\n\n", "\t\t\t\telse\n", "\t\t\t\t{\n");
    output("\t\t\t\t\t", kind.onAtStart);
    out_("\t\t\t\t\tTimerON[", b, "]=TimerON[", b, "] & ", clr, ";\n");
    if (kind.retentive) out_("\t\t\t\t\tTimerState[", t, "]=2;\n");
    if (kind.resetsCount) {
      out_("\t\t\t\t\tTimerState[", t, "]=0;\n", "\t\t\t\t\t\t*(TimerRegister+", low, ")=0;\n",
           "\t\t\t\t\t\t*(TimerRegister+", high, ")=0;\n");
    }
    out_("\t\t\t\t}\n\n");
  }
  out_("\t\t\t\tbreak;\n", "\t\t\t}\n\n");

  // Held.
  out_("\t\t\tcase 2:\n", "\t\t\t{\n", "\t\t\t\tif(", cond, ")\n", "\t\t\t\t{\n");
  expiry();
  out_("\t\t\t\t\t\tTimerState[", t, "]=1;\n", "\t\t\t\t\t}\n\n", "\t\t\t\t}\n\n", "\t\t\t\telse\n",
       "\t\t\t\t{\n", "\t\t\t\t\tTimerState[", t, "]=2;\n", "\t\t\t\t}\n\n", "\t\t\t\tbreak;\n",
       "\t\t\t}\n\n");

  // Expired.
  out_("\t\t\tcase 3:\n", "\t\t\t{\n");
  if (!kind.singleShot) out_("\t\t\t\tif(", cond, ")\n", "\t\t\t\t{\n");
  output("\t\t\t\t\t", !kind.onAtStart);
  out_("\t\t\t\t\tTimerON[", b, "]=TimerON[", b, "] & ", clr, ";\n", "\t\t\t\t\tTimerDecrement[", t,
       "]=0;\n");
  if (kind.singleShot) {
    out_("\t\t\t\t\tTimerState[", t, "]=0;\n");
  } else {
    out_("\t\t\t\t}\n\n", "\t\t\t\telse\n", "\t\t\t\t{\n");
    output("\t\t\t\t\t", false);
    out_("\t\t\t\t\tTimerON[", b, "]=TimerON[", b, "] & ", clr, ";\n", "\t\t\t\t\tTimerState[", t,
         "]=0;\n", "\t\t\t\t\tTimerDecrement[", t, "]=0;\n", "\t\t\t\t}\n\n");
  }
  out_("\t\t\t\tbreak;\n", "\t\t\t}\n\n");

  out_("\t\t\tdefault:\n", "\t\t\t{\n", "\t\t\t\tTimerState[", t, "]=0;\n", "\t\t\t\tbreak;\n",
       "\t\t\t}\n\n", "\t\t}\n\n");

  if (kind.singleShot) {
    out_("\t\t\t\tif(", cond, ")\n", "\t\t\t\t\t", "CounterCoil[", b, "]=CounterCoil[", b, "] | ",
         set, ";\n", "\n", "\t\t\t\telse\n", "\t\t\t\t{\n", "\t\t\t\t\t", "CounterCoil[", b,
         "]=CounterCoil[", b, "] & ", clr, ";\n", "\n", "\t\t\t\t}\n");
  }
  out_("\t\tWriteTimerRegister(", low, ");\n", "\t\tWriteTimerRegister(", high, ");\n");
  out_("\n\t\t\tCarry=TimerOut[", b, "] & ", set, ";\n");
  boxMemo_ = cell.code;
}

}  // namespace orvek::ladder
