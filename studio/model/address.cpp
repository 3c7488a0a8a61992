#include "studio/model/address.h"

#include <algorithm>

#include "platform/os/numeric_text.h"
#include "platform/os/text.h"

namespace orvek::model {

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEF";

int BaseOf(char radix) {
  switch (radix) {
    case 'D':
    case 'F':
      return 10;
    case 'H':
      return 16;
    case 'O':
    case 'P':
    case 'Q':
      return 8;
    default:
      return 0;
  }
}

/// Steps of the up and down buttons.
int ButtonStep(char radix) { return radix == 'F' || radix == 'Q' ? 2 : 1; }
/// Steps along a block.
int WalkStep(char radix) { return radix == 'P' || radix == 'Q' ? 2 : 1; }

std::string Unfilled(char radix, std::int64_t value) { return WritePart(radix, 1, value); }

/// The parts of the first or the last address of a range.
std::string RangeEnd(const RegisterType& type, bool last, bool secondRange) {
  std::string address = type.prefix;
  for (std::size_t i = 0; i < type.parts.size(); ++i) {
    const AddressPart& part = type.parts[i];
    if (i == 0 && secondRange) {
      address += last ? part.secondLast : part.secondFirst;
    } else if (part.IsFixed()) {
      address += part.first;
    } else {
      address += last ? part.last : part.first;
    }
  }
  return address;
}

/// A fixed last part must end the address.
bool FixedTextMatches(const RegisterType& type, std::string_view address) {
  if (type.parts.size() < 2) return true;
  const std::size_t index = type.parts.size() - 1;
  const AddressPart& part = type.parts[index];
  if (!part.IsFixed()) return true;
  const int most = index == 1 ? 3 : 2;
  if (part.digits < 0 || part.digits > most) return false;
  const auto count = static_cast<std::size_t>(part.digits);
  if (address.size() < count) return false;
  return address.substr(address.size() - count) == std::string_view(part.first).substr(0, count);
}

bool InRange(const RegisterType& type, std::string_view address) {
  if (address >= RangeEnd(type, false, false) && address <= RangeEnd(type, true, false)) {
    return true;
  }
  return !type.parts.empty() && type.parts[0].HasSecondRange() &&
         address >= RangeEnd(type, false, true) && address <= RangeEnd(type, true, true);
}

}  // namespace

AddressParts SplitTagAddress(const RegisterType& type, std::string_view address) {
  AddressParts split;
  std::size_t at = std::min(type.prefix.size(), address.size());
  for (std::size_t i = 0; i < type.parts.size() && i < split.parts.size(); ++i) {
    const auto digits = static_cast<std::size_t>(std::max(0, type.parts[i].digits));
    split.parts[i] = std::string(address.substr(at, digits));
    at = std::min(address.size(), at + digits);
  }
  return split;
}

std::int64_t ReadPart(char radix, std::string_view text) {
  const int base = BaseOf(radix);
  if (base == 0) return 0;
  std::int64_t value = 0;
  for (const char c : text) {
    const std::size_t digit = kDigits.find(static_cast<char>(c >= 'a' && c <= 'f' ? c - 32 : c));
    if (digit == std::string_view::npos || digit >= static_cast<std::size_t>(base)) break;
    if (value > (std::int64_t{1} << 40)) break;
    value = value * base + static_cast<std::int64_t>(digit);
  }
  return value;
}

std::string WritePart(char radix, int digits, std::int64_t value) {
  const int base = BaseOf(radix);
  if (base == 0 || digits < 1 || digits > 9) return {};
  std::string text;
  for (std::int64_t rest = std::max<std::int64_t>(0, value); rest != 0; rest /= base) {
    text.insert(text.begin(), kDigits[static_cast<std::size_t>(rest % base)]);
  }
  if (text.size() < static_cast<std::size_t>(digits)) {
    text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  }
  return text;
}

