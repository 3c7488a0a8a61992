/*
 * Draws the firmware's own texts and holds the screens at which start-up stops. A line of text
 * goes through ShowText, which takes its cell from TextCell, its target from Canvas and, for pixel
 * drawing, its font from FontOf. Two file-wide states steer this: transferMessages picks the
 * canvas, and fontArea picks downloaded or built-in fonts. DispMsg reads its text from the MSG
 * table, which InitMsg fills. The dead-end screens draw their lines and then enter
 * ServeDownloadsOnly, which does not return.
 */
#include "firmware/common/messages.h"

#include "firmware/common/board.h"
#include "firmware/common/line_limits.h"
#include "firmware/common/pc_link.h"
#include "formats/flash_map.h"
#include "raster/cell_surface.h"
#include "raster/palette.h"
#include "raster/text.h"

const char* MSG[32] = {};

extern "C" {
const char* MSG_USB[1] = {};
unsigned char ROW_UNIT = 0, COL_UNIT = 0, FONT_UNIT = 0;
unsigned char ROW_BY = 0, COL_BY = 0, FONT_BY = 0;
unsigned char ROW_COM = 0, COL_COM = 0, FONT_COMP = 0;
}

extern "C" void DispDriverMsg(unsigned char column, unsigned char row, const char* text,
                              unsigned char fontSize) {
  orvek::firmware::ShowText({column, row, orvek::formats::FontSizeOf(fontSize)}, text);
}

