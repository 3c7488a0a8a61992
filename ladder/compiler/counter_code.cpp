// The counters: a state machine per counter that steps its 32-bit count on the rising edges of
// its inputs. The panels of the 760 family reach the counts through the helper functions.
#include <array>
#include <cstdint>

#include "ladder/compiler/generator.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

/// Bits for these counters only: the others have none to clear.
constexpr unsigned kCountersWithDownCoil = 128;

struct Preset {
  char letter;  ///< D for every register area, @, R, or K.
  unsigned number;
  const OperandDevice* area;  ///< The register area; null for R and K.
  std::uint32_t value;        ///< The value of K.
};

// A constant moves its number into value and has no area. Register letters without a case of their
// own all become D, and area then tells which registers are meant, so LoadPreset needs only one
// register form.
Preset PresetOf(std::string_view text) {
  const Operand operand = ParseOperand(text);
  switch (operand.letter) {
    case kIndirectLetter:
    case kRetentiveLetter:
      return {operand.letter, operand.number, &DeviceOf(kDataRegisterLetter), 0};
    case kConstantLetter:
      return {kConstantLetter, 0, nullptr, operand.number};
    default:
      return {kDataRegisterLetter, operand.number, &operand.Device(), 0};
  }
}

/// Puts the preset into Ladder_Var14. A half outside its area reads as 0.
void LoadPreset(CodeText& out, const Preset& preset) {
  const unsigned p = preset.number;
  switch (preset.letter) {
    case kDataRegisterLetter: {
      const std::string_view area = preset.area->area;
      out("\t\tSpShPtr=(unsigned short *)(", area, "+", 2 * p, ");\n",
          "\t\tLadder_Var14=*SpShPtr;\n\n");
      // The upper half is read only if it ends inside the area. With 100 bytes, register 48 ends
      // at byte 100 and is read whole, while register 49 would end at 102 and gives its lower half
      // alone.
      if (2 * p + 4 <= preset.area->areaSize) {
        out("\t\tSpShPtr=(unsigned short *)(", area, "+", 2 * p + 2, ");\n",
            "\t\tLadder_Var14=Ladder_Var14 | ((*SpShPtr)<<16);\n\n");
      }
      break;
    }
    case kRetentiveLetter:
      // The byte address is passed as two bytes, high one first: register 200 lies at 400, which
      // is written as 1 and 144. The two bytes read are joined with the low one first.
      out("\t\t\t\t\t\tEEPROM_sequential_read(&ReadEEPTemp_Cnt[0],", (2 * p >> 8) & 255, ",",
          2 * p & 255, ",2);\n", "\t\t\t\t\t\tLadder_Var14=ReadEEPTemp_Cnt[0];\n",
          "\t\tLadder_Var14=(Ladder_Var14)|(ReadEEPTemp_Cnt[1]<<8);\n");
      break;
    case kIndirectLetter: {
      // The bytes of the register that the pointer register names; none outside the registers.
      std::string bytes[4];
      // The cast makes the shifts below unsigned; a byte of 128 or more shifted by 24 would not
      // fit a signed 32-bit int. If the pointer register holds 50, the bytes are 100 to 103 of the
      // data registers.
      for (unsigned i = 0; i < 4; ++i)
        bytes[i] = "((unsigned int)" + IndirectByte("(*TempPtr)", i) + ")";
      out("\t\tTempPtr=(unsigned short *)(DataReg+", 2 * p, ");\n", "\t\tLadder_Var14=", bytes[0],
          "|(", bytes[1], "<<8);\n\n", "\t\tLadder_Var14=Ladder_Var14 | (", bytes[2], "<<16)|(",
          bytes[3], "<<24);\n\n");
      break;
    }
    default:
      out("\t\tLadder_Var14=", preset.value, ";\n\n");
      break;
  }
}

void PresetHooks(CodeText& out, const Preset& preset) {
  if (!preset.area) return;
  // The letter comes from the area, not from the preset, whose D may stand for another register
  // area. For an indirect preset the hooks name the pointer register and not the register it
  // points to.
  const Operand operand{preset.area->letter, preset.number};
  const unsigned bytes = operand.letter == kDataRegisterLetter ? 4 : 2;
  out(ReadHooks(operand, 2 * preset.number, bytes), WriteHooks(operand, 2 * preset.number, bytes));
}

