// The pieces of generated C that every instruction family builds from: how an operand becomes a
// reference to the memory areas of the ladder runtime, and the text that gathers them.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "ladder/block/block_store.h"

namespace orvek::ladder {

/// The text of "Ladder.c", appended piece by piece: texts as they stand, numbers in decimal.
class CodeText {
 public:
  template <typename... Pieces>
  CodeText& operator()(const Pieces&... pieces) {
    (Put(pieces), ...);
    return *this;
  }

  const std::string& Text() const { return text_; }
  std::string Take() { return std::move(text_); }

 private:
  void Put(std::string_view piece) { text_ += piece; }
  void Put(const std::string& piece) { text_ += piece; }
  void Put(const char* piece) { text_ += piece; }
  void Put(char letter) { text_ += letter; }
  template <std::integral Number>
  requires(!std::same_as<Number, char>) void Put(Number number) { text_ += std::to_string(number); }

  std::string text_;
};

/// The byte and the mask of a bit operand.
struct BitPlace {
  unsigned byte;
  unsigned bit;
  unsigned SetMask() const { return 1U << bit; }
  unsigned ClearMask() const { return 255U & ~SetMask(); }
};

inline BitPlace BitPlaceOf(const Operand& operand) {
  return {operand.number / 8, operand.number % 8};
}

/// "(*(InputCoil+1) & 16)" for X0012 normally open, "(!(*(Coil+1) & 2))" for B0009 closed.
std::string BitTest(const Operand& operand, bool open);

/// The number that stands for an operand in a call of the helper functions: the value of a
/// constant, otherwise the byte offset of the register in its area.
unsigned PairOffset(const Operand& operand);

/// The call of the compare helper that stands for a compare box in its line's conditions.
std::string CompareTerm(const LadderBlockStore& block, int column, int line);

/// "\t\tReadDataRegister(20);\n" for each of `count` bytes from `offset` on. Nothing for an
/// operand that has no area.
std::string ReadHooks(const Operand& operand, unsigned offset, unsigned count);
std::string WriteHooks(const Operand& operand, unsigned offset, unsigned count);

/// A byte of an area at an offset known when compiling: "*(DataReg+20)", or "0" outside the area.
std::string AreaByte(const OperandDevice& device, unsigned offset);
/// A byte of the data registers at a register number held at run time, read as 0 outside them:
/// the target of an indirect operand.
std::string IndirectByte(std::string_view registerNumber, unsigned offset);
/// Stores `value` into that byte unless it lies outside the data registers.
std::string IndirectStore(std::string_view indent, std::string_view registerNumber, unsigned offset,
                          std::string_view value);

}  // namespace orvek::ladder