namespace orvek::firmware {
namespace {

struct Entry {
  Message message;
  const char* text;
};

constexpr Entry kTexts[] = {
    {Message::FirmwareVersion, "Firmware version:3.12"},
    {Message::NoSetup, "No setup loaded."},
    {Message::DownloadApplication, "Download application."},
    {Message::ReceivingApplication, "Receiving application"},
    {Message::ReceivingFirmware, "Receiving firmware"},
    {Message::SendingApplication, "Sending application"},
    {Message::OnPcPort, "on IBM port."},
    {Message::CalibrationMode, "TouchScreen calibration mode."},
    {Message::TouchHere, "Touch here with stylus."},
    {Message::ErasingApplication, "Erasing application"},
    {Message::ErasePleaseWait, "memory,please wait.."},
    {Message::ConfirmErase, "Confirm application"},
    {Message::ErasePressing, "erase by pressing at"},
    {Message::EraseCorner, "bottom right corner"},
    {Message::ReceivingFonts, "Receiving fonts"},
    {Message::ReceivingLadder, "Receiving ladder"},
    {Message::SendingLogData, "Sending Log Data"},
};

// Entries that no screen of this firmware shows keep their texts for code linked with it.
constexpr Entry kUnshownTexts[] = {
    {Message{4}, "Receiving firmware"},
};

bool transferMessages = false;
/// What the last check of the font area found; the first text drawn checks it when start-up has
/// not. Fonts that are not whole give way to the built-in ones.
enum class FontArea : std::uint8_t { Unchecked, Whole, NotWhole };
FontArea fontArea = FontArea::Unchecked;

// Evaluated at each use, so texts drawn after ShowTransferMessages go to the frame screen; nothing
// here sets the flag back.
raster::Canvas Canvas() { return transferMessages ? board::FrameScreen() : board::Screen(); }

}  // namespace

raster::Font FontOf(formats::FontSize size) {
  // Called for its effect on fontArea, which is why the result is dropped. A NotWhole result stays
  // until CheckIfFontsPresent runs again.
  if (fontArea == FontArea::Unchecked) (void)CheckIfFontsPresent();
  if (fontArea != FontArea::Whole) return raster::Font::BuiltIn(size);
  return raster::Font::FromImage(board::Flash(ThisBuild().flash->fonts.start), size);
}

// Writes just the entries listed in the two tables, so pointers that other code put elsewhere in
// MSG stay as they are.
void InitMsg() {
  for (const Entry& entry : kTexts) MSG[static_cast<int>(entry.message)] = entry.text;
  for (const Entry& entry : kUnshownTexts) MSG[static_cast<int>(entry.message)] = entry.text;
}

// Searches kTexts instead of MSG, so it works before InitMsg; a number without an entry there,
// such as 4, gives an empty view.
std::string_view MessageText(Message message) {
  for (const Entry& entry : kTexts) {
    if (entry.message == message) return entry.text;
  }
  return {};
}

void ShowTransferMessages() { transferMessages = true; }

bool CheckIfLadderPresent() {
  const formats::FlashArea& area = ThisBuild().flash->ladder;
  return formats::HoldsDownload(area, board::Flash(area.start));
}

bool CheckIfApplPresent() {
  const formats::FlashArea& area = ThisBuild().flash->application;
  return formats::HoldsDownload(area, board::Flash(area.start));
}

bool CheckIfFontsPresent() {
  const formats::FlashArea& area = ThisBuild().flash->fonts;
  const bool whole = formats::HoldsDownload(area, board::Flash(area.start));
  // Recorded on each call, so a check made after the font area has changed also switches the fonts
  // of later texts.
  fontArea = whole ? FontArea::Whole : FontArea::NotWhole;
  return whole;
}

void ClearScreen() {
  const raster::Canvas screen = Canvas();
  screen.Fill(screen.Bounds(), MessagePaper());
}

void ClearScreenBLACK() {
  const raster::Canvas screen = Canvas();
  screen.Fill(screen.Bounds(), raster::kBlack);
}

raster::Size TextCell(formats::FontSize size) {
  // A display with its own character cell overrides the font's, so there the font has no effect on
  // the layout.
  if (const std::optional<raster::Size> cell = Canvas().CharacterCell()) return *cell;
  const formats::FontCell font = formats::CellOf(size);
  return {font.width, font.height};
}

void ShowText(TextPlace place, std::string_view text, raster::Colour ink, raster::Colour paper) {
  const raster::Size cell = TextCell(place.font);
  // Columns and rows become pixels here: with a cell 6 wide and 8 high, column 2 and row 3 give
  // the point 12, 24.
  const raster::Point at = {place.column * cell.width, place.row * cell.height};
  bool placed = false;
  // A line without character displays drops this branch at compile time, and its texts are all
  // drawn as pixels.
  if constexpr (kLineLimits.characterDisplays) {
    if (Canvas().CharacterCell()) {
      raster::PutCharacters(Canvas(), at, text, ThisBuild().display.textWrap);
      placed = true;
    }
  }
  if (!placed) raster::DrawText(Canvas(), at, text, FontOf(place.font), ink, paper);
  board::draw_buff();
}

// Takes pixels where ShowText takes cells, and does not make the draw_buff call that ends
// ShowText.
void ShowAt(raster::Point at, char character, formats::FontSize font) {
  if (Canvas().CharacterCell()) {
    Canvas().PutCharacter(at, static_cast<std::uint8_t>(character));
    return;
  }
  raster::DrawCharacter(Canvas(), at, static_cast<std::uint8_t>(character), FontOf(font),
                        MessageInk(), MessagePaper());
}

void DispMsg(TextPlace place, Message message) {
  // Refilled on every call, so the entry exists even if InitMsg has not run before. A new Message
  // value needs its text in kTexts, because a null pointer must not be turned into a string_view.
  InitMsg();
  ShowText(place, MSG[static_cast<int>(message)]);
}

// The loop has no exit, so a screen's texts and ports have to be set up before the call.
void ServeDownloadsOnly() {
  for (;;) {
    board::CheckUsbComm();
    pclink::IbmComm();
    board::ToggleWdi();
    board::Idle();
  }
}

// Port 2 first.
void OpenBothForPcLink() {
  board::OpenForPcLink(2);
  board::OpenForPcLink(1);
}

void DisplayLadderMessage() {
  const MessageLayout& layout = ThisBuild().messages;
  if (layout.missingClears) ClearScreen();
  OpenBothForPcLink();
  ShowText(layout.missingFirst, layout.noLadderText);
  ShowText(layout.missingSecond, "Download ladder");
  board::ListenForNetworkDownloads();
  ServeDownloadsOnly();
}

void DisplayAppliMessage() {
  const MessageLayout& layout = ThisBuild().messages;
  if (layout.missingClears) ClearScreen();
  if (layout.missingResetsPorts) OpenBothForPcLink();
  // Blanks out part of row 3, which matters when the layout does not clear the screen and an older
  // picture is still there.
  ShowText({2, 3, formats::FontSize::Font5x7}, "                            ");
  DispMsg(layout.missingFirst, Message::NoSetup);
  // A build without its own wording gets the table's text.
  if (layout.downloadApplicationText != nullptr) {
    ShowText(layout.missingSecond, layout.downloadApplicationText);
  } else {
    DispMsg(layout.missingSecond, Message::DownloadApplication);
  }
  board::ListenForNetworkDownloads();
  ServeDownloadsOnly();
}

// A font download that a closed port or a power cut ended leaves the area without its length and
// check words; the texts here are in the built-in fonts.
void DisplayFontMessage() {
  const MessageLayout& layout = ThisBuild().messages;
  if (layout.missingClears) ClearScreen();
  ShowText(layout.missingFirst, "No fonts found");
  ShowText(layout.missingSecond, "Download fonts");
  board::ListenForNetworkDownloads();
  ServeDownloadsOnly();
}

void ShowOrientationMismatch() {
  const MessageLayout& layout = ThisBuild().messages;
  ShowText(layout.mismatchFirst, "Orientation mismatch.");
  ShowText(layout.mismatchSecond, layout.mismatchSecondText);
  // The third line is optional: a null text leaves it out.
  if (layout.mismatchThirdText) ShowText(layout.mismatchThird, layout.mismatchThirdText);
  OpenBothForPcLink();
  ServeDownloadsOnly();
}

}  // namespace orvek::firmware
