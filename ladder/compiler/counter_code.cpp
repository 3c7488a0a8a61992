// The counters: a state machine per counter that steps its 32-bit count on the rising edges of
// its inputs. The panels of the 760 family reach the counts through the helper functions.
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
      if (2 * p + 4 <= preset.area->areaSize) {
        out("\t\tSpShPtr=(unsigned short *)(", area, "+", 2 * p + 2, ");\n",
            "\t\tLadder_Var14=Ladder_Var14 | ((*SpShPtr)<<16);\n\n");
      }
      break;
    }
    case kRetentiveLetter:
      out("\t\t\t\t\t\tEEPROM_sequential_read(&ReadEEPTemp_Cnt[0],", (2 * p >> 8) & 255, ",",
          2 * p & 255, ",2);\n", "\t\t\t\t\t\tLadder_Var14=ReadEEPTemp_Cnt[0];\n",
          "\t\tLadder_Var14=(Ladder_Var14)|(ReadEEPTemp_Cnt[1]<<8);\n");
      break;
    case kIndirectLetter:
      out("\t\tTempPtr=(unsigned short *)(DataReg+", 2 * p, ");\n",
          "\t\tLadder_Var14=", IndirectByte("(*TempPtr)", 0), "|(", IndirectByte("(*TempPtr)", 1),
          "<<8);\n\n", "\t\tLadder_Var14=Ladder_Var14 | (", IndirectByte("(*TempPtr)", 2),
          "<<16)|(", IndirectByte("(*TempPtr)", 3), "<<24);\n\n");
      break;
    default:
      out("\t\tLadder_Var14=", preset.value, ";\n\n");
      break;
  }
}

void PresetHooks(CodeText& out, const Preset& preset) {
  if (!preset.area) return;
  const Operand operand{preset.area->letter, preset.number};
  const unsigned bytes = operand.letter == kDataRegisterLetter ? 4 : 2;
  out(ReadHooks(operand, 2 * preset.number, bytes), WriteHooks(operand, 2 * preset.number, bytes));
}

/// What both kinds of counter share between their cells.
struct CounterText {
  CodeText& out;
  unsigned n;
  bool helperAccess;

  unsigned Byte() const { return n / 8; }
  unsigned Set() const { return 1U << (n % 8); }
  unsigned ClearMask() const { return 255U & ~Set(); }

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
    out(condition, "\t\t\t\t\t{\n", indent, flag, "[", Byte(), "]=", flag, "[", Byte(), "] | ",
        Set(), ";\n", "\t\t\t\t\t}\n", "\t\t\t\t\telse\n", "\t\t\t\t\t{\n", indent, flag, "[",
        Byte(), "]=", flag, "[", Byte(), "] & ", ClearMask(), ";\n", "\t\t\t\t\t}\n\n");
  }
  void RisingEdge(std::string_view flag, std::string_view previous) const {
    out("\t\t\t\t\tif((", flag, "[", Byte(), "] & ", Set(), ") && (!(", previous, "[", Byte(),
        "] & ", Set(), ")))\n", "\t\t\t\t\t{\n");
  }
  void Remember(std::string_view flag, std::string_view previous) const {
    out("\t\t\t\t\t\tif(", flag, "[", Byte(), "] & ", Set(), ")\n", "\t\t\t\t\t\t{\n",
        "\t\t\t\t\t\t\t", previous, "[", Byte(), "]=", previous, "[", Byte(), "] | ", Set(), ";\n",
        "\t\t\t\t\t\t}\n", "\t\t\t\t\t\telse\n", "\t\t\t\t\t\t{\n", "\t\t\t\t\t\t\t", previous, "[",
        Byte(), "]=", previous, "[", Byte(), "] & ", ClearMask(), ";\n", "\t\t\t\t\t\t}\n\n");
  }
  void Done(bool done, std::string_view indent) const {
    out(indent, "Carry=", done ? 1 : 0, ";\n", indent, "CntrCarry[", n, "]=", done ? 1 : 0, ";\n");
  }
};

}  // namespace