std::string ComposeTagAddress(const RegisterType& type, const AddressParts& parts,
                              std::optional<int> bit) {
  std::string address = type.prefix;
  for (std::size_t i = 0; i < type.parts.size() && i < parts.parts.size(); ++i) {
    const AddressPart& part = type.parts[i];
    if (part.IsFixed()) {
      address += part.first;
    } else if (BaseOf(part.radix) == 0) {
      address += parts.parts[i];
    } else {
      address += WritePart(part.radix, part.digits, ReadPart(part.radix, parts.parts[i]));
    }
  }
  if (bit) address += os::Format("_%02d", *bit);
  return address;
}

std::string FirstAddress(const RegisterType& type) { return RangeEnd(type, false, false); }

std::string LastAddress(const RegisterType& type) {
  const bool lastPartFixed = type.parts.size() == 3 && type.parts[2].IsFixed();
  return RangeEnd(type, true,
                  lastPartFixed && !type.parts.empty() && type.parts[0].HasSecondRange());
}

bool IsAddressOfType(const RegisterType& type, std::string_view address) {
  return address.starts_with(type.prefix) && FixedTextMatches(type, address) &&
         InRange(type, address);
}

bool IsAddressOfTypeByLetter(const RegisterType& type, std::string_view address) {
  if (address.empty() || type.prefix.empty() || type.prefix.front() != address.front()) {
    return false;
  }
  return FixedTextMatches(type, address) && InRange(type, address);
}

std::optional<std::size_t> FindRegisterTypeOfAddress(const std::vector<RegisterType>& types,
                                                     std::string_view prefix,
                                                     std::string_view address) {
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i].prefix == prefix && FixedTextMatches(types[i], address) &&
        InRange(types[i], address)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string> GetPrefix(std::span<const RegisterType> types, std::string_view address,
                                     std::optional<char> tagKind) {
  const RegisterType* examined = nullptr;
  for (const RegisterType& type : types) {
    if (tagKind && *tagKind != '1' && !(*tagKind == '2' && type.flag == '2')) continue;
    examined = &type;
    if (IsAddressOfTypeByLetter(type, address)) return type.prefix;
  }
  if (examined == nullptr) return std::nullopt;
  return examined->prefix;
}

std::string StepAddressPart(const RegisterType& type, std::size_t index, std::string_view text,
                            bool up, std::optional<std::pair<std::int64_t, std::int64_t>> limits) {
  if (index >= type.parts.size()) return std::string(text);
  const AddressPart& part = type.parts[index];
  if (part.IsFixed() || BaseOf(part.radix) == 0) return std::string(text);
  const std::int64_t value = ReadPart(part.radix, text);
  const std::int64_t first = limits ? limits->first : ReadPart(part.radix, part.first);
  const std::int64_t last = limits ? limits->second : ReadPart(part.radix, part.last);
  std::int64_t next = value;
  if (index == 0 && part.HasSecondRange() && !limits) {
    const std::int64_t secondFirst = ReadPart(part.radix, part.secondFirst);
    const std::int64_t secondLast = ReadPart(part.radix, part.secondLast);
    if (up) {
      next = value == last ? secondFirst : value == secondLast ? first : value + 1;
    } else {
      next = value == first ? secondLast : value == secondFirst ? last : value - 1;
    }
  } else {
    const int step = ButtonStep(part.radix);
    if (up) {
      next = value >= last ? first : value + step;
    } else {
      next = value <= first ? last : value - step;
    }
  }
  return WritePart(part.radix, part.digits, next);
}

std::string AddressAtOffset(const RegisterType& type, std::string_view start, int offset) {
  if (type.parts.empty()) return std::string(start);
  const std::size_t varying = type.VaryingPart();
  const AddressPart& part = type.parts[varying];
  AddressParts parts = SplitTagAddress(type, start);
  const std::int64_t value = ReadPart(part.radix, parts.parts[varying]);
  parts.parts[varying] =
      WritePart(part.radix, part.digits, value + std::int64_t{offset} * WalkStep(part.radix));
  return ComposeTagAddress(type, parts);
}

