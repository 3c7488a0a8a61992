// The firmware's own texts: the numbered message table and the screens that start-up and the PC
// link show in place of the application's.
#pragma once

#include <cstddef>
#include <string_view>

#include "firmware/common/variant.h"
#include "raster/text.h"

/// The message table. Entries 0 to 2 are the power-up lines that the build's product code sets,
/// 20 to 28 the lines that the port drivers set; the firmware sets the rest.
extern "C" const char* MSG[32];

extern "C" {
/// The power-up message of the USB download screen, which the build's product code sets.
extern const char* MSG_USB[1];
/// Where the power-up message's three lines go (the unit's name, "by" and the company): row,
/// column and font of each, set by the build's product code.
extern unsigned char ROW_UNIT, COL_UNIT, FONT_UNIT;
extern unsigned char ROW_BY, COL_BY, FONT_BY;
extern unsigned char ROW_COM, COL_COM, FONT_COMP;

/// For the port drivers: a line of text in the firmware's colours.
void DispDriverMsg(unsigned char column, unsigned char row, const char* text,
                   unsigned char fontSize);
}

namespace orvek::firmware {

enum class Message : std::uint8_t {
  FirmwareVersion = 3,
  NoSetup = 5,
  DownloadApplication = 6,
  ReceivingApplication = 7,
  ReceivingFirmware = 8,
  SendingApplication = 9,
  OnPcPort = 10,
  CalibrationMode = 11,
  TouchHere = 12,
  ErasingApplication = 13,
  ErasePleaseWait = 14,
  ConfirmErase = 15,
  ErasePressing = 16,
  EraseCorner = 17,
  ReceivingFonts = 18,
  ReceivingLadder = 19,
  SendingLogData = 29,
};

/// Sets the firmware's entries of `MSG`.
void InitMsg();
std::string_view MessageText(Message message);

/// From the announcement of a transfer on, texts go onto the display as it lies (`Downloadmsg`).
void ShowTransferMessages();

/// A panel font: the downloaded one while the font area is whole, the built-in one otherwise, so
/// that a part of a font image is never drawn with. The area is checked once, by
/// `CheckIfFontsPresent` or at the first text.
raster::Font FontOf(formats::FontSize size);

/// The cell that a text's column and row count: the font's, or a character display's own.
raster::Size TextCell(formats::FontSize size);

/// Fills the screen with the firmware's background.
void ClearScreen();
/// Fills the screen with black, as the panel leaves it for the boot loader.
void ClearScreenBLACK();
/// Draws a line of text, in the downloaded fonts or, before there are any, the built-in ones.
void ShowText(TextPlace place, std::string_view text, raster::Colour ink = MessageInk(),
              raster::Colour paper = MessagePaper());
void DispMsg(TextPlace place, Message message);
/// Draws one character with its cell's top left at a pixel.
void ShowAt(raster::Point at, char character,
            formats::FontSize font = formats::FontSize::Font10x14);

/// Whether the ladder, application and font areas hold a complete download whose check byte
/// matches. A length that its area cannot hold counts as no download. The font area's answer also
/// decides, from then on, which fonts the texts are drawn in.
bool CheckIfLadderPresent();
bool CheckIfApplPresent();
bool CheckIfFontsPresent();

/// Serves the PC link, and so a download, for ever.
[[noreturn]] void ServeDownloadsOnly();
/// The serial ports listen for the PC before a dead end's screen is shown.
void OpenBothForPcLink();

/// The states in which start-up ends: each shows its screen, then serves only downloads.
[[noreturn]] void DisplayLadderMessage();
[[noreturn]] void DisplayAppliMessage();
[[noreturn]] void DisplayFontMessage();
[[noreturn]] void ShowOrientationMismatch();

}  // namespace orvek::firmware
