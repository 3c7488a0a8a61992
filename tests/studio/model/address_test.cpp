/*
 * Checks the arithmetic of register addresses: composing and splitting them, stepping a part
 * within its ranges, finding the register type that holds an address, and computing where a block
 * ends. A register type is a prefix followed by parts, and the radix of a part decides how its
 * digits carry, so the expected values come from counting in decimal, octal or hexadecimal. The
 * later tests cover number readers and the texts built from the same parts, including refusals of
 * parts that do not fit.
 */
#include "studio/model/address.h"

#include <gtest/gtest.h>

namespace orvek::model {
namespace {

// Builds a type with a single part, so a test names just the radix and range it is about. The
// defaults describe four-digit D registers with blocks of up to 16.
RegisterType OnePart(char radix, std::string first, std::string last, std::string prefix = "D",
                     int digits = 4, std::string maxBlock = "16") {
  RegisterType type;
  type.prefix = std::move(prefix);
  type.parts.push_back({.radix = radix, .digits = digits, .first = first, .last = last});
  type.maxBlockSizeText = std::move(maxBlock);
  return type;
}

TEST(Address, ComposesAndStepsAPart) {
  const RegisterType d = OnePart('D', "0000", "0999");
  EXPECT_EQ(ComposeTagAddress(d, {{"12"}}), "D0012");
  // A bit number is appended after an underscore with two digits.
  EXPECT_EQ(ComposeTagAddress(d, {{"7"}}, 5), "D0007_05");
  EXPECT_EQ(StepAddressPart(d, 0, "0999", true), "0000");
  EXPECT_EQ(StepAddressPart(d, 0, "0000", false), "0999");
  EXPECT_EQ(StepAddressPart(d, 0, "0041", true), "0042");

  // Radix Q counts in octal by twos, so 0002 is followed by 0004, and 0776 is the last value
  // before the wrap.
  const RegisterType q = OnePart('Q', "0000", "0776", "V");
  EXPECT_EQ(StepAddressPart(q, 0, "0002", true), "0004");
  EXPECT_EQ(StepAddressPart(q, 0, "0776", true), "0000");

  // The two ranges act as one ring: 0099 steps to 0200, 0299 to 0000, and 0000 back to 0299. D0150
  // lies in the gap and is not an address of the type.
  RegisterType two = OnePart('D', "0000,0200", "0099,0299");
  two.parts[0].secondFirst = "0200";
  two.parts[0].secondLast = "0299";
  two.parts[0].first = "0000";
  two.parts[0].last = "0099";
  EXPECT_EQ(StepAddressPart(two, 0, "0099", true), "0200");
  EXPECT_EQ(StepAddressPart(two, 0, "0299", true), "0000");
  EXPECT_EQ(StepAddressPart(two, 0, "0000", false), "0299");
  EXPECT_TRUE(IsAddressOfType(two, "D0250"));
  EXPECT_FALSE(IsAddressOfType(two, "D0150"));
  // An explicit pair of limits replaces the range of the part, so the step wraps from 500 to 490
  // rather than going on to 0501.
  EXPECT_EQ(StepAddressPart(d, 0, "0500", true, std::pair<std::int64_t, std::int64_t>{490, 500}),
            "0490");
}

TEST(Address, FindsTheTypeThatHoldsAnAddress) {
  RegisterType fixed;
  fixed.prefix = "T";
  // A part with radix X is fixed text. It has to match exactly, which is why T012SV finds no type.
  fixed.parts = {{.radix = 'D', .digits = 3, .first = "000", .last = "255"},
                 {.radix = 'X', .digits = 2, .first = "PV", .last = "PV"}};
  const std::vector<RegisterType> types = {OnePart('D', "0000", "0999"), fixed,
                                           OnePart('H', "0000", "00FF", "H")};
  EXPECT_EQ(FindRegisterTypeOfAddress(types, "T", "T012PV"), 1u);
  EXPECT_EQ(FindRegisterTypeOfAddress(types, "T", "T012SV"), std::nullopt);
  EXPECT_EQ(FindRegisterTypeOfAddress(types, "D", "D0998"), 0u);
  EXPECT_EQ(FindRegisterTypeOfAddress(types, "D", "D1998"), std::nullopt);
  // The lookup by address reports no match, but GetPrefix falls back to the last type and gives
  // nothing only for an empty list.
  EXPECT_EQ(GetPrefix(types, "Z0001", std::nullopt), "H") << "the last type when none fits";
  EXPECT_EQ(GetPrefix(types, "D0005", '2'), "D");
  EXPECT_EQ(GetPrefix({}, "D0005", '2'), std::nullopt);
  EXPECT_EQ(ComposeTagAddress(fixed, SplitTagAddress(fixed, "T012PV")), "T012PV");
}

TEST(Address, WalksABlock) {
  const RegisterType h = OnePart('H', "0000", "FFFF", "H");
  EXPECT_EQ(AddressAtOffset(h, "H00FE", 2), "H0100");
  // The third argument is the block size, so offsets run from 0 to size - 1. From FE, offset 2 is
  // inside a block of 3 and outside a block of 2.
  EXPECT_EQ(OffsetOfAddress(h, "H00FE", 3, "H0100"), 2);
  EXPECT_EQ(OffsetOfAddress(h, "H00FE", 2, "H0100"), std::nullopt);
  // The range texts carry neither the prefix nor leading zeros. The last one is FE + 3 - 1 = 100.
  EXPECT_EQ(BlockRange(h, "H00FE", 3), (std::pair<std::string, std::string>{"FE", "100"}));
  const RegisterType p = OnePart('P', "0000", "0777", "W");
  // Radix P also advances by two in octal: 10 plus three steps of two is 16.
  EXPECT_EQ(AddressAtOffset(p, "W0010", 3), "W0016");
}

TEST(BlockEnd, OneAndTwoCharacterSizes) {
  const RegisterType d = OnePart('D', "0000", "0999", "D", 4, "16");
  const auto end = [&](const RegisterType& type, std::string start, std::uint8_t size) {
    return ComputeBlockEndAddress(
        type, PlcBlock{.start = start, .size = size, .registerPrefix = type.prefix},
        SplitTagAddress(type, start));
  };
  // The end is the last register inside the block, start + size - 1, so 100 with 16 registers ends
  // at 115.
  EXPECT_EQ(end(d, "D0100", 16), "D0115");
  EXPECT_EQ(end(d, "D0098", 5), "D0102");
  EXPECT_EQ(end(d, "D0000", 2), "D0001");
  EXPECT_EQ(end(d, "D0007", 1), "D0007");
  EXPECT_EQ(end(OnePart('H', "0000", "FFFF", "H", 4, "64"), "H00FE", 4), "H0101");
  // Four registers of two octal addresses each cover 10 to 17, and the end is the last of those
  // addresses, not the start of the last register.
  EXPECT_EQ(end(OnePart('Q', "0000", "0776", "V", 4, "64"), "V0010", 4), "V0017");
  RegisterType coils = d;
  coils.flag = '1';
  // With flag 1 the size is left out of the calculation and the end equals the start.
  EXPECT_EQ(end(coils, "D0100", 16), "D0100");
}

TEST(BlockEnd, TheSizesThatOnceLeftTheEndWrongGiveTheLastRegister) {
  const auto end = [](const RegisterType& type, std::string start, std::uint8_t size) {
    return ComputeBlockEndAddress(
        type, PlcBlock{.start = start, .size = size, .registerPrefix = type.prefix},
        SplitTagAddress(type, start));
  };
  // A size written with four characters.
  EXPECT_EQ(end(OnePart('D', "0000", "9999", "D", 4, "0061"), "D0100", 16), "D0115");
  // Three characters, and an end number of five digits.
  EXPECT_EQ(end(OnePart('D', "00001", "65535", "4", 5, "061"), "400001", 61), "400061");
  // The prefix 4 stays apart from the number, so 09990 + 19 carries to 10009 within its five
  // digits.
  EXPECT_EQ(end(OnePart('D', "00001", "65535", "4", 5, "061"), "409990", 20), "410009");
  // Three parts whose second part is octal.
  RegisterType octal;
  octal.prefix = "X";
  octal.maxBlockSizeText = "16";
  octal.parts = {{.radix = 'D', .digits = 1, .first = "0", .last = "7"},
                 {.radix = 'O', .digits = 2, .first = "00", .last = "77"},
                 {.radix = 'X', .digits = 1, .first = "W", .last = "W"}};
  // The count runs in the octal middle part: 10 is 8, 8 + 7 is 15, and 15 is written 17. The parts
  // around it stay unchanged.
  EXPECT_EQ(end(octal, "X010W", 8), "X017W");
}

TEST(NumberReaders, OctalAndHexadecimalDigits) {
  EXPECT_EQ(OctalDigitsToValue(17), 15);
  EXPECT_EQ(OctalDigitsToValue(6), 6);
  // Digits are weighted without a check that they are octal: 1 * 8 + 9 = 17.
  EXPECT_EQ(OctalDigitsToValue(19), 17);
  EXPECT_EQ(HexStringToUnsigned("1F"), 31u);
  // A lower-case digit counts as 0, which leaves 16, so callers need upper-case text.
  EXPECT_EQ(HexStringToUnsigned("1f"), 16u);
  EXPECT_EQ(HexStringToUnsigned(""), 0u);
  EXPECT_EQ(LastBitNumber('4'), 31);
  EXPECT_EQ(ByteLengthsFor('8').lengths, (std::vector<int>{4}));
  EXPECT_EQ(ByteLengthsFor('8').initial, 8);
  EXPECT_EQ(ByteLengthsFor('2').initial, 2);
}

}  // namespace
}  // namespace orvek::model