std::optional<int> OffsetOfAddress(const RegisterType& type, std::string_view start, int count,
                                   std::string_view address) {
  if (type.parts.empty()) return address == start ? std::optional<int>(0) : std::nullopt;
  // A start of another fixed part is a block of another register.
  if (!FixedTextMatches(type, start)) return std::nullopt;
  const std::size_t varying = type.VaryingPart();
  const AddressPart& part = type.parts[varying];
  const std::int64_t step = WalkStep(part.radix);
  const std::int64_t distance =
      ReadPart(part.radix, SplitTagAddress(type, address).parts[varying]) -
      ReadPart(part.radix, SplitTagAddress(type, start).parts[varying]);
  if (distance < 0 || distance % step != 0 || distance / step >= count) return std::nullopt;
  const int offset = static_cast<int>(distance / step);
  // The other parts, and the shape of the text, must be those of the start.
  if (AddressAtOffset(type, start, offset) != address) return std::nullopt;
  return offset;
}

std::pair<std::string, std::string> BlockRange(const RegisterType& type, std::string_view start,
                                               int count) {
  if (type.parts.empty()) return {};
  const std::size_t varying = type.VaryingPart();
  const AddressPart& part = type.parts[varying];
  const std::int64_t first = ReadPart(part.radix, SplitTagAddress(type, start).parts[varying]);
  const std::int64_t last = first + std::int64_t{std::max(count, 1) - 1} * WalkStep(part.radix);
  return {Unfilled(part.radix, first), Unfilled(part.radix, last)};
}

std::int64_t OctalDigitsToValue(std::int64_t n) {
  if (n < 7) return n;
  std::int64_t value = 0;
  std::int64_t weight = 1;
  for (std::int64_t rest = n; rest != 0; rest /= 10) {
    value += (rest % 10) * weight;
    weight *= 8;
  }
  return value;
}

std::uint64_t HexStringToUnsigned(std::string_view text) {
  std::uint64_t value = 0;
  for (const char c : text.substr(0, 16)) {
    std::uint64_t digit = 0;
    if (c >= '0' && c <= '9') digit = static_cast<std::uint64_t>(c - '0');
    if (c >= 'A' && c <= 'F') digit = static_cast<std::uint64_t>(c - 'A' + 10);
    value = value * 16 + digit;
  }
  return value;
}

namespace {

bool OneOf(std::string_view text, std::initializer_list<std::string_view> options) {
  return std::find(options.begin(), options.end(), text) != options.end();
}

/// Writes `number` over `address` so that it ends `fromEnd` characters before its end.
bool Overwrite(std::string& address, const std::string& number, std::size_t fromEnd) {
  if (number.size() + fromEnd > address.size()) return false;
  address.replace(address.size() - fromEnd - number.size(), number.size(), number);
  return true;
}

/// Where the end number goes when the maximum block size has one or two characters; each rule
/// that applies writes over what the ones before it wrote. False when it does not fit.
bool PlaceShortEndNumber(std::string& end, const std::string& number, const std::string& p2,
                         const std::string& p3) {
  const std::size_t k = number.size();
  const bool wild2 = OneOf(p2, {"**", "A*", "P*"});
  const bool wild3 = OneOf(p3, {"**", "A*", "P*"});
  std::vector<std::size_t> positions;
  if (k == 1) {
    if (p3.empty() && !p2.empty() && !OneOf(p2, {"A", "P", "V"})) positions.push_back(0);
    if (OneOf(p2, {"A", "P", "V"})) positions.push_back(1);
    if (p2.empty()) positions.push_back(0);
    if (!p3.empty()) positions.push_back(2);
  } else if (k == 2) {
    if (p2.empty()) positions.push_back(0);
    if (p3.empty() && !p2.empty() && !OneOf(p2, {"A", "P", "V"}) && !wild2) positions.push_back(0);
    if (!p3.empty() && !p2.empty() && !OneOf(p3, {"A", "P", "V"}) && !wild3) {
      positions.push_back(0);
    }
    if (OneOf(p2, {"A", "V", "P"})) positions.push_back(1);
    if (!p3.empty() && !wild3) positions.push_back(0);
    if (wild3) positions.push_back(2);
  } else if (k == 3) {
    if (p2.empty()) positions.push_back(0);
    if (!p3.empty() && !wild3 && !p2.empty() && !OneOf(p2, {"A", "P"}) && !wild2) {
      positions.push_back(0);
    }
    if (!p3.empty() && !wild3) positions.push_back(0);
    if (OneOf(p2, {"A", "P"})) positions.push_back(1);
    if (wild3) positions.push_back(2);
  } else if (k >= 4 && k <= 6) {
    positions.push_back(0);
  }
  for (const std::size_t fromEnd : positions) {
    if (!Overwrite(end, number, fromEnd)) return false;
  }
  return true;
}

}  // namespace

