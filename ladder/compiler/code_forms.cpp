/*
 * Turns operands into fragments of generated C: bit tests, compare calls, hook calls and guarded
 * byte accesses. Text is gathered in a local CodeText and moved out, so nothing is kept between
 * calls. AreaByte settles its range check while compiling, whereas IndirectByte and IndirectStore
 * write theirs into the generated text, because the register number is known only at run time.
 */
#include "ladder/compiler/code_forms.h"

namespace orvek::ladder {
namespace {

const OperandDevice& DataRegisters() { return DeviceOf(kDataRegisterLetter); }

std::string Hooks(std::string_view action, const Operand& operand, unsigned offset,
                  unsigned count) {
  const OperandDevice& device = operand.Device();
  if (device.hook.empty()) return {};
  CodeText out;
  for (unsigned byte = offset; byte < offset + count; ++byte) {
    out("\t\t", action, device.hook, "(", byte, ");\n");
  }
  return out.Take();
}

}  // namespace

std::string BitTest(const Operand& operand, bool open) {
  const BitPlace place = BitPlaceOf(operand);
  CodeText out;
  out(open ? "(*(" : "(!(*(", operand.Device().area, "+", place.byte, ") & ", place.SetMask(),
      open ? ")" : "))");
  return out.Take();
}

// K5 gives 5, D5 gives 10 and C5 gives 20. The number means nothing without the letter, which
// callers write in front of it.
unsigned PairOffset(const Operand& operand) {
  if (operand.IsConstant()) return operand.number;
  return operand.number * (operand.letter == 'C' ? 4 : 2);
}

std::string CompareTerm(const LadderBlockStore& block, int column, int line) {
  const LadderCell& cell = block.Cell(column, line);
  const Operand first = ParseOperand(cell.operand);
  const Operand second = ParseOperand(block.Cell(column + 2, line).operand);
  CodeText out;
  out("( DataCompare('", first.letter, "',", PairOffset(first), ",'", second.letter, "',",
      PairOffset(second), ",", static_cast<int>(cell.Info().kind), ",", cell.Info().operation,
      ") )");
  return out.Take();
}

std::string ReadHooks(const Operand& operand, unsigned offset, unsigned count) {
  return Hooks("Read", operand, offset, count);
}

std::string WriteHooks(const Operand& operand, unsigned offset, unsigned count) {
  return Hooks("Write", operand, offset, count);
}

std::string AreaByte(const OperandDevice& device, unsigned offset) {
  // An offset equal to the size is already outside.
  if (offset >= device.areaSize) return "0";
  CodeText out;
  out("*(", device.area, "+", offset, ")");
  return out.Take();
}

// The second test is needed because a valid register can still have its later bytes outside: with
// 100 bytes, register 49 passes 49<50, but offset 2 gives 100<100 and reads 0. The number's text
// is pasted before "*2", so a compound expression must come in brackets.
std::string IndirectByte(std::string_view registerNumber, unsigned offset) {
  const OperandDevice& data = DataRegisters();
  CodeText out;
  out("((", registerNumber, "<", data.areaSize / 2, "&&", registerNumber, "*2+", offset, "<",
      data.areaSize, ")?*(", data.area, "+", registerNumber, "*2+", offset, "):0)");
  return out.Take();
}

std::string IndirectStore(std::string_view indent, std::string_view registerNumber, unsigned offset,
                          std::string_view value) {
  const OperandDevice& data = DataRegisters();
  CodeText out;
  out(indent, "if(", registerNumber, "<", data.areaSize / 2, "&&", registerNumber, "*2+", offset,
      "<", data.areaSize, ")\n", indent, "{\n", indent, "*(", data.area, "+", registerNumber, "*2+",
      offset, ")=", value, ";\n", indent, "}\n");
  return out.Take();
}

}  // namespace orvek::ladder
