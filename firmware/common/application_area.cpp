/*
 * Reads the application and the fonts straight from flash, at the places that the build's flash
 * layout gives. The wider reads are composed of ReadByte calls, while ApplicationHeader lays a
 * record over the same area. Read_HW_Specs copies the settings used at start-up into RAM and sets
 * the font pointers.
 */
#include "firmware/common/application_area.h"

#include "firmware/common/board.h"
#include "firmware/common/variant.h"
#include "formats/panel_font.h"

namespace orvek::firmware {

ReadCursor AddrReadByte1, AddrReadBytePort1, AddrReadBytePort3;
FontPointers fontPointers;
HardwareSettings hardwareSettings;

namespace {

const std::uint8_t* Area() { return board::Flash(ThisBuild().flash->application.start); }

}  // namespace

std::uint8_t ReadByte(std::uint32_t offset) { return Area()[offset]; }

// Bytes 0x34, 0x12 give 0x1234. The caller must keep the offset within the application, as no
// bound is tested.
std::uint16_t ReadTwoBytes(std::uint32_t offset) {
  return static_cast<std::uint16_t>(ReadByte(offset) | ReadByte(offset + 1) << 8);
}

// The upper half is widened before the shift, since a promoted 16-bit value could overflow a
// signed int.
std::uint32_t ReadFourBytes(std::uint32_t offset) {
  return std::uint32_t{ReadTwoBytes(offset)} | std::uint32_t{ReadTwoBytes(offset + 2)} << 16;
}

std::uint32_t ReadFloatBytes(std::uint32_t offset) { return ReadFourBytes(offset); }

const formats::ApplicationHeader& ApplicationHeader() {
  return formats::RecordAt<formats::ApplicationHeader>(Area());
}

std::uint8_t ReadFontByte(std::uint32_t address) { return *board::Flash(address); }

void InitFontPtrs() {
  using formats::FontSize;
  using formats::PanelFontImage;
  const std::uint32_t base = ThisBuild().flash->fonts.start;
  // Yields absolute flash addresses, the kind ReadFontByte takes, not offsets into the
  // application.
  const auto at = [base](FontSize font) {
    return base + static_cast<std::uint32_t>(PanelFontImage::TableOffset(font));
  };
  fontPointers = {.font5x7 = at(FontSize::Font5x7),
                  .font10x14 = at(FontSize::Font10x14),
                  .font20x28 = at(FontSize::Font20x28),
                  .font7x14 = at(FontSize::Font7x14)};
}

void Read_HW_Specs() {
  InitFontPtrs();
  const formats::ApplicationHeader& header = ApplicationHeader();
  hardwareSettings.languages = header.unit.languageCount;
  hardwareSettings.alarms = header.common.alarmCount;
  hardwareSettings.ports[0] = header.unit.port1Function;
  hardwareSettings.ports[1] = header.unit.port2Function;
  hardwareSettings.ports[2] = header.unit.port3Function;
}

}  // namespace orvek::firmware
