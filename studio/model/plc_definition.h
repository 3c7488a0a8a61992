// A PLC driver's definition file: its PLC models, each model's register types and how their
// addresses are written, and the driver's special values. Read whole; nothing in it is trusted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/installation.h"
#include "platform/os/status.h"

namespace orvek::model {

/// How one part of an address is written.
enum class Radix : char {
  Decimal = 'D',
  EvenDecimal = 'F',  ///< Steps of 2.
  Hexadecimal = 'H',
  Octal = 'O',
  OctalPairs = 'P',  ///< Blocks walk in steps of 2.
  EvenOctal = 'Q',   ///< Steps of 2, blocks too.
  Fixed = 'X',       ///< Always the part's first value.
};

struct AddressPart {
  char radix = 'D';
  int digits = 0;  ///< For a fixed part, the length of its text.
  std::string first;
  std::string last;
  /// Part 1 may have a second range.
  std::string secondFirst;
  std::string secondLast;

  bool IsFixed() const { return radix == 'X'; }
  bool HasSecondRange() const { return !secondFirst.empty(); }
  bool operator==(const AddressPart&) const = default;
};

/// One register type of a PLC model: its prefix, one to three parts, access and width.
struct RegisterType {
  std::string name;
  std::string description;
  char flag = '2';  ///< '1' bit-addressed, '2' registers.
  std::string prefix;
  std::vector<AddressPart> parts;
  char access = '2';  ///< '0' read only, '1' write only, '2' read and write.
  char width = '2';   ///< Bytes of a register: '1', '2', '4' or '8'.
  std::string maxBlockSizeText;

  bool IsCoilType() const { return flag == '1'; }
  int MaxBlockSize() const;
  /// The part whose value changes along a block: part 1 for one part or a fixed part 2, part 3
  /// for three parts with a variable part 3, else part 2. Counted from 0.
  std::size_t VaryingPart() const;
  bool operator==(const RegisterType&) const = default;
};

struct PlcModel {
  int number = 0;
  std::string name;
  char registerLength = '0';  ///< The length of its blocks' start addresses, as a digit.
  std::vector<RegisterType> registerTypes;
  /// The special values' fields, `specialCount` of them.
  struct Special {
    std::string label;
    int maxDigits = 0;
    char format = 'D';  ///< 'H' hexadecimal, 'D' decimal.
    std::string low;
    std::string high;
    std::string defaultValue;
    bool operator==(const Special&) const = default;
  };
  std::vector<Special> specials;

  /// The special values' defaults, each converted by its format; 0 for another format.
  std::array<std::uint8_t, 3> SpecialDefaults() const;
  bool operator==(const PlcModel&) const = default;
};

struct PlcDefinition {
  /// '0': the driver has no special data; '1': it has. Other characters count as '0'.
  char specialDataFlag = '0';
  std::vector<PlcModel> models;
  int specialCount = 0;

  /// The node type of the driver's nodes: 2 with special data, 1 without.
  std::uint8_t NodeType() const { return specialDataFlag == '1' ? 2 : 1; }
  /// By the model's number in the file, counted from 1.
  const PlcModel* Model(int number) const;
  bool operator==(const PlcDefinition&) const = default;
};

/// Reads a definition's text. A short or malformed file gives what it holds, never more.
PlcDefinition ParsePlcDefinition(std::string_view text);

/// The texts of a file that cannot be opened, as the node and the tag dialogs show them.
Refusal CannotOpenPlcFile();
Refusal CannotOpenPlcFile(std::string_view path);

/// The definition of a file such as "..\\plc\\0009_001.plc"; "Cannot open PLC file" when absent.
Result<PlcDefinition> ReadPlcDefinition(const os::Installation& installation,
                                        std::string_view path);

/// The newest definition of a driver: "..\\plc\\%04d_%03d.plc" with the highest version present.
Result<std::string> FindNewestDefinitionFile(const os::Installation& installation, int driver);

}  // namespace orvek::model
