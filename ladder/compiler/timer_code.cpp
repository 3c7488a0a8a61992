// The timers: a machine of four states per timer, which the timer routine of the panel drives by
// counting the timer's register down while its TimerON bit is set.
#include "ladder/compiler/generator.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

// The number of a timer fixes its time base: 0 to 30 count in steps of 10 ms, 31 to 95 in steps of
// 100 ms, and 96 upwards in seconds. These first two limits must stay adjacent, because Idle tests
// one and subtracts the other to index Delay100ms from 0.
constexpr unsigned kLastTenMillisecondTimer = 30;
constexpr unsigned kFirstHundredMillisecondTimer = 31;
constexpr unsigned kFirstSecondTimer = 96;

/// How the five timers differ.
struct TimerKind {
  // Expiry and Expired write the opposite value, so this one flag settles the output both before
  // and after the end of the time.
  bool onAtStart;    ///< The output while timing; off-delay timers hold it on.
  bool singleShot;   ///< Starts on a rising input and runs to the end whatever the input does.
  // Sends a dropped input to state 2. RetentiveOffTimer has neither this nor resetsCount, so it
  // stops in state 1 with its count untouched and goes on from there.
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
    // Serves NonRetentiveOnTimer, and also every code without a case above.
    default:
      return {false, false, false, true};
  }
}

/// The text of one timer, case by case of its state.
class TimerText {
 public:
  // Splits the timer number into a byte index and a bit mask for the packed arrays: timer 37 gives
  // byte 4, set_ 32 and clr_ 223. The mask clr_ is computed from set_, so set_ must stay declared
  // before it.
  TimerText(CodeText& out, Code code, unsigned timer, std::string condition, int cellsLeft)
      : out_(out),
        kind_(KindOf(code)),
        t_(timer),
        b_(timer / 8),
        set_(1U << timer % 8),
        clr_(255U & ~set_),
        cond_(std::move(condition)),
        cellsLeft_(cellsLeft) {}

  // Opens the switch that Tail closes, so the methods that write the cases must be called between
  // the two.
  void Head() const {
    out_("\t\tSpShPtr=(unsigned short *)(TimerRegister+", 2 * t_, ");\n",
         "\t\tLadder_Var10=*SpShPtr;\n\n", "\t\tswitch(TimerState[", t_, "])\n", "\t\t{\n");
  }

  void Idle(const Operand& preset) const {
    out_("\t\t\tcase 0:\n", "\t\t\t{\n", cellsLeft_ == 1 ? "\t\t\t\tif(" : "\t\t\t\tif( ", cond_);
    // Tail stores each scan's input in this CounterCoil bit, so a clear bit beside a true
    // condition means that the input has just risen.
    if (kind_.singleShot) out_(" && ", "(!(CounterCoil[", b_, "] & ", set_, "))");
    out_(")\n", "\t\t\t\t{\n");
    // Count, prescaler and output are written before TimerON is set, so that the timer routine
    // does not start counting on a half-loaded register.
    LoadPreset(preset);
    if (t_ >= kFirstSecondTimer) {
      // Timer 100 fills Delay1sec[4], and timer 40 in the branch below fills Delay100ms[9]. Timers
      // up to 30 need no prescaler.
      out_("\t\t\t\t\tDelay1sec[", t_ - kFirstSecondTimer, "]=100;\n\n");
    } else if (t_ > kLastTenMillisecondTimer) {
      out_("\t\t\t\t\tDelay100ms[", t_ - kFirstHundredMillisecondTimer, "]=10;\n\n");
    }
    Output("\t\t\t\t\t", kind_.onAtStart);
    // An expiry that the timer routine reported after the last stop must not end the new start.
    out_("\t\t\t\t\tTimerDecrement[", t_, "]=0;\n", "\t\t\t\t\tTimerON[", b_, "]=TimerON[", b_,
         "] | ", set_, ";\n", "\t\t\t\t\tTimerState[", t_, "]=1;\n", "\t\t\t\t}\n\n",
         "\t\t\t\telse\n", "\t\t\t\t{\n", "\t\t\t\t\tTimerState[", t_, "]=0;\n", "\t\t\t\t}\n\n",
         "\t\t\t\tbreak;\n", "\t\t\t}\n\n");
  }

