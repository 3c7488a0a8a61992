// Shifts, rotates and logarithms: boxes whose statements work on the registers themselves.
#include "ladder/compiler/generator.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

constexpr int kLastBoxCondition = 8;

enum class Motion { ShiftLeft, ShiftRight, RotateLeft, RotateRight, CarryLeft, CarryRight };

Motion MotionOf(Code code) {
  switch (code) {
    case ShiftLeftWord:
    case ShiftLeftDoubleWord:
      return Motion::ShiftLeft;
    case ShiftRightWord:
    case ShiftRightDoubleWord:
      return Motion::ShiftRight;
    case RotateLeftWord:
    case RotateLeftDoubleWord:
      return Motion::RotateLeft;
    case RotateRightWord:
    case RotateRightDoubleWord:
      return Motion::RotateRight;
    case RotateLeftCarryWord:
    case RotateLeftCarryDoubleWord:
      return Motion::CarryLeft;
    default:
      return Motion::CarryRight;
  }
}

void CarryOut(CodeText& out, std::string_view variable) {
  out("\t\tif(", variable, ")\n", "\t\t{\n", "\t\t*(SystemCoil+", 0, ")=*(SystemCoil+", 0, ") | ",
      1, ";\n", "\t\t}\n", "\t\telse\n", "\t\t{\n", "\t\t*(SystemCoil+", 0, ")=*(SystemCoil+", 0,
      ") & ", 254, ";\n", "\t\t}\n\n");
}

/// A shift moves the value by 0 to its width, and clears it beyond; the carry takes the last bit
/// that left it, or 0 when none did.
void ShiftStatements(CodeText& out, bool left, int width) {
  out("\t\tif(Ladder_Var0==0)\n", "\t\t{\n", "\t\tLadder_Var4=0;\n",
      "\t\tLadder_Var2=Ladder_Var1;\n", "\t\t}\n", "\t\telse if(Ladder_Var0<=", width, ")\n",
      "\t\t{\n");
  if (left) {
    out("\t\tLadder_Var3=", width, "-Ladder_Var0;\n");
  } else {
    out("\t\tLadder_Var3=Ladder_Var0-1;\n");
  }
  out("\t\tLadder_Var4=Ladder_Var1&BitSet[Ladder_Var3];\n",
      "\t\tLadder_Var2=(Ladder_Var0<32)?(Ladder_Var1", left ? "<<" : ">>", "Ladder_Var0):0;\n\n",
      "\t\t}\n", "\t\telse\n", "\t\t{\n", "\t\tLadder_Var4=0;\n", "\t\tLadder_Var2=0;\n",
      "\t\t}\n\n");
  CarryOut(out, "Ladder_Var4");
}