/// What both kinds of counter share between their cells.
struct CounterText {
  // A reference, which is why the const methods can append to it. The text it refers to must
  // outlive each CounterText and its copies.
  CodeText& out;
  unsigned n;
  // True where the count is reached through GetBytes and WriteBytes instead of pointers into
  // CounterRegister.
  bool helperAccess;

  // The flag arrays hold one bit per counter. Counter 13 has byte 1, set mask 32 and clear mask
  // 223.
  unsigned Byte() const { return n / 8; }
  unsigned Set() const { return 1U << (n % 8); }
  unsigned ClearMask() const { return 255U & ~Set(); }

  // Leaves the count in Ladder_Var10. The direct form also overwrites Ladder_Var11 and
  // Ladder_Var12, because it builds the upper half there first, so it must run before a new count
  // is put into Ladder_Var12. Counter 5 takes its upper half from bytes 22 and 23 and its lower
  // half from 20 and 21.
  void LoadCount() const {
    if (helperAccess) {
      out("\t\tLadder_Var10=GetBytes('C',", 4 * n, ",2);\n\n");
      return;
    }
    out("\t\tLadder_Var10=*(CounterRegister+", 4 * n + 2, ");\n",
        "\t\tLadder_Var11=*(CounterRegister+", 4 * n + 3, ");\n",
        "\t\tLadder_Var11=Ladder_Var11<<8;\n", "\t\tLadder_Var12=Ladder_Var10|Ladder_Var11;\n\n",
        "\t\tLadder_Var12=Ladder_Var12<<16;\n\n", "\t\tLadder_Var10=*(CounterRegister+", 4 * n,
        ");\n", "\t\tLadder_Var11=*(CounterRegister+", 4 * n + 1, ");\n",
        "\t\tLadder_Var11=Ladder_Var11<<8;\n", "\t\tLadder_Var10=Ladder_Var10|Ladder_Var11;\n\n",
        "\t\tLadder_Var10=Ladder_Var10|Ladder_Var12;\n\n");
  }

  // Writes the low byte first: 0x00012345 is stored as 0x45, 0x23, 0x01 and 0x00. The direct form
  // pastes the value four times in front of " & ", so it should be a plain variable name, as it is
  // at each call here.
  void Store(std::string_view value) const {
    if (helperAccess) {
      out("\t\t\t\t\tWriteBytes('C',", 4 * n, ",", value, ",2);\n");
      return;
    }
    out("\t\t\t\t\t\t*(CounterRegister+", 4 * n, ")=", value, " & 0x000000FF;\n",
        "\t\t\t\t\t\t*(CounterRegister+", 4 * n + 1, ")=(", value, " & 0x0000FF00)>>8;\n",
        "\t\t\t\t\t\t*(CounterRegister+", 4 * n + 2, ")=(", value, " & 0x00FF0000)>>16;\n",
        "\t\t\t\t\t\t*(CounterRegister+", 4 * n + 3, ")=(", value, " & 0xFF000000)>>24;\n\n");
  }

  // Clears the stored count only; the callers set Ladder_Var12 to 0 themselves.
  void ClearCount() const {
    if (helperAccess) {
      out("\t\t\t\t\tWriteBytes('C',", 4 * n, ",0,2);\n");
      return;
    }
    for (unsigned j = 0; j < 4; ++j) out("\t\t\t\t\t*(CounterRegister+", 4 * n + j, ")=0;\n");
  }

  void ReadHooks() const {
    for (unsigned j = 0; j < 4; ++j) out("\t\tReadCounterRegister(", 4 * n + j, ");\n");
  }
  void WriteHooks() const {
    for (unsigned j = 0; j < 4; ++j) out("\t\tWriteCounterRegister(", 4 * n + j, ");\n");
  }

