/*
 * Checks the text that a register's raw bits turn into. A table runs `FormatRegister` over data
 * types, widths, decimals, blanking and arithmetic; a second test puts characters in the ladder
 * memory and reads them back through `AsciiText` in both byte orders. Values that do not fit must
 * fill the field with signs, not lose digits.
 */
#include "firmware/common/register_format.h"

#include <gtest/gtest.h>

#include <bit>

#include "firmware/common/ladder.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

using formats::DataType;
using formats::Operation;

constexpr formats::Arithmetic kNone{};

struct Case {
  DataType type;
  // A width in one character that goes on past 9 with letters: A is 10 places, B is 11. A minus
  // sign takes one of the places, the decimal point does not. Binary shows one place more than its
  // digit says, so 7 gives eight.
  char digits;
  char decimals;
  bool blank;
  unsigned bytes;
  std::uint32_t raw;
  std::string_view shown;
  formats::Arithmetic arithmetic = kNone;
};

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(RegisterFormat, ShowsEveryTypeFormatAndArithmetic) {
  // The steps run in order, each on the last result: 42 * 10 + 5 = 425. Signed values keep their
  // sign through it: 0xFFFF is -1, and -1 * 10 + 5 = -5.
  const formats::Arithmetic kTimesTenPlusFive{{{Operation::Multiply, 10}, {Operation::Add, 5}}};
  // Division by zero must leave the value as it was: 42 stays 42.
  const formats::Arithmetic kByZero{{{Operation::Divide, 0}, {Operation::None, 0}}};
  const Case kCases[] = {
      {DataType::Unsigned, '5', '0', false, 2, 42, "00042"},
      {DataType::Unsigned, '5', '0', true, 2, 42, "   42"},
      {DataType::Unsigned, '5', '0', true, 2, 65535, "65535"},
      {DataType::Unsigned, '4', '0', true, 2, 65535, "####"},
      {DataType::Unsigned, '5', '2', false, 2, 1234, "012.34"},
      {DataType::Unsigned, '5', '2', true, 2, 5, "  0.05"},
      {DataType::Unsigned, 'A', '0', true, 4, 0xFFFFFFFF, "4294967295"},
      {DataType::Unsigned, '5', '0', true, 2, 0x12345, " 9029"},  // only the tag's two bytes
      {DataType::Signed, '5', '0', true, 2, 0xFFFB, "   -5"},
      {DataType::Signed, '5', '0', false, 2, 0xFFFB, "-0005"},
      {DataType::Signed, '6', '0', true, 2, 0x8000, "-32768"},
      {DataType::Signed, '5', '0', true, 2, 0x8000, "#####"},
      {DataType::Signed, '5', '1', true, 2, 0xFF85, " -12.3"},
      {DataType::Signed, 'B', '0', true, 4, 0x80000000, "-2147483648"},
      {DataType::Hexadecimal, '4', '0', false, 2, 0x00AB, "00AB"},
      {DataType::Hexadecimal, '4', '0', true, 2, 0x00AB, "  AB"},
      {DataType::Hexadecimal, '8', '0', false, 4, 0xDEADBEEF, "DEADBEEF"},
      {DataType::Hexadecimal, '3', '0', false, 2, 0xABCD, "###"},
      {DataType::Bcd, '4', '0', false, 2, 0x1234, "1234"},
      {DataType::Bcd, '4', '0', true, 2, 0x0012, "  12"},
      {DataType::Bcd, '4', '0', false, 2, 0x12A4, "$$$$"},
      {DataType::Binary, '7', '0', false, 2, 0x05, "00000101"},
      {DataType::Binary, '3', '0', true, 2, 0x05, " 101"},
      {DataType::Binary, '3', '0', true, 2, 0x1F, "####"},
      {DataType::Float, '6', '2', true, 4, Bits(-12.5f), " -12.50"},
      {DataType::Float, '6', '2', false, 4, Bits(3.14159f), "0003.14"},
      {DataType::Float, '5', '0', true, 4, Bits(1234567.0f), "#####"},
      {DataType::Float, '5', '1', true, 4, 0x7FC00000, "####.#"},  // not a number
      {DataType::Unsigned, '5', '0', true, 2, 42, "  425", kTimesTenPlusFive},
      {DataType::Signed, '5', '0', true, 2, 0xFFFF, "   -5", kTimesTenPlusFive},
      {DataType::Float, '5', '1', true, 4, Bits(1.5f), "  20.0", kTimesTenPlusFive},
      {DataType::Unsigned, '5', '0', true, 2, 42, "   42", kByZero},
  };
  for (const Case& c : kCases) {
    // The format only points to the arithmetic, so the case must outlive it, as it does here.
    const RegisterFormat format{.type = c.type,
                                .format = {c.digits, c.decimals},
                                .leadingZerosBlank = c.blank,
                                .arithmetic = &c.arithmetic,
                                .tagBytes = c.bytes};
    EXPECT_EQ(FormatRegister(format, c.raw).View(), c.shown)
        << static_cast<char>(c.type) << " " << c.digits << c.decimals << " " << std::hex << c.raw;
  }
}

TEST(RegisterFormat, AsciiTextLiesTwoCharactersARegisterInEitherOrder) {
  test::ResetBoard();
  LadderMemory() = {};
  const char text[] = {'H', 'E', 'L', 'P', '!', 0};
  // D10 starts at byte 20, as each register takes two bytes: HE lies in D10, LP in D11, and the
  // exclamation mark with a zero in D12.
  for (unsigned i = 0; i < sizeof(text); ++i) LadderMemory().Data_Reg_Arry[20 + i] = text[i];
  const formats::TagReference first{.letter = formats::OperandLetter::DataWord, .number = 10};
  EXPECT_EQ(AsciiText(first, {.byteOrder = formats::ByteOrder::LowFirst, .length = 6}).View(),
            "HELP! ");
  // Each pair is swapped, and the odd length cuts the last pair after its high byte. That byte is
  // the zero, shown as a space, so the exclamation mark is left out.
  EXPECT_EQ(AsciiText(first, {.byteOrder = formats::ByteOrder::HighFirst, .length = 5}).View(),
            "EHPL ");
  // One star for each of the four digits; the decimals add no point.
  EXPECT_EQ(HiddenText({.format = {'4', '2'}}).View(), "****");
}

}  // namespace
}  // namespace orvek::firmware