void RotateStatements(CodeText& out, Motion motion, int width) {
  const std::string w = std::to_string(width);
  out("\t\tif(Ladder_Var0!=0)\n", "\t\tif(Ladder_Var0<", width, ")\n", "\t\t{\n");
  switch (motion) {
    case Motion::RotateLeft:
      out("\t\tLadder_Var3=", w, "-Ladder_Var0;\n",
          "\t\tLadder_Var4=Ladder_Var1&BitSet[Ladder_Var3];\n");
      CarryOut(out, "Ladder_Var4");
      out("\t\tLadder_Var3=Ladder_Var0-1;\n", "\t\tLadder_Var4=Ladder_Var1&RotateLeft", w,
          "[Ladder_Var3];\n", "\t\tLadder_Var4=Ladder_Var4>>(", w, "-Ladder_Var0);\n",
          "\t\tLadder_Var1=Ladder_Var1<<Ladder_Var0;\n",
          "\t\tLadder_Var2=Ladder_Var1|Ladder_Var4;\n\n");
      break;
    case Motion::RotateRight:
      out("\t\tLadder_Var3=Ladder_Var0-1;\n", "\t\tLadder_Var4=Ladder_Var1&BitSet[Ladder_Var3];\n");
      CarryOut(out, "Ladder_Var4");
      out("\t\tLadder_Var4=Ladder_Var1&RotateRight", w, "[Ladder_Var3];\n",
          "\t\tLadder_Var4=Ladder_Var4<<(", w, "-Ladder_Var0);\n",
          "\t\tLadder_Var1=Ladder_Var1>>Ladder_Var0;\n",
          "\t\tLadder_Var2=Ladder_Var1|Ladder_Var4;\n\n");
      break;
    case Motion::CarryLeft:
      out("\t\tif((*(SystemCoil+", 0, ") & ", 1, "))\n", "\t\t{\n",
          "\t\tLadder_Var5=1U<<Ladder_Var0;\n", "\t\t}\n", "\t\telse\n", "\t\t{\n",
          "\t\tLadder_Var5=0;\n", "\t\t}\n", "\t\tLadder_Var3=Ladder_Var0-1;\n",
          "\t\tLadder_Var4=Ladder_Var1&RotateLeft", w, "[Ladder_Var3];\n",
          "\t\tLadder_Var4=Ladder_Var4>>(", w, "-Ladder_Var0);\n",
          "\t\tLadder_Var4=Ladder_Var5|Ladder_Var4;\n", "\t\tLadder_Var5=Ladder_Var4&1;\n",
          "\t\tLadder_Var4=Ladder_Var4>>1;\n", "\t\tLadder_Var1=Ladder_Var1<<Ladder_Var0;\n",
          "\t\tLadder_Var2=Ladder_Var1|Ladder_Var4;\n\n");
      CarryOut(out, "Ladder_Var5");
      break;
    default:
      out("\t\tif((*(SystemCoil+", 0, ") & ", 1, "))\n", "\t\t{\n", "\t\tLadder_Var5=1;\n",
          "\t\t}\n", "\t\telse\n", "\t\t{\n", "\t\tLadder_Var5=0;\n", "\t\t}\n",
          "\t\tLadder_Var3=Ladder_Var0-1;\n", "\t\tLadder_Var4=Ladder_Var1&RotateRight", w,
          "[Ladder_Var3];\n", "\t\tLadder_Var4=Ladder_Var4<<1;\n",
          "\t\tLadder_Var4=Ladder_Var5|Ladder_Var4;\n", "\t\tLadder_Var4=Ladder_Var4<<(", w,
          "-Ladder_Var0-1);\n",
          width == 16 ? "\t\tLadder_Var5=Ladder_Var4&0x8000;\n"
                      : "\t\tLadder_Var5=Ladder_Var4&0x80000000;\n",
          "\t\tLadder_Var4=Ladder_Var4<<1;\n", "\t\tLadder_Var1=Ladder_Var1>>Ladder_Var0;\n",
          "\t\tLadder_Var2=Ladder_Var1|Ladder_Var4;\n\n");
      CarryOut(out, "Ladder_Var5");
      break;
  }
}

/// The register number that an indirect operand's pointer register holds, into `variable`.
void LoadPointer(CodeText& out, std::string_view variable, unsigned number, bool doubleWord) {
  const OperandDevice& data = DeviceOf(kDataRegisterLetter);
  if (doubleWord) {
    out("\t\tLadder_Var10=", AreaByte(data, 2 * number + 2), ";\n",
        "\t\tLadder_Var11=", AreaByte(data, 2 * number + 3), ";\n",
        "\t\tLadder_Var11=Ladder_Var11<<8;\n", "\t\tLadder_Var13=Ladder_Var10|Ladder_Var11;\n\n",
        "\t\tLadder_Var13=Ladder_Var13<<16;\n\n", "\t\tLadder_Var10=", AreaByte(data, 2 * number),
        ";\n", "\t\tLadder_Var11=", AreaByte(data, 2 * number + 1), ";\n",
        "\t\tLadder_Var11=Ladder_Var11<<8;\n", "\t\tLadder_Var10=Ladder_Var10|Ladder_Var11;\n\n",
        "\t\t", variable, "=Ladder_Var10|Ladder_Var13;\n\n");
  } else {
    out("\t\t", variable, "=", AreaByte(data, 2 * number), "|(", AreaByte(data, 2 * number + 1),
        "<<8);\n");
  }
}

/// The bytes of an operand, read as 0 outside its area.
struct OperandBytes {
  const Operand& operand;
  std::string_view pointer;  ///< The variable that holds an indirect operand's register number.

  std::string operator[](unsigned index) const {
    if (operand.letter == kIndirectLetter) return IndirectByte(pointer, index);
    return AreaByte(operand.Device(), 2 * operand.number + index);
  }
};

void LoadCount(CodeText& out, const OperandBytes& count) {
  out("\t\tLadder_Var0=", count[0], ";\n", "\t\tLadder_Var1=", count[1], ";\n",
      "\t\tLadder_Var1=Ladder_Var1<<8;\n", "\t\tLadder_Var0=Ladder_Var0|Ladder_Var1;\n\n");
}