  /// Records an input in its flag, for the rising edge that the next statement tests.
  void Flag(std::string_view condition, std::string_view flag, std::string_view indent) const {
    // The condition is a whole "if(...)" line, to which the two blocks are added. For counter 13
    // they set bit 32 in byte 1 of the flag array, or clear it with 223.
    out(condition, "\t\t\t\t\t{\n", indent, flag, "[", Byte(), "]=", flag, "[", Byte(), "] | ",
        Set(), ";\n", "\t\t\t\t\t}\n", "\t\t\t\t\telse\n", "\t\t\t\t\t{\n", indent, flag, "[",
        Byte(), "]=", flag, "[", Byte(), "] & ", ClearMask(), ";\n", "\t\t\t\t\t}\n\n");
  }
  // Opens the block that runs on an edge and leaves it open. The caller writes the counting step
  // and then the closing brace.
  void RisingEdge(std::string_view flag, std::string_view previous) const {
    out("\t\t\t\t\tif((", flag, "[", Byte(), "] & ", Set(), ") && (!(", previous, "[", Byte(),
        "] & ", Set(), ")))\n", "\t\t\t\t\t{\n");
  }
  // Must come after the edge block is closed. Run before the edge test, it would make both flags
  // equal and no edge would be seen; run inside the block, it would not record the input going
  // off, and the next edge would be missed.
  void Remember(std::string_view flag, std::string_view previous) const {
    out("\t\t\t\t\t\tif(", flag, "[", Byte(), "] & ", Set(), ")\n", "\t\t\t\t\t\t{\n",
        "\t\t\t\t\t\t\t", previous, "[", Byte(), "]=", previous, "[", Byte(), "] | ", Set(), ";\n",
        "\t\t\t\t\t\t}\n", "\t\t\t\t\t\telse\n", "\t\t\t\t\t\t{\n", "\t\t\t\t\t\t\t", previous, "[",
        Byte(), "]=", previous, "[", Byte(), "] & ", ClearMask(), ";\n", "\t\t\t\t\t\t}\n\n");
  }
  // Carry and the counter's own CntrCarry entry are set together. CntrCarry has one element per
  // counter, not one bit.
  void Done(bool done, std::string_view indent) const {
    out(indent, "Carry=", done ? 1 : 0, ";\n", indent, "CntrCarry[", n, "]=", done ? 1 : 0, ";\n");
  }
};

/// The text of an up or a down counter, from its first cell.
class CounterBoxText {
 public:
  CounterBoxText(CounterText text, bool up, Preset preset, bool hasCounter, std::string count,
                 std::string reset)
      : text_(text),
        out_(text.out),
        up_(up),
        preset_(preset),
        hasCounter_(hasCounter),
        count_(std::move(count)),
        reset_(std::move(reset)) {}

  // The preset and the count are loaded before the switch, since the cases work on Ladder_Var14
  // and Ladder_Var10. Without a real counter operand, the load and the hooks of the count are left
  // out.
  void Write() const {
    LoadPreset(out_, preset_);
    if (hasCounter_) text_.LoadCount();
    PresetHooks(out_, preset_);
    if (hasCounter_) text_.ReadHooks();
    out_("\t\tswitch(CntState[", text_.n, "])\n", "\t\t{\n\n");
    Checking();
    // State 1 counts towards the limit and state 2 goes on counting after it was reached, so the
    // two share one body.
    for (const int state : {1, 2}) Counting(state == 2);
    out_("\t\t\tdefault:\n", "\t\t\t{\n", "\t\t\t\t\tCntState[", text_.n, "]=0;\n",
         "\t\t\t\tbreak;\n", "\t\t\t}\n\n", "\t\t}\n\n");
    if (hasCounter_) text_.WriteHooks();
  }

 private:
  // State 0 decides whether counting may begin. With a preset of 10, an up counter at 11 sets its
  // carry and stays here, while one at 10 goes on to state 1. A down counter stays here as long as
  // its count is 0.
  void Checking() const {
    out_("\t\t\tcase 0:\n", "\t\t\t{\n", reset_, "\t\t\t\t{\n");
    // The state is 0 already, so the reset need not write it.
    Reset(false);
    out_("\t\t\t\t}\n", "\t\t\t\telse\n", "\t\t\t\t{\n");
    if (up_) {
      LoadPreset(out_, preset_);
      if (hasCounter_) text_.LoadCount();
      out_("\t\t\t\t\tif(Ladder_Var10>Ladder_Var14)\n");
    } else {
      out_("\t\t\t\t\tif(Ladder_Var10==0)\n");
    }
    out_("\t\t\t\t\t{\n", "\t\t\t\t\t\tCntrCarry[", text_.n, "]=1;\n", "\t\t\t\t\t\tbreak;\n",
         "\t\t\t\t\t}\n", "\t\t\t\t\telse\n", "\t\t\t\t\t{\n", "\t\t\t\t\t\tCntState[", text_.n,
         "]=1;\n", "\t\t\t\t\t}\n", "\t\t\t\t}\n", "\t\t\t\tbreak;\n", "\t\t\t}\n\n");
  }