std::string ComputeBlockEndAddress(const RegisterType& type, const PlcBlock& block,
                                   const AddressParts& editedParts) {
  const std::string& start = block.start;
  const int size = block.size;
  if (size <= 1 || type.flag != '2' || type.parts.empty()) return start;
  const std::string lastRegister = AddressAtOffset(type, start, size - 1);

  const std::size_t prefixLength = std::min(block.registerPrefix.size(), start.size());
  std::optional<std::int64_t> endNumber;
  char radix = 0;
  if (type.parts.size() <= 2) {
    radix = type.parts[0].radix;
    const std::int64_t v = os::LeadingInteger(std::string_view(start).substr(prefixLength));
    switch (radix) {
      case 'D':
      case 'F':
        endNumber = v + size - 1;
        break;
      case 'O':
        endNumber = OctalDigitsToValue(v) + size - 1;
        break;
      case 'Q':
        endNumber = OctalDigitsToValue(v) + 2 * size - 1;
        break;
      case 'H':
        endNumber = static_cast<std::int64_t>(
                        HexStringToUnsigned(std::string_view(start).substr(prefixLength))) +
                    size - 1;
        break;
      default:
        break;
    }
  } else {
    radix = type.parts[1].radix;
    const std::size_t from = std::min(start.size(), prefixLength + editedParts.parts[0].size());
    const std::int64_t v = os::LeadingInteger(std::string_view(start).substr(from));
    switch (radix) {
      case 'D':
      case 'F':
        endNumber = v + size - 1;
        break;
      case 'H':
        endNumber =
            static_cast<std::int64_t>(HexStringToUnsigned(std::string_view(start).substr(from))) +
            size - 1;
        break;
      case 'O':
        // Counting the start register too leaves the end inside the block.
        return lastRegister;
      default:
        break;
    }
  }
  if (!endNumber || *endNumber < 0) return start;

  const int base = BaseOf(radix);
  std::string number;
  for (std::int64_t rest = *endNumber; rest != 0; rest /= base) {
    number.insert(number.begin(), kDigits[static_cast<std::size_t>(rest % base)]);
  }
  if (number.empty()) number = "0";
  if (number.size() > 9) return lastRegister;

  const std::size_t m = type.maxBlockSizeText.size();
  std::string end = start;
  if (m == 3) {
    if (number.size() > 4 || !Overwrite(end, number, 0)) return lastRegister;
    return end;
  }
  if (m == 1 || m == 2) {
    const std::string p2 = type.parts.size() > 1 ? editedParts.parts[1] : std::string();
    const std::string p3 = type.parts.size() > 2 ? editedParts.parts[2] : std::string();
    if (!PlaceShortEndNumber(end, number, p2, p3)) return lastRegister;
    return end;
  }
  // A size written with more characters would leave the end at the start.
  return m > 3 ? lastRegister : start;
}

std::string RangeText(const AddressPart& part) {
  if (!part.HasSecondRange()) return os::Format("[%s - %s]", part.first.c_str(), part.last.c_str());
  if (part.first == part.last) {
    return os::Format("[%s, %s - %s]", part.first.c_str(), part.secondFirst.c_str(),
                      part.secondLast.c_str());
  }
  return os::Format("[%s - %s, %s - %s]", part.first.c_str(), part.last.c_str(),
                    part.secondFirst.c_str(), part.secondLast.c_str());
}

std::string BitRangeText(char width) {
  switch (LastBitNumber(width)) {
    case 7:
      return "Bit - number [0 - 7]";
    case 31:
      return "Bit - number [0 - 31]";
    case 63:
      return "Bit - number [0 - 63]";
    default:
      return "Bit - number [0 - 15]";
  }
}