void LoadData(CodeText& out, const OperandBytes& data, bool doubleWord) {
  if (!doubleWord) {
    out("\t\tLadder_Var1=", data[0], ";\n", "\t\tLadder_Var2=", data[1], ";\n",
        "\t\tLadder_Var2=Ladder_Var2<<8;\n", "\t\tLadder_Var1=Ladder_Var1|Ladder_Var2;\n\n");
    return;
  }
  out("\t\tLadder_Var10=", data[2], ";\n", "\t\tLadder_Var11=", data[3], ";\n",
      "\t\tLadder_Var11=Ladder_Var11<<8;\n", "\t\tLadder_Var13=Ladder_Var10|Ladder_Var11;\n\n",
      "\t\tLadder_Var13=Ladder_Var13<<16;\n\n", "\t\tLadder_Var10=", data[0], ";\n",
      "\t\tLadder_Var11=", data[1], ";\n", "\t\tLadder_Var11=Ladder_Var11<<8;\n",
      "\t\tLadder_Var10=Ladder_Var10|Ladder_Var11;\n\n",
      "\t\tLadder_Var1=Ladder_Var10|Ladder_Var13;\n\n");
}

/// Stores Ladder_Var2, low byte first; a byte outside the area is not written.
void StoreData(CodeText& out, const Operand& data, std::string_view pointer, bool doubleWord) {
  static constexpr std::string_view kWordBytes[] = {"Ladder_Var2 & 0x0FF",
                                                    "(Ladder_Var2 & 0x0FF00)>>8"};
  static constexpr std::string_view kDoubleBytes[] = {
      "Ladder_Var2 & 0x000000FF", "(Ladder_Var2 & 0x0000FF00)>>8", "(Ladder_Var2 & 0x00FF0000)>>16",
      "(Ladder_Var2 & 0xFF000000)>>24"};
  const unsigned bytes = doubleWord ? 4 : 2;
  for (unsigned i = 0; i < bytes; ++i) {
    const std::string_view value = doubleWord ? kDoubleBytes[i] : kWordBytes[i];
    const OperandDevice& device = data.Device();
    if (data.letter == kIndirectLetter) {
      out(IndirectStore("\t\t", pointer, i, value));
    } else if (2 * data.number + i < device.areaSize) {
      out("\t\t*(", device.area, "+", 2 * data.number + i, ")=", value, ";\n");
    }
  }
}

/// Puts a logarithm's source into LogObj: a register's double word, or a constant as it is.
void LoadLogSource(CodeText& out, const Operand& source) {
  if (source.letter == kConstantLetter) {
    out("\t\tLogObj.Temp_Const=", source.number, ";\n");
    return;
  }
  const bool indirect = source.letter == kIndirectLetter;
  if (indirect) LoadPointer(out, "Ladder_Var5", source.number, true);
  for (unsigned i = 0; i < 4; ++i) {
    const std::string byte = indirect ? IndirectByte("Ladder_Var5", i)
                                      : AreaByte(source.Device(), 2 * source.number + i);
    if (i == 0) {
      out("\t\tLogObj.Temp_Log[0]=", byte, ";\n");
    } else {
      out("\t\tLadder_Var0=", byte, ";\n", "\t\tLadder_Var0|=Ladder_Var0<<", 8 * i, ";\n",
          "\t\tLogObj.Temp_Log[", i, "]=Ladder_Var0;\n");
    }
  }
}

/// Computes the result in hundredths; beyond the range of int it is the nearest end of it.
void ComputeLogarithm(CodeText& out, Code code, bool constant) {
  const std::string_view x = constant ? "LogObj.Temp_Const" : "Log_Temp";
  if (!constant) {
    out("\t\tLog_Temp=(float)LogObj.Log_Var;\n", "\t\tLog_Temp=(Log_Temp)/(100.0);\n");
  }
  switch (code) {
    case Log:
      out("\t\tLog_Temp=log10(", x, ");\n\n");
      break;
    case NaturalLog:
      out("\t\tLog_Temp=log(", x, ");\n\n");
      break;
    case Antilog:
      out("\t\tLog_Temp=pow(10,", x, ");\n\n");
      break;
    default:
      out("\t\tLog_Temp=pow(2.718281828,", x, ");\n\n");
      break;
  }
  out("\t\tLog_Temp=(Log_Temp)*(100.0);\n\n", "\t\tif(!(Log_Temp<2147483647.0))\n", "\t\t{\n",
      "\t\tResultObj.Log_Result=2147483647;\n", "\t\t}\n",
      "\t\telse if(!(Log_Temp>-2147483648.0))\n", "\t\t{\n",
      "\t\tResultObj.Log_Result=-2147483647-1;\n", "\t\t}\n", "\t\telse\n", "\t\t{\n",
      "\t\tResultObj.Log_Result=(int)Log_Temp;\n\n", "\t\t}\n");
}