  // With a preset of 3 and a count of 2, a rising edge on an up counter stores 3, sets the carry
  // and moves to state 2. The next edge stores 4 and the carry stays set. A down counter reset to
  // 3 gets there on its third edge, when the count becomes 0.
  void Counting(bool done) const {
    out_("\t\t\tcase ", done ? 2 : 1, ":\n", "\t\t\t{\n", reset_, "\t\t\t\t{\n");
    Reset(true);
    out_("\t\t\t\t}\n", "\t\t\t\telse\n", "\t\t\t\t{\n\n\n");
    // Written ahead of the edge test, so in state 2 the carry is set on each pass without a reset,
    // whether or not the input changes.
    if (done) text_.Done(true, "\t\t\t\t\t");
    text_.Flag(count_, "CntInputFlag", "\t\t\t\t\t\t");
    text_.RisingEdge("CntInputFlag", "CntInputPrevFlag");
    // At its limit the count stays where it is.
    out_("\t\t\t\t\t\tLadder_Var12=Ladder_Var10;\n");
    if (up_) {
      out_("\t\t\t\t\t\tif(Ladder_Var10<0xFFFFFFFF)\n", "\t\t\t\t\t\t{\n",
           "\t\t\t\t\t\t\tLadder_Var12=Ladder_Var10+1;\n\n", "\t\t\t\t\t\t}\n");
    } else {
      out_("\t\t\t\t\t\tif(Ladder_Var10>0)\n", "\t\t\t\t\t\t{\n",
           "\t\t\t\t\t\t\tLadder_Var12=Ladder_Var10-1;\n\n", "\t\t\t\t\t\t}\n");
    }
    text_.Store("Ladder_Var12");
    // The limit is tested in state 1 only, and inside the edge block, so the carry is decided when
    // the count is stepped.
    if (!done) {
      out_(up_ ? "\t\t\t\t\t\tif(Ladder_Var12>=Ladder_Var14)\n"
               : "\t\t\t\t\t\tif(Ladder_Var12==0)\n",
           "\t\t\t\t\t\t{\n");
      text_.Done(true, "\t\t\t\t\t\t\t");
      out_("\t\t\t\t\t\t\tCntState[", text_.n, "]=2;\n", "\t\t\t\t\t\t}\n", "\t\t\t\t\t\telse\n",
           "\t\t\t\t\t\t{\n");
      text_.Done(false, "\t\t\t\t\t\t\t");
      out_("\t\t\t\t\t\t}\n\n");
    }
    // Closes the block that RisingEdge opened, so that the input is remembered on passes without
    // an edge too.
    out_("\t\t\t\t\t}\n");
    text_.Remember("CntInputFlag", "CntInputPrevFlag");
    out_("\t\t\t\t}\n\n\n", "\t\t\t\tbreak;\n", "\t\t\t}\n\n");
  }

  // An up counter starts again from 0, a down counter from its preset, which must already be in
  // Ladder_Var14.
  void Reset(bool leavesState) const {
    if (up_) {
      text_.ClearCount();
      out_("\t\t\t\t\tLadder_Var12=0;\n");
    } else {
      text_.Store("Ladder_Var14");
      // Counter 130 would use byte 16, but 128 bits fill only bytes 0 to 15.
      if (text_.n < kCountersWithDownCoil) {
        out_("\t\t\t\t\t\tDnCoil[", text_.Byte(), "]=DnCoil[", text_.Byte(), "] & ",
             text_.ClearMask(), ";\n\n");
      }
    }
    text_.Done(false, "\t\t\t\t\t");
    if (leavesState) out_("\t\t\t\t\tCntState[", text_.n, "]=0;\n");
  }

  CounterText text_;
  CodeText& out_;
  bool up_;
  Preset preset_;
  bool hasCounter_;
  std::string count_;
  std::string reset_;
};

/// The text of an up-down counter, from its first cell.
class UpDownText {
 public:
  UpDownText(CounterText text, Preset preset, std::uint32_t constant, bool hasCounter,
             std::array<std::string, 3> inputs)
      : text_(text),
        out_(text.out),
        preset_(preset),
        constant_(constant),
        hasCounter_(hasCounter),
        inputs_(std::move(inputs)) {}

