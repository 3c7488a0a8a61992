// Addresses of a register type: split into parts, composed, stepped, checked and walked along a
// block. Pure functions of the register type; the dialogs keep what they show themselves.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/status.h"
#include "studio/model/plc_block.h"
#include "studio/model/plc_definition.h"

namespace orvek::model {

/// An address taken apart: the texts of its parts after the prefix.
struct AddressParts {
  std::array<std::string, 3> parts;
  bool operator==(const AddressParts&) const = default;
};

/// Takes the digit count of each part after the prefix.
AddressParts SplitTagAddress(const RegisterType& type, std::string_view address);

/// The prefix and the parts, each variable part written anew in its radix. For a bit of a
/// register the bit follows after "_" in two digits.
std::string ComposeTagAddress(const RegisterType& type, const AddressParts& parts,
                              std::optional<int> bit = std::nullopt);

/// The prefix and the last values of the parts: the end of the type's range.
std::string LastAddress(const RegisterType& type);
std::string FirstAddress(const RegisterType& type);

/// The number that a part's text spells in its radix; 0 for a fixed or unknown radix.
std::int64_t ReadPart(char radix, std::string_view text);
/// A value written in the radix, zero-filled to the digit count; empty for an unknown radix.
std::string WritePart(char radix, int digits, std::int64_t value);

/// The address lies in the type's range, or its second range, and ends in its fixed text.
bool IsAddressOfType(const RegisterType& type, std::string_view address);
/// The same test on the prefix's first letter only, as the prefix search makes it.
bool IsAddressOfTypeByLetter(const RegisterType& type, std::string_view address);

/// The position of the register type that holds the address with that prefix; none for none.
std::optional<std::size_t> FindRegisterTypeOfAddress(const std::vector<RegisterType>& types,
                                                     std::string_view prefix,
                                                     std::string_view address);

/// The register prefix of the type that holds the address, or of the last type when none does;
/// for a tag only the types that fit its kind. None when the model has no such type.
std::optional<std::string> GetPrefix(std::span<const RegisterType> types, std::string_view address,
                                     std::optional<char> tagKind);

/// The next or previous value of a part, wrapping at the ends of its range or ranges, or of
/// `limits` where given (a block's range).
std::string StepAddressPart(
    const RegisterType& type, std::size_t part, std::string_view text, bool up,
    std::optional<std::pair<std::int64_t, std::int64_t>> limits = std::nullopt);

/// The address `offset` registers after `start` along the type's varying part.
std::string AddressAtOffset(const RegisterType& type, std::string_view start, int offset);

/// How many registers after `start` the address lies, within `count` registers; none when it is
/// not among them.
std::optional<int> OffsetOfAddress(const RegisterType& type, std::string_view start, int count,
                                   std::string_view address);

/// The first and last value of the varying part along `count` registers from `start`.
std::pair<std::string, std::string> BlockRange(const RegisterType& type, std::string_view start,
                                               int count);

/// The address of a block's last register.
std::string ComputeBlockEndAddress(const RegisterType& type, const PlcBlock& block,
                                   const AddressParts& editedParts);

/// Each decimal digit of n, from the last, as an octal digit; n below 7 as it is.
std::int64_t OctalDigitsToValue(std::int64_t n);
/// Each character as a hexadecimal digit; lower-case letters and others count 0.
std::uint64_t HexStringToUnsigned(std::string_view text);

/// The bit numbers that a register of this width has: 7, 15, 31 or 63.
int LastBitNumber(char width);

/// The byte lengths that a register of this width offers, in the order of the dialog's list, and
/// the one that a new tag starts with.
struct ByteLengthChoices {
  std::vector<int> lengths;
  int initial = 2;
};
ByteLengthChoices ByteLengthsFor(char width);

/// The texts with which the tag dialogs show a register type.
/// "[first - last]", "[first - last, first - last]" with a second range, "[value, first - last]"
/// when the first of two ranges is one value.
std::string RangeText(const AddressPart& part);
/// "Bit - number [0 - 15]" and the like.
std::string BitRangeText(char width);
/// "Read - Only", "Write - Only" or "Read - Write"; "Strange ReadWrite type." for another access.
Result<std::string> AccessText(char access);
/// "Size : 1 bit" for a coil, "Size : 2 bytes" and the like for a register.
std::string SizeText(bool coil, int byteLength);
/// The entries of the byte-length list, such as "2-Bytes (1-Word)".
std::vector<std::string> ByteLengthTexts(char width);

/// The captions of the two halves that a tag of that length may select in a register of that
/// width: bytes, words or double words; none where there is no choice.
std::optional<std::pair<std::string_view, std::string_view>> ByteSelectCaptions(char width,
                                                                                int byteLength);

/// Refuses a fixed last part that is longer than an address can end in: "Part2-X-More than length
/// 3." or "Part3-X-More than length 2."; such a register type holds no address.
Status CheckFixedParts(const RegisterType& type);
/// Refuses more parts than an address can have: "More than 3 parts required."
Status CheckPartCount(const RegisterType& type);

/// Checks a typed part by its radix, dropping the characters that the radix has not. A value
/// outside its range gives a refusal without text: the field shows its error mark. A radix that
/// the check does not know gives "More cases required in part-N.", and the text stays as typed.
Status CheckTypedPart(const RegisterType& type, std::size_t part, std::string& text);

}  // namespace orvek::model