Result<std::string> AccessText(char access) {
  switch (access) {
    case '0':
      return std::string("Read - Only");
    case '1':
      return std::string("Write - Only");
    case '2':
      return std::string("Read - Write");
    default:
      return Failure("Strange ReadWrite type.");
  }
}

std::string SizeText(bool coil, int byteLength) {
  if (coil) return "Size : 1 bit";
  switch (byteLength) {
    case 1:
      return "Size : 1 byte";
    case 2:
      return "Size : 2 bytes";
    case 4:
      return "Size : 4 bytes";
    default:
      return os::Format("Size : %d bytes", byteLength);
  }
}

std::vector<std::string> ByteLengthTexts(char width) {
  constexpr const char* kOneByte = "1-Byte";
  constexpr const char* kWord = "2-Bytes (1-Word)";
  constexpr const char* kDoubleWord = "4-Bytes (2-Words)";
  switch (width) {
    case '1':
    case '2':
      return {kOneByte, kWord, kDoubleWord};
    case '4':
      return {kWord, kDoubleWord};
    case '8':
      return {kDoubleWord};
    default:
      return {};
  }
}

std::optional<std::pair<std::string_view, std::string_view>> ByteSelectCaptions(char width,
                                                                                int byteLength) {
  if (byteLength == 1)
    return std::pair{std::string_view("Low-byte"), std::string_view("High-byte")};
  if (byteLength == 2 && width == '4') {
    return std::pair{std::string_view("Low-word"), std::string_view("High-word")};
  }
  if (byteLength == 4 && width == '8') {
    return std::pair{std::string_view("Low-doubleword"), std::string_view("High-doubleword")};
  }
  return std::nullopt;
}

Status CheckFixedParts(const RegisterType& type) {
  if (type.parts.size() == 2 && type.parts[1].IsFixed() && type.parts[1].digits > 3) {
    return Failure("Part2-X-More than length 3.");
  }
  if (type.parts.size() == 3 && type.parts[2].IsFixed() && type.parts[2].digits > 2) {
    return Failure("Part3-X-More than length 2.");
  }
  return {};
}

Status CheckPartCount(const RegisterType& type) {
  if (type.parts.empty() || type.parts.size() > 3) return Failure("More than 3 parts required.");
  return {};
}

Status CheckTypedPart(const RegisterType& type, std::size_t index, std::string& text) {
  if (index >= type.parts.size()) return {};
  const AddressPart& part = type.parts[index];
  os::NumberKind kind = os::NumberKind::Unchecked;
  switch (part.radix) {
    case 'D':
      kind = os::NumberKind::Decimal;
      break;
    case 'F':
      kind = os::NumberKind::EvenDecimal;
      break;
    case 'H':
      kind = os::NumberKind::Hexadecimal;
      break;
    case 'O':
    case 'P':
      kind = os::NumberKind::Octal;
      break;
    case 'Q':
      kind = os::NumberKind::EvenOctal;
      break;
    case 'X':
    case 0:
      return {};
    default: {
      constexpr const char* kUnknownRadix[] = {"More cases required in part-1.",
                                               "More cases required in part-2.",
                                               "More cases required in part-3."};
      return Failure(kUnknownRadix[std::min<std::size_t>(index, 2)]);
    }
  }
  os::NumericLimits limits{.low = part.first, .high = part.last};
  if (index == 0 && (part.radix == 'D' || part.radix == 'F')) {
    limits.alternativeLow = part.secondFirst;
    limits.alternativeHigh = part.secondLast;
  }
  if (!os::ValidateNumericField(text, kind, limits)) return Cancelled();
  return {};
}

int LastBitNumber(char width) {
  switch (width) {
    case '1':
      return 7;
    case '4':
      return 31;
    case '8':
      return 63;
    default:
      return 15;
  }
}

ByteLengthChoices ByteLengthsFor(char width) {
  switch (width) {
    case '1':
      return {{1, 2, 4}, 1};
    case '2':
      return {{1, 2, 4}, 2};
    case '4':
      return {{2, 4}, 4};
    case '8':
      return {{4}, 8};
    default:
      return {{}, 2};
  }
}

}  // namespace orvek::model
