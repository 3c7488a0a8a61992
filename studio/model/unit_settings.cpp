/*
 * Fills in the settings of a new unit from its model, orientation and keyboard language, on top of
 * the defaults declared in UnitSettings.
 */
#include "studio/model/unit_settings.h"

namespace orvek::model {

PortPrinter DefaultPortPrinter(const DisplayGeometry& geometry) {
  return {.baudRate = 1,
          .dataBits = 1,
          .parity = 0,
          .columns = 80,
          .charactersPerLine = static_cast<std::uint8_t>(geometry.columns),
          .lineEnd = 0,
          .characters = geometry.CharacterCells()};
}

void InitLanguageTable(UnitSettings& unit, std::string keyboardLanguage) {
  // Both tables are cleared first so that no earlier language lingers; languageCount is left as it
  // is.
  unit.languageNames = {};
  unit.languageValues = {};
  unit.languageNames[0] = std::move(keyboardLanguage);
}

UnitSettings InitUnitSettings(ProductId id, formats::Orientation orientation,
                              std::string keyboardLanguage) {
  UnitSettings unit;
  switch (TypeIndexOf(id)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
      unit.memorySize = MemorySize::K25;
      break;
    case 7:
    case 8:
      unit.touchScreen = true;
      // M3 needs both tests: a text model of the later generation gets M1.
      unit.memorySize = IsEV3OrLaterModel(id) && !IsTextModel(id) ? MemorySize::M3 : MemorySize::M1;
      break;
    default:
      unit.memorySize = MemorySize::K64;
      break;
  }
  // Without a geometry for this model and orientation the default one is used, so both printers
  // are still filled in.
  const DisplayGeometry geometry = GeometryOf(id, orientation).value_or(DisplayGeometry{});
  unit.printer1 = DefaultPortPrinter(geometry);
  unit.printer2 = unit.printer1;
  InitLanguageTable(unit, std::move(keyboardLanguage));
  return unit;
}

}  // namespace orvek::model