/// Stores the result's four bytes; the register number of an indirect result is in Ladder_Var15.
void StoreLogResult(CodeText& out, const Operand& target) {
  for (unsigned i = 0; i < 4; ++i) {
    CodeText value;
    value("ResultObj.Temp_Result[", i, "]");
    if (target.letter == kIndirectLetter) {
      out(IndirectStore("\t\t", "Ladder_Var15", i, value.Text()));
    } else if (2 * target.number + i < target.Device().areaSize) {
      out("\t\t*(DataReg+", 2 * target.number + i, ")=", value.Text(), ";\n");
    }
  }
}

}  // namespace

void Generator::Shift(const LadderCell& cell, int column, int line) {
  const bool doubleWord = cell.Info().kind == ValueKind::DoubleWord;
  const unsigned bytes = doubleWord ? 4 : 2;
  auto writeHooks = [&] {
    const unsigned count =
        boxTarget_.letter == kDataRegisterLetter || boxTarget_.letter == kIndirectLetter ? bytes
                                                                                         : 2;
    out_(WriteHooks(boxTarget_, 2 * boxTarget_.number, count));
  };
  if (cell.part != 1) {
    writeHooks();
    EndBox(cell.code, false);
    return;
  }
  const Operand count = ParseOperand(cell.operand);
  boxTarget_ = ParseOperand(block_.Cell(column + 2, line).operand);
  const Motion motion = MotionOf(cell.code);
  const int width = doubleWord ? 32 : 16;

  BoxScan(line);
  if (conditionCount_ > 0) {
    const bool dataCount = count.letter == kDataRegisterLetter || count.letter == kIndirectLetter;
    out_("if( ", terms_.Joined(line, kFirstColumn, kLastBoxCondition), ")\n", "\t{\n\n",
         ReadHooks(count, 2 * count.number, dataCount ? bytes : 2));
  } else if (boxMemo_ != Empty) {
    CarryForm();
    conditionCount_ = 1;
  }

  if (count.letter == kConstantLetter) {
    out_("\t\tLadder_Var0=", count.number, ";\n");
  } else {
    if (count.letter == kIndirectLetter) LoadPointer(out_, "Ladder_Var14", count.number, false);
    LoadCount(out_, {count, "Ladder_Var14"});
  }
  if (boxTarget_.letter == kIndirectLetter) {
    LoadPointer(out_, "Ladder_Var15", boxTarget_.number, false);
  }
  LoadData(out_, {boxTarget_, "Ladder_Var15"}, doubleWord);

  const bool rotates = motion != Motion::ShiftLeft && motion != Motion::ShiftRight;
  if (rotates) {
    RotateStatements(out_, motion, width);
  } else {
    ShiftStatements(out_, motion == Motion::ShiftLeft, width);
  }
  StoreData(out_, boxTarget_, "Ladder_Var15", doubleWord);
  if (rotates) out_("\t\t}\n\n\n");
  writeHooks();
  EndBox(cell.code, conditionCount_ > 0);
}

void Generator::Logarithm(const LadderCell& cell, int column, int line) {
  if (cell.part != 1) {
    out_(WriteHooks(boxTarget_, 2 * boxTarget_.number, 4));
    EndBox(cell.code, false);
    return;
  }
  const Operand source = ParseOperand(cell.operand);
  boxTarget_ = ParseOperand(block_.Cell(column + 2, line).operand);

  BoxScan(line);
  if (conditionCount_ > 0) {
    out_("if( ", terms_.Joined(line, kFirstColumn, kLastBoxCondition), ")\n", "\t{\n\n",
         ReadHooks(source, 2 * source.number, 4));
  } else if (boxMemo_ != Empty) {
    CarryForm();
    conditionCount_ = 1;
  }
  LoadLogSource(out_, source);
  if (boxTarget_.letter == kIndirectLetter) {
    LoadPointer(out_, "Ladder_Var15", boxTarget_.number, true);
  }
  ComputeLogarithm(out_, cell.code, source.letter == kConstantLetter);
  StoreLogResult(out_, boxTarget_);
  out_(WriteHooks(boxTarget_, 2 * boxTarget_.number, 4));
  EndBox(cell.code, conditionCount_ > 0);
}

}  // namespace orvek::ladder