  // Writes state 1. A single-shot timer gets no input test at all, which is what lets it run on
  // after the input drops; the others stop in the else branch.
  void Timing() const {
    out_("\t\t\tcase 1:\n", "\t\t\t{\n");
    if (!kind_.singleShot) out_("\t\t\t\tif(", cond_, ")\n", "\t\t\t\t{\n");
    Expiry();
    // Set again on every scan with the input on, because a dropped input cleared it. Held returns
    // to state 1 without setting it, so a resumed timer starts to count one scan later.
    if (!kind_.singleShot) out_("\t\t\t\t\t\tTimerON[", b_, "]=TimerON[", b_, "] | ", set_, ";\n");
    // The second brace closes the else branch that Expiry left open.
    out_("\t\t\t\t\t\tTimerState[", t_, "]=1;\n", "\t\t\t\t\t}\n\n");
    if (!kind_.singleShot) {
      out_("\t\t\t\t}\n\n", "\t\t\t\telse\n", "\t\t\t\t{\n");
      Output("\t\t\t\t\t", kind_.onAtStart);
      out_("\t\t\t\t\tTimerON[", b_, "]=TimerON[", b_, "] & ", clr_, ";\n");
      if (kind_.retentive) out_("\t\t\t\t\tTimerState[", t_, "]=2;\n");
      if (kind_.resetsCount) {
        out_("\t\t\t\t\tTimerState[", t_, "]=0;\n", "\t\t\t\t\t\t*(TimerRegister+", 2 * t_,
             ")=0;\n", "\t\t\t\t\t\t*(TimerRegister+", 2 * t_ + 1, ")=0;\n");
      }
      out_("\t\t\t\t}\n\n");
    }
    out_("\t\t\t\tbreak;\n", "\t\t\t}\n\n");
  }

  // Writes state 2, a retentive timer waiting for its input. The case is generated for every kind,
  // although only the retentive kind's Timing leads into it.
  void Held() const {
    out_("\t\t\tcase 2:\n", "\t\t\t{\n", "\t\t\t\tif(", cond_, ")\n", "\t\t\t\t{\n");
    Expiry();
    out_("\t\t\t\t\t\tTimerState[", t_, "]=1;\n", "\t\t\t\t\t}\n\n", "\t\t\t\t}\n\n",
         "\t\t\t\telse\n", "\t\t\t\t{\n", "\t\t\t\t\tTimerState[", t_, "]=2;\n", "\t\t\t\t}\n\n",
         "\t\t\t\tbreak;\n", "\t\t\t}\n\n");
  }

  // Writes state 3, which runs from the scan after the expiry. While the input stays on, the
  // finished output is written again and the state remains 3. A single-shot timer goes straight
  // back to state 0, and its output stays on until the next start clears it.
  void Expired() const {
    out_("\t\t\tcase 3:\n", "\t\t\t{\n");
    if (!kind_.singleShot) out_("\t\t\t\tif(", cond_, ")\n", "\t\t\t\t{\n");
    Output("\t\t\t\t\t", !kind_.onAtStart);
    out_("\t\t\t\t\tTimerON[", b_, "]=TimerON[", b_, "] & ", clr_, ";\n",
         "\t\t\t\t\tTimerDecrement[", t_, "]=0;\n");
    if (kind_.singleShot) {
      out_("\t\t\t\t\tTimerState[", t_, "]=0;\n");
    } else {
      out_("\t\t\t\t}\n\n", "\t\t\t\telse\n", "\t\t\t\t{\n");
      // With the input off the output is cleared for on-delay and off-delay timers alike.
      Output("\t\t\t\t\t", false);
      out_("\t\t\t\t\tTimerON[", b_, "]=TimerON[", b_, "] & ", clr_, ";\n", "\t\t\t\t\tTimerState[",
           t_, "]=0;\n", "\t\t\t\t\tTimerDecrement[", t_, "]=0;\n", "\t\t\t\t}\n\n");
    }
    out_("\t\t\t\tbreak;\n", "\t\t\t}\n\n");
  }

  // Sends a state outside 0 to 3 back to idle, then closes the switch. The lines after it run on
  // every scan whatever the state. Carry receives the masked bit, not 1: timer 37 yields 32 when
  // on.
  void Tail() const {
    out_("\t\t\tdefault:\n", "\t\t\t{\n", "\t\t\t\tTimerState[", t_, "]=0;\n", "\t\t\t\tbreak;\n",
         "\t\t\t}\n\n", "\t\t}\n\n");
    if (kind_.singleShot) {
      // After the switch, so that the next scan's start test sees this scan's input.
      out_("\t\t\t\tif(", cond_, ")\n", "\t\t\t\t\t", "CounterCoil[", b_, "]=CounterCoil[", b_,
           "] | ", set_, ";\n", "\n", "\t\t\t\telse\n", "\t\t\t\t{\n", "\t\t\t\t\t", "CounterCoil[",
           b_, "]=CounterCoil[", b_, "] & ", clr_, ";\n", "\n", "\t\t\t\t}\n");
    }
    out_("\t\tWriteTimerRegister(", 2 * t_, ");\n", "\t\tWriteTimerRegister(", 2 * t_ + 1, ");\n",
         "\n\t\t\tCarry=TimerOut[", b_, "] & ", set_, ";\n");
  }

 private:
  // Writes a read-modify-write of the whole byte, so the other seven timers in it keep their
  // outputs.
  void Output(std::string_view indent, bool on) const {
    if (on) {
      out_(indent, "TimerOut[", b_, "]=TimerOut[", b_, "] | ", set_, ";\n");
    } else {
      out_(indent, "TimerOut[", b_, "]=TimerOut[", b_, "] & ", clr_, ";\n");
    }
  }