  // This counter needs only two states, as its count wraps round instead of stopping: state 0
  // waits until reset is off and state 1 counts. The hooks for writing the count are left to the
  // caller.
  void Write() const {
    const unsigned n = text_.n;
    LoadPreset(out_, preset_);
    out_("\t\tLadder_Var15=", constant_, ";\n\n");
    if (hasCounter_) text_.LoadCount();
    PresetHooks(out_, preset_);
    if (hasCounter_) text_.ReadHooks();
    out_("\t\tswitch(CntState[", n, "])\n", "\t\t{\n\n");
    out_("\t\t\tcase 0:\n", "\t\t\t{\n");
    Reset();
    out_("\t\t\t\telse\n", "\t\t\t\t{\n", "\t\t\t\t\tCntState[", n, "]=1;\n", "\t\t\t\t}\n",
         "\t\t\t\tbreak;\n", "\t\t\t}\n\n");
    out_("\t\t\tcase 1:\n", "\t\t\t{\n");
    Reset();
    out_("\t\t\t\telse\n", "\t\t\t\t{\n");
    Up();
    Down();
    out_("\t\t\t\t}\n", "\t\t\t\tbreak;\n", "\t\t\t}\n\n");
    out_("\t\t\tdefault:\n", "\t\t\t{\n", "\t\t\t\t\tCntState[", n, "]=0;\n", "\t\t\t\tbreak;\n",
         "\t\t\t}\n\n", "\t\t}\n\n");
  }

 private:
  void Reset() const {
    // Ends exactly at the closing brace of the if, because both callers go on with "else". Text
    // added after that brace would break the generated C.
    out_(inputs_[2], "\t\t\t\t{\n");
    text_.ClearCount();
    out_("\t\t\t\t\tLadder_Var12=0;\n");
    text_.Done(false, "\t\t\t\t\t");
    out_("\t\t\t\t}\n");
  }

  // Counts from 1 to the preset and round again. With a preset of 3, the step from 2 stores 3 and
  // sets the carry; the next one stores 4, finds it above the preset, stores 1 in its place and
  // clears the carry.
  void Up() const {
    text_.Flag(inputs_[0], "CntInputFlag", "\t\t\t\t\t\t");
    text_.RisingEdge("CntInputFlag", "CntInputPrevFlag");
    out_("\t\t\t\t\t\t\tLadder_Var12=Ladder_Var10+1;\n\n");
    text_.Store("Ladder_Var12");
    out_("\t\t\t\t\t\tif(Ladder_Var12==Ladder_Var14)\n", "\t\t\t\t\t\t{\n");
    text_.Done(true, "\t\t\t\t\t\t\t");
    out_("\t\t\t\t\t\t}\n", "\t\t\t\t\t\telse if((Ladder_Var12)>(Ladder_Var14))\n",
         "\t\t\t\t\t\t{\n");
    text_.Done(false, "\t\t\t\t\t\t\t");
    out_("\t\t\t\t\t\tLadder_Var12=1;\n\n");
    text_.Store("Ladder_Var12");
    out_("\t\t\t\t\t\t}\n", "\t\t\t\t\t\telse\n", "\t\t\t\t\t\t{\n");
    text_.Done(false, "\t\t\t\t\t\t\t");
    out_("\t\t\t\t\t\t}\n\n", "\t\t\t\t\t}\n");
    text_.Remember("CntInputFlag", "CntInputPrevFlag");
  }