namespace orvek::model {
namespace {

TEST(AddressTexts, WhatTheTagDialogsShow) {
  AddressPart part{.radix = 'D', .digits = 4, .first = "0000", .last = "0099"};
  EXPECT_EQ(RangeText(part), "[0000 - 0099]");
  part.secondFirst = "0200";
  part.secondLast = "0299";
  EXPECT_EQ(RangeText(part), "[0000 - 0099, 0200 - 0299]");
  // A range whose ends are equal is shown as a single number.
  part.last = "0000";
  EXPECT_EQ(RangeText(part), "[0000, 0200 - 0299]");
  EXPECT_EQ(BitRangeText('1'), "Bit - number [0 - 7]");
  EXPECT_EQ(BitRangeText('8'), "Bit - number [0 - 63]");
  EXPECT_EQ(*AccessText('0'), "Read - Only");
  EXPECT_EQ(AccessText('7').Why().text, "Strange ReadWrite type.");
  EXPECT_EQ(SizeText(true, 0), "Size : 1 bit");
  EXPECT_EQ(SizeText(false, 1), "Size : 1 byte");
  EXPECT_EQ(SizeText(false, 4), "Size : 4 bytes");
  EXPECT_EQ(ByteLengthTexts('4'),
            (std::vector<std::string>{"2-Bytes (1-Word)", "4-Bytes (2-Words)"}));

  // Captions exist where a tag is narrower than its register: a byte of a word or a word of a
  // double word. A tag as wide as its register has no half to choose.
  EXPECT_EQ(ByteSelectCaptions('2', 1)->second, "High-byte");
  EXPECT_EQ(ByteSelectCaptions('4', 2)->first, "Low-word");
  EXPECT_EQ(ByteSelectCaptions('2', 2), std::nullopt);

  RegisterType type = OnePart('Z', "0000", "0999");
  std::string typed = "12";
  EXPECT_EQ(CheckTypedPart(type, 0, typed).Why().text, "More cases required in part-1.");
  type.parts[0].radix = 'H';
  // CheckTypedPart edits the text in place: it drops the G, which is no hexadecimal digit, and the
  // caller sees 0F.
  typed = "0FG";
  (void)CheckTypedPart(type, 0, typed);
  EXPECT_EQ(typed, "0F");
  type.parts.push_back({.radix = 'X', .digits = 4, .first = "ABCD", .last = "ABCD"});
  EXPECT_EQ(CheckFixedParts(type).Why().text, "Part2-X-More than length 3.");
  type.parts.clear();
  EXPECT_EQ(CheckPartCount(type).Why().text, "More than 3 parts required.");
}

}  // namespace
}  // namespace orvek::model