void Generator::CounterBox(const LadderCell& cell, int column, int line) {
  conditionCount_ = 0;
  if (cell.part != 1) {
    if (cell.part == 3) counterNumber_ = static_cast<int>(ParseOperand(cell.operand).number);
    return;
  }
  const bool up = cell.code == UpCounter;
  const std::string& presetText = cell.operand;
  const Operand counter = ParseOperand(block_.Cell(column, line + 1).operand);
  const bool hasCounter = counter.letter == 'C';
  const Preset preset = PresetOf(presetText);
  CounterText text{out_, counter.number, UsesHelperCounterAccess()};
  const int cellsLeft = column - 1;
  const std::string count = "\t\t\t\t\tif(" + InputCondition(line, cellsLeft) + ")\n";
  const std::string reset = "\t\t\t\tif(" + InputCondition(line + 1, cellsLeft) + ")\n";
  const unsigned n = text.n;

  auto resetBlock = [&](bool leavesState) {
    if (up) {
      text.ClearCount();
      out_("\t\t\t\t\tLadder_Var12=0;\n");
    } else {
      text.Store("Ladder_Var14");
      if (n < kCountersWithDownCoil) {
        out_("\t\t\t\t\t\tDnCoil[", text.Byte(), "]=DnCoil[", text.Byte(), "] & ", text.ClearMask(),
             ";\n\n");
      }
    }
    text.Done(false, "\t\t\t\t\t");
    if (leavesState) out_("\t\t\t\t\tCntState[", n, "]=0;\n");
  };
  auto countBlock = [&](bool testsDone) {
    text.Flag(count, "CntInputFlag", "\t\t\t\t\t\t");
    text.RisingEdge("CntInputFlag", "CntInputPrevFlag");
    // At its limit the count stays where it is.
    out_("\t\t\t\t\t\tLadder_Var12=Ladder_Var10;\n");
    if (up) {
      out_("\t\t\t\t\t\tif(Ladder_Var10<0xFFFFFFFF)\n", "\t\t\t\t\t\t{\n",
           "\t\t\t\t\t\t\tLadder_Var12=Ladder_Var10+1;\n\n", "\t\t\t\t\t\t}\n");
    } else {
      out_("\t\t\t\t\t\tif(Ladder_Var10>0)\n", "\t\t\t\t\t\t{\n",
           "\t\t\t\t\t\t\tLadder_Var12=Ladder_Var10-1;\n\n", "\t\t\t\t\t\t}\n");
    }
    text.Store("Ladder_Var12");
    if (testsDone) {
      out_(
          up ? "\t\t\t\t\t\tif(Ladder_Var12>=Ladder_Var14)\n" : "\t\t\t\t\t\tif(Ladder_Var12==0)\n",
          "\t\t\t\t\t\t{\n");
      text.Done(true, "\t\t\t\t\t\t\t");
      out_("\t\t\t\t\t\t\tCntState[", n, "]=2;\n", "\t\t\t\t\t\t}\n", "\t\t\t\t\t\telse\n",
           "\t\t\t\t\t\t{\n");
      text.Done(false, "\t\t\t\t\t\t\t");
      out_("\t\t\t\t\t\t}\n\n");
    }
    out_("\t\t\t\t\t}\n");
    text.Remember("CntInputFlag", "CntInputPrevFlag");
  };

  LoadPreset(out_, preset);
  if (hasCounter) text.LoadCount();
  PresetHooks(out_, preset);
  if (hasCounter) text.ReadHooks();
  out_("\t\tswitch(CntState[", n, "])\n", "\t\t{\n\n");

  out_("\t\t\tcase 0:\n", "\t\t\t{\n", reset, "\t\t\t\t{\n");
  resetBlock(false);
  out_("\t\t\t\t}\n", "\t\t\t\telse\n", "\t\t\t\t{\n");
  if (up) {
    LoadPreset(out_, preset);
    if (hasCounter) text.LoadCount();
    out_("\t\t\t\t\tif(Ladder_Var10>Ladder_Var14)\n");
  } else {
    out_("\t\t\t\t\tif(Ladder_Var10==0)\n");
  }
  out_("\t\t\t\t\t{\n", "\t\t\t\t\t\tCntrCarry[", n, "]=1;\n", "\t\t\t\t\t\tbreak;\n",
       "\t\t\t\t\t}\n", "\t\t\t\t\telse\n", "\t\t\t\t\t{\n", "\t\t\t\t\t\tCntState[", n, "]=1;\n",
       "\t\t\t\t\t}\n", "\t\t\t\t}\n", "\t\t\t\tbreak;\n", "\t\t\t}\n\n");

  for (const int state : {1, 2}) {
    out_("\t\t\tcase ", state, ":\n", "\t\t\t{\n", reset, "\t\t\t\t{\n");
    resetBlock(true);
    out_("\t\t\t\t}\n", "\t\t\t\telse\n", "\t\t\t\t{\n\n\n");
    if (state == 2) text.Done(true, "\t\t\t\t\t");
    countBlock(state == 1);
    out_("\t\t\t\t}\n\n\n", "\t\t\t\tbreak;\n", "\t\t\t}\n\n");
  }
  out_("\t\t\tdefault:\n", "\t\t\t{\n", "\t\t\t\t\tCntState[", n, "]=0;\n", "\t\t\t\tbreak;\n",
       "\t\t\t}\n\n", "\t\t}\n\n");
  if (hasCounter) text.WriteHooks();
  boxMemo_ = cell.code;
  counterNumber_ = static_cast<int>(n);
}