  // Writes the test for the end of the time and leaves its else branch open. Timing and Held fill
  // that branch with what to do while time remains, and must close it.
  void Expiry() const {
    out_("\t\t\t\t\tif(TimerDecrement[", t_, "]==1)\n", "\t\t\t\t\t{\n", "\t\t\t\t\t\tTimerON[", b_,
         "]=TimerON[", b_, "] & ", clr_, ";\n");
    Output("\t\t\t\t\t\t", !kind_.onAtStart);
    out_("\t\t\t\t\t\tTimerState[", t_, "]=3;\n", "\t\t\t\t\t}\n\n", "\t\t\t\t\telse\n",
         "\t\t\t\t\t{\n");
  }

  /// Loads the count register from the preset, low byte first.
  void LoadPreset(const Operand& preset) const {
    // Presets are numbered in words but addressed in bytes: word 5 lies at bytes 10 and 11.
    const unsigned n = preset.number;
    const unsigned low = 2 * t_;
    const unsigned high = 2 * t_ + 1;
    switch (preset.letter) {
      // The data register holds a pointer, not the count. Its bytes are joined first, so 44 and 1
      // make 300, and the count is then read through that address.
      case kIndirectLetter:
        out_(ReadHooks(preset, 2 * n, 2), "\t\t\t\t\t\tLadder_Var11=*(DataReg+", 2 * n, ");\n",
             "\t\t\t\t\t\tLadder_Var12=*(DataReg+", 2 * n + 1, ");\n",
             "\t\t\t\t\t\tLadder_Var12=Ladder_Var12<<8;\n",
             "\t\t\t\t\t\tLadder_Var13=Ladder_Var11|Ladder_Var12;\n\n",
             "\t\t\t\t\t\t*(TimerRegister+", low, ")=", IndirectByte("Ladder_Var13", 0), ";\n",
             "\t\t\t\t\t\t*(TimerRegister+", high, ")=", IndirectByte("Ladder_Var13", 1), ";\n");
        break;
      // The byte address goes out as two halves: word 200 is byte 400, passed as 1 and 144. Idle
      // calls LoadPreset first in its block, which keeps this array declaration ahead of the
      // statements, as older C requires.
      case kRetentiveLetter:
        out_("\t\t\t\t\t\tunsigned char ReadEEPTemp[2];\n",
             "\t\t\t\t\t\tEEPROM_sequential_read(&ReadEEPTemp[0],", (2 * n >> 8) & 255, ",",
             2 * n & 255, ",2);\n", "\t\t\t\t\t\tLadder_Var12=ReadEEPTemp[0];\n",
             "\t\t\t\t\t\tLadder_Var13=ReadEEPTemp[1];\n", "\t\t\t\t\t\t*(TimerRegister+", low,
             ")=Ladder_Var12;\n", "\t\t\t\t\t\t*(TimerRegister+", high, ")=Ladder_Var13;\n");
        break;
      // A constant of 300 is stored as 44 and 1. Bits above the sixteenth are dropped.
      case kConstantLetter:
        out_("\t\t\t\t\t\t*(TimerRegister+", low, ")=", n & 255, ";\n",
             "\t\t\t\t\t\t*(TimerRegister+", high, ")=", (n >> 8) & 255, ";\n");
        break;
      default:
        // A data register, or a system, coil, input or output word read alike.
        out_(ReadHooks(preset, 2 * n, 2), "\t\t\t\t\t\t*(TimerRegister+", low,
             ")=", AreaByte(preset.Device(), 2 * n), ";\n", "\t\t\t\t\t\t*(TimerRegister+", high,
             ")=", AreaByte(preset.Device(), 2 * n + 1), ";\n");
        break;
    }
  }

  CodeText& out_;
  TimerKind kind_;
  unsigned t_;
  unsigned b_;
  unsigned set_;
  unsigned clr_;
  std::string cond_;
  int cellsLeft_;
};

}  // namespace

// A timer box covers several cells, and its first part generates the code for all of them. The
// preset comes from that first cell and the timer number from the cell two columns to the right.
void Generator::Timer(const LadderCell& cell, int column, int line) {
  if (cell.part != 1) return;
  const unsigned timer = ParseOperand(block_.Cell(column + 2, line).operand).number;
  const int cellsLeft = column - 1;
  conditionCount_ = 0;
  // The input condition is built once, before Head writes anything, and the same text is then
  // repeated in the cases that test it.
  const TimerText text(out_, cell.code, timer, InputCondition(line, cellsLeft), cellsLeft);
  text.Head();
  text.Idle(ParseOperand(cell.operand));
  text.Timing();
  text.Held();
  text.Expired();
  text.Tail();
  boxMemo_ = cell.code;
}

}  // namespace orvek::ladder
