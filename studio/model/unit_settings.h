// The hardware and panel options of the unit that an application is made for.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "formats/application_header.h"
#include "formats/feature_records.h"
#include "studio/model/product.h"

namespace orvek::model {

/// The memory of the unit, on the older models that let it be chosen.
enum class MemorySize : std::uint8_t {
  K8 = 0,
  K25 = 1,
  K32 = 2,
  K64 = 3,  ///< 140KB on the 230 family.
  M1 = 4,
  M2 = 5,
  M3 = 6,
};

/// The serial printer of one port on models of the EV3 generation and later.
struct PortPrinter {
  std::uint8_t baudRate = 1;  ///< Index into `formats::kPrinterBaudRates`.
  std::uint8_t dataBits = 1;  ///< 0 seven, 1 eight.
  std::uint8_t parity = 0;    ///< A `formats::Parity`.
  std::uint8_t columns = 80;
  std::uint8_t charactersPerLine = 0;
  std::uint8_t lineEnd = 0;  ///< 0 none, 1 CR, 2 LF, 3 CR LF.
  int characters = 0;        ///< Of the display.

  bool operator==(const PortPrinter&) const = default;
};

using formats::kLanguageSlots;
inline constexpr int kMaxLanguages = 9;

struct UnitSettings {
  MemorySize memorySize = MemorySize::K8;
  bool touchScreen = false;  ///< Touch objects may be placed.
  bool keypadMatrixDefined = false;
  std::uint8_t keypadRows = 4;     ///< 1 to 8.
  std::uint8_t keypadColumns = 4;  ///< 1 to 8.
  std::uint8_t inputWords = 0;     ///< 0 to 32.
  std::uint8_t outputWords = 0;    ///< 0 to 32.

  // The printer of the older models.
  std::uint8_t printerBaudRate = 4;  ///< 300, 600, 1200, 2400, 9600, 19200.
  std::uint8_t printerDataBits = 1;  ///< 0 "7", 1 "8".
  std::uint8_t printerParity = 2;    ///< 0 "Odd", 1 "Even", 2 "None".
  std::uint8_t printerColumns = 80;  ///< 1 to 80.
  std::uint8_t printerLineEnd = 3;   ///< 0 "None", 1 "CR", 2 "LF", 3 "CR + LF".

  std::uint8_t keypadQueueSize = 2;  ///< 1 to 4.
  /// When the key queue is full: 0 ignores the first key pressed, 1 the last.
  std::uint8_t ignoreWhenQueueFull = 1;
  /// Four-byte floats: 0 high word first, 1 low word first.
  std::uint8_t floatWordOrder1 = 0;
  std::uint8_t floatWordOrder2 = 0;
  int languageCount = 1;    ///< 1 to 9.
  int currentLanguage = 1;  ///< Counted from 1.
  bool screenSaverEnabled = false;
  int screenSaverSeconds = 600;  ///< 1 to 5400.
  int charactersToPrint = 1590;  ///< 1 to 1590.
  bool downloadFont = false;
  std::uint8_t generation = 2;
  /// The file format revision; a file read with a lower one keeps it, which chooses its readers.
  std::uint8_t fileRevision = formats::kFileRevision;
  PortPrinter printer1;
  PortPrinter printer2;
  std::array<formats::PortFunction, 3> portFunctions = {
      formats::PortFunction::PcLink, formats::PortFunction::PcLink, formats::PortFunction::PcLink};
  std::uint8_t counterLayoutRevision = 4;
  bool downloadTagNames = true;
  bool eraseLoggerMemory = true;
  /// The display languages, by name; the first `languageCount` are in use.
  std::array<std::string, kLanguageSlots> languageNames = {};
  std::array<std::int32_t, kLanguageSlots> languageValues = {};

  bool operator==(const UnitSettings&) const = default;
};

/// What a new application of this model starts with. `keyboardLanguage` names its first language.
UnitSettings InitUnitSettings(ProductId id, formats::Orientation orientation,
                              std::string keyboardLanguage);

/// No display languages but the keyboard's, in the first entry.
void InitLanguageTable(UnitSettings& unit, std::string keyboardLanguage);

/// The serial printer of a port as a new application has it on this display.
PortPrinter DefaultPortPrinter(const DisplayGeometry& geometry);

}  // namespace orvek::model