void Generator::UpDownCounterBox(const LadderCell& cell, int column, int line) {
  conditionCount_ = 0;
  if (cell.part != 1) {
    const int first = line - (cell.part - 1) / 2;
    const int firstColumn = column - (cell.part - 1) % 2;
    const Operand counter = ParseOperand(block_.Cell(firstColumn, first + 2).operand);
    if (counter.letter != 'C') return;
    CounterText{out_, counter.number, false}.WriteHooks();
    counterNumber_ = static_cast<int>(counter.number);
    return;
  }
  const std::string& presetText = cell.operand;
  const Operand constant = ParseOperand(block_.Cell(column, line + 1).operand);
  const Operand counter = ParseOperand(block_.Cell(column, line + 2).operand);
  const bool hasCounter = counter.letter == 'C';
  const Preset preset = PresetOf(presetText);
  CounterText text{out_, counter.number, UsesHelperCounterAccess()};
  const unsigned n = text.n;
  const int cellsLeft = column - 1;
  const std::string up = "\t\t\t\t\tif(" + InputCondition(line, cellsLeft) + ")\n";
  const std::string down = "\t\t\t\t\tif(" + InputCondition(line + 1, cellsLeft) + ")\n";
  const std::string reset = "\t\t\t\tif(" + InputCondition(line + 2, cellsLeft) + ")\n";

  auto resetBlock = [&] {
    out_(reset, "\t\t\t\t{\n");
    text.ClearCount();
    out_("\t\t\t\t\tLadder_Var12=0;\n");
    text.Done(false, "\t\t\t\t\t");
    out_("\t\t\t\t}\n");
  };

  LoadPreset(out_, preset);
  out_("\t\tLadder_Var15=", constant.number, ";\n\n");
  if (hasCounter) text.LoadCount();
  PresetHooks(out_, preset);
  if (hasCounter) text.ReadHooks();
  out_("\t\tswitch(CntState[", n, "])\n", "\t\t{\n\n");

  out_("\t\t\tcase 0:\n", "\t\t\t{\n");
  resetBlock();
  out_("\t\t\t\telse\n", "\t\t\t\t{\n", "\t\t\t\t\tCntState[", n, "]=1;\n", "\t\t\t\t}\n",
       "\t\t\t\tbreak;\n", "\t\t\t}\n\n");

  out_("\t\t\tcase 1:\n", "\t\t\t{\n");
  resetBlock();
  out_("\t\t\t\telse\n", "\t\t\t\t{\n");

  text.Flag(up, "CntInputFlag", "\t\t\t\t\t\t");
  text.RisingEdge("CntInputFlag", "CntInputPrevFlag");
  out_("\t\t\t\t\t\t\tLadder_Var12=Ladder_Var10+1;\n\n");
  text.Store("Ladder_Var12");
  out_("\t\t\t\t\t\tif(Ladder_Var12==Ladder_Var14)\n", "\t\t\t\t\t\t{\n");
  text.Done(true, "\t\t\t\t\t\t\t");
  out_("\t\t\t\t\t\t}\n", "\t\t\t\t\t\telse if((Ladder_Var12)>(Ladder_Var14))\n",
       "\t\t\t\t\t\t{\n");
  text.Done(false, "\t\t\t\t\t\t\t");
  out_("\t\t\t\t\t\tLadder_Var12=1;\n\n");
  text.Store("Ladder_Var12");
  out_("\t\t\t\t\t\t}\n", "\t\t\t\t\t\telse\n", "\t\t\t\t\t\t{\n");
  text.Done(false, "\t\t\t\t\t\t\t");
  out_("\t\t\t\t\t\t}\n\n", "\t\t\t\t\t}\n");
  text.Remember("CntInputFlag", "CntInputPrevFlag");

  text.Flag(down, "CntDnInputFlag", "\t\t\t\t\t\t ");
  text.RisingEdge("CntDnInputFlag", "CntDnInputPrevFlag");
  out_("\t\t\t\t\t\tif(Ladder_Var10>0)\n", "\t\t\t\t\t\t{\n",
       "\t\t\t\t\t\t\tLadder_Var12=Ladder_Var10-1;\n\n", "\t\t\t\t\t\t}\n",
       "\t\t\t\t\t\telse if(Ladder_Var10==0)\n", "\t\t\t\t\t\t{\n",
       "\t\t\t\t\t\t\tLadder_Var12=Ladder_Var14-1;\n\n", "\t\t\t\t\t\t}\n");
  text.Store("Ladder_Var12");
  out_("\t\t\t\t\t\tif((Ladder_Var12==0))\n", "\t\t\t\t\t\t{\n");
  text.Done(true, "\t\t\t\t\t\t\t");
  out_("\t\t\t\t\t\t\tUDCntDnPulseFlag[", text.Byte(), "]=UDCntDnPulseFlag[", text.Byte(), "] | ",
       text.Set(), ";\n", "\t\t\t\t\t\t}\n", "\t\t\t\t\t\telse if((UDCntDnPulseFlag[", text.Byte(),
       "] & ", text.Set(), "))\n", "\t\t\t\t\t\t{\n");
  text.Done(false, "\t\t\t\t\t\t\t");
  out_("\t\t\t\t\t\tLadder_Var12=Ladder_Var14-1;\n\n");
  text.Store("Ladder_Var12");
  out_("\t\t\t\t\t\t\tUDCntDnPulseFlag[", text.Byte(), "]=UDCntDnPulseFlag[", text.Byte(), "] & ",
       text.ClearMask(), ";\n", "\t\t\t\t\t\t}\n", "\t\t\t\t\t\telse\n", "\t\t\t\t\t\t{\n");
  text.Done(false, "\t\t\t\t\t\t\t");
  out_("\t\t\t\t\t\t}\n\n", "\t\t\t\t\t}\n");
  text.Remember("CntDnInputFlag", "CntDnInputPrevFlag");

  out_("\t\t\t\t}\n", "\t\t\t\tbreak;\n", "\t\t\t}\n\n");
  out_("\t\t\tdefault:\n", "\t\t\t{\n", "\t\t\t\t\tCntState[", n, "]=0;\n", "\t\t\t\tbreak;\n",
       "\t\t\t}\n\n", "\t\t}\n\n");
  boxMemo_ = cell.code;
  if (hasCounter) text.WriteHooks();
  counterNumber_ = static_cast<int>(n);
}

}  // namespace orvek::ladder