  // With a preset of 3, the step from 1 stores 0, sets the carry and marks the counter in
  // UDCntDnPulseFlag. The next step finds 0 and takes 2, the preset less 1; the mark then clears
  // the carry, stores 2 again and is removed. The step from 2 to 1 takes the last branch.
  void Down() const {
    const unsigned q = text_.Byte();
    text_.Flag(inputs_[1], "CntDnInputFlag", "\t\t\t\t\t\t ");
    text_.RisingEdge("CntDnInputFlag", "CntDnInputPrevFlag");
    out_("\t\t\t\t\t\tif(Ladder_Var10>0)\n", "\t\t\t\t\t\t{\n",
         "\t\t\t\t\t\t\tLadder_Var12=Ladder_Var10-1;\n\n", "\t\t\t\t\t\t}\n",
         "\t\t\t\t\t\telse if(Ladder_Var10==0)\n", "\t\t\t\t\t\t{\n",
         "\t\t\t\t\t\t\tLadder_Var12=Ladder_Var14-1;\n\n", "\t\t\t\t\t\t}\n");
    text_.Store("Ladder_Var12");
    out_("\t\t\t\t\t\tif((Ladder_Var12==0))\n", "\t\t\t\t\t\t{\n");
    text_.Done(true, "\t\t\t\t\t\t\t");
    out_("\t\t\t\t\t\t\tUDCntDnPulseFlag[", q, "]=UDCntDnPulseFlag[", q, "] | ", text_.Set(), ";\n",
         "\t\t\t\t\t\t}\n", "\t\t\t\t\t\telse if((UDCntDnPulseFlag[", q, "] & ", text_.Set(),
         "))\n", "\t\t\t\t\t\t{\n");
    text_.Done(false, "\t\t\t\t\t\t\t");
    out_("\t\t\t\t\t\tLadder_Var12=Ladder_Var14-1;\n\n");
    text_.Store("Ladder_Var12");
    out_("\t\t\t\t\t\t\tUDCntDnPulseFlag[", q, "]=UDCntDnPulseFlag[", q, "] & ", text_.ClearMask(),
         ";\n", "\t\t\t\t\t\t}\n", "\t\t\t\t\t\telse\n", "\t\t\t\t\t\t{\n");
    text_.Done(false, "\t\t\t\t\t\t\t");
    out_("\t\t\t\t\t\t}\n\n", "\t\t\t\t\t}\n");
    text_.Remember("CntDnInputFlag", "CntDnInputPrevFlag");
  }

  CounterText text_;
  CodeText& out_;
  Preset preset_;
  std::uint32_t constant_;
  bool hasCounter_;
  std::array<std::string, 3> inputs_;  ///< The condition lines of the up, down and reset inputs.
};

}  // namespace

void Generator::CounterBox(const LadderCell& cell, int column, int line) {
  // The box reads its inputs through InputCondition, so conditions counted earlier in the line
  // must not be applied once more.
  conditionCount_ = 0;
  if (cell.part != 1) {
    if (cell.part == 3) counterNumber_ = static_cast<int>(ParseOperand(cell.operand).number);
    return;
  }
  // The counter stands below the preset, in the cell that is part 3 of the box. The upper line is
  // the counting input and the lower one the reset.
  const Operand counter = ParseOperand(block_.Cell(column, line + 1).operand);
  const CounterText text{out_, counter.number, UsesHelperCounterAccess()};
  const int cellsLeft = column - 1;
  CounterBoxText(text, cell.code == UpCounter, PresetOf(cell.operand), counter.letter == 'C',
                 "\t\t\t\t\tif(" + InputCondition(line, cellsLeft) + ")\n",
                 "\t\t\t\tif(" + InputCondition(line + 1, cellsLeft) + ")\n")
      .Write();
  boxMemo_ = cell.code;
  counterNumber_ = static_cast<int>(counter.number);
}

void Generator::UpDownCounterBox(const LadderCell& cell, int column, int line) {
  conditionCount_ = 0;
  if (cell.part != 1) {
    // Each further cell of the box names the count's bytes once more.
    const int first = line - (cell.part - 1) / 2;
    const int firstColumn = column - (cell.part - 1) % 2;
    const Operand counter = ParseOperand(block_.Cell(firstColumn, first + 2).operand);
    if (counter.letter != 'C') return;
    CounterText{out_, counter.number, false}.WriteHooks();
    counterNumber_ = static_cast<int>(counter.number);
    return;
  }
  const Operand counter = ParseOperand(block_.Cell(column, line + 2).operand);
  const bool hasCounter = counter.letter == 'C';
  const CounterText text{out_, counter.number, UsesHelperCounterAccess()};
  const int cellsLeft = column - 1;
  UpDownText(text, PresetOf(cell.operand),
             ParseOperand(block_.Cell(column, line + 1).operand).number, hasCounter,
             {"\t\t\t\t\tif(" + InputCondition(line, cellsLeft) + ")\n",
              "\t\t\t\t\tif(" + InputCondition(line + 1, cellsLeft) + ")\n",
              "\t\t\t\tif(" + InputCondition(line + 2, cellsLeft) + ")\n"})
      .Write();
  boxMemo_ = cell.code;
  // Has to follow the text above, because UpDownText names the bytes of the count only for
  // reading.
  if (hasCounter) text.WriteHooks();
  counterNumber_ = static_cast<int>(counter.number);
}

}  // namespace orvek::ladder
