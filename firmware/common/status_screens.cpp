#include "firmware/common/status_screens.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "firmware/common/board.h"
#include "firmware/common/messages.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/variant.h"

namespace orvek::firmware {
namespace {

using formats::FontSize;

constexpr int kFirstDriverLine = 20;
/// The pause after each result screen, in 10-ms steps: the two to three seconds of the seconds
/// countdown that it stands for.
constexpr std::uint32_t kPause = 250;

const StatusLayout& Layout() { return ThisBuild().status; }

/// Port 1's PLC, which decides on some builds whether port 2 shows its driver's third line.
std::uint8_t firstPortPlc = 0;

bool Named(const PortStart& start) {
  return Layout().namedPortPlc != 0 && start.plcId == Layout().namedPortPlc;
}

void ShowNotice(const Notice& notice) {
  for (const PlacedText& line : notice.lines) {
    if (line.text != nullptr) ShowText(line.place, line.text);
  }
}

void Pause() {
  const std::uint32_t start = board::TenMilliseconds();
  while (board::TenMilliseconds() - start < kPause) {
    board::ToggleWdi();
    pclink::IbmComm();
    board::Idle();
  }
}

const char* DriverLine(int port, int line) {
  const char* text = MSG[kFirstDriverLine + 3 * port + line];
  return text != nullptr ? text : "";
}

/// Port 2 has places of its own; port 3 takes those of port 1.
const TextPlace* DriverPlaces(int port) { return Layout().driverLines[port == 1 ? 1 : 0]; }

/// The driver texts that the product code lists for the port, a line each from `first` down;
/// false where it lists none.
bool ShowListedDriver(int port, TextPlace first) {
  if (port > 1 || Layout().listedDrivers[port].texts == nullptr) return false;
  const StatusLayout::ListedDriver& listed = Layout().listedDrivers[port];
  constexpr unsigned kMostTexts = 10;
  const unsigned count = std::min<unsigned>(*listed.count, kMostTexts);
  for (unsigned line = 0; line < count; ++line) {
    const char* text = listed.texts[line];
    ShowText({first.column, static_cast<std::uint8_t>(first.row + line), first.font},
             text != nullptr ? text : "");
  }
  return true;
}

void ShowDriverLines(int port) {
  if (ShowListedDriver(port, DriverPlaces(port)[0])) return;
  const bool third =
      Layout().namedPortPlc == 0 || (port == 1 && firstPortPlc == Layout().namedPortPlc);
  for (int line = 0; line < (third ? 3 : 2); ++line) {
    ShowText(DriverPlaces(port)[line], DriverLine(port, line));
  }
}

bool Attached(const PortStart& start, std::uint8_t node) {
  return (start.attached[node / 8] >> node % 8 & 1) != 0;
}

/// Whether a node belongs in the list: node 0 is left out where it is the broadcast address, but
/// for a PLC of id 7 among the attached. The builds whose lists of attached nodes of ports 1 and 2
/// are the other panel line's leave it out there as well.
bool Listed(const PortStart& start, int port, std::uint8_t node, bool attachedList) {
  if (node != 0 || !start.broadcast || port == 2) return true;
  const bool otherLinesList = Layout().presentWrap == StatusLayout::NumberWrap::WholeNumbers;
  return attachedList && start.plcId == 7 && !otherLinesList;
}

bool AnyListed(const PortStart& start, int port, bool attached) {
  for (const std::uint8_t node : start.nodes) {
    if (Attached(start, node) == attached && Listed(start, port, node, attached)) return true;
  }
  return false;
}

/// A node number as the lists show it: a blank, then its digits.
struct NodeText {
  char text[5];
};
NodeText NumberText(std::uint8_t node) {
  NodeText number = {' '};
  char* end = number.text + 1;
  if (node >= 100) *end++ = static_cast<char>('0' + node / 100);
  if (node >= 10) *end++ = static_cast<char>('0' + node / 10 % 10);
  *end++ = static_cast<char>('0' + node % 10);
  *end = 0;
  return number;
}

void ShowNodes(const PortStart& start, int port, bool attached) {
  const bool standard = attached && port == 2 && Layout().port3PresentStandard;
  TextPlace heading = standard ? kStandardStatus.heading : Layout().heading;
  const raster::Size cell = TextCell(heading.font);
  std::string_view text = attached ? (standard ? kStandardStatus : Layout()).presentHeadings[port]
                                   : Layout().absentHeadings[port];
  ShowText(heading, text);
  if (const char* second =
          attached ? Layout().presentSecondLines[port] : Layout().absentSecondLines[port]) {
    heading.row = static_cast<std::uint8_t>(heading.row + 1);
    text = Named(start) && port < 2 ? Layout().namedPortSecondLines[port] : second;
    ShowText(heading, text);
  }
  raster::Point end = {(heading.column + static_cast<int>(text.size())) * cell.width,
                       heading.row * cell.height};
  // A display that runs its texts on at the next line has the heading end there.
  if (ThisBuild().display.textWrap == raster::CellWrap::NextLine) {
    const raster::Size extent = board::Screen().Bounds().Extent();
    const int columns = extent.width / cell.width;
    const int lines = extent.height / cell.height;
    const int column = end.x / cell.width;
    end = {column % columns * cell.width, (heading.row + column / columns) % lines * cell.height};
  }
  const bool whole = !standard && (attached ? Layout().presentWrap : Layout().absentWrap) ==
                                      StatusLayout::NumberWrap::WholeNumbers;
  raster::Size screen = board::Screen().Bounds().Extent();
  if (const int last = Layout().numbersUpToColumn; last != 0) {
    screen.width = std::min(screen.width, (last + 1) * cell.width);
  }
  NumberCursor cursor(end, {cell.width, cell.height}, screen);
  WholeNumberCursor wholeCursor(end, {cell.width, cell.height}, screen);
  for (const std::uint8_t node : start.nodes) {
    if (Attached(start, node) != attached || !Listed(start, port, node, attached)) continue;
    const NodeText number = NumberText(node);
    if (whole) {
      wholeCursor.Gap(static_cast<int>(std::string_view(number.text).size()) - 1);
      for (const char* c = number.text + 1; *c != 0; ++c) {
        const WholeNumberCursor::Step step = wholeCursor.Digit();
        if (step.clears) {
          board::draw_buff();
          Pause();
          ClearScreen();
        }
        ShowAt(step.at, *c, heading.font);
      }
      continue;
    }
    for (const char* c = number.text; *c != 0; ++c) {
      const NumberCursor::Step step = cursor.Advance();
      if (step.clears) ClearScreen();
      if (step.drawn) ShowAt(step.at, *c, heading.font);
    }
  }
  board::draw_buff();
  Pause();
}

void ShowError(const PortStart& start, int port) {
  const std::span<const StatusLayout::ErrorLine> lines =
      Named(start) && port < 2
          ? std::span<const StatusLayout::ErrorLine>(Layout().namedPortErrors[port])
          : std::span<const StatusLayout::ErrorLine>(Layout().errorLines[port]);
  for (const StatusLayout::ErrorLine& line : lines) {
    if (line.afterPause) {
      Pause();
      ClearScreen();
    }
    if (line.driverLine) {
      ShowText(line.place, DriverLine(port, line.driverEntry));
    } else if (line.text != nullptr) {
      ShowText(line.place, line.text);
    }
  }
  const TextPlace first = DriverPlaces(port)[0];
  ShowListedDriver(port, {first.column, Layout().listedDriverFailureRow, first.font});
  Pause();
}

void ShowPort(const PortStart& start, int port) {
  ClearScreen();
  if (!start.present) return ShowError(start, port);
  ShowDriverLines(port);
  if (Layout().listsUnderDriverLines) {
    if (AnyListed(start, port, true)) ShowNodes(start, port, true);
    if (AnyListed(start, port, false)) {
      ClearScreen();
      ShowDriverLines(port);
      ShowNodes(start, port, false);
    }
    Pause();
    ClearScreen();
    return;
  }
  // The driver's lines stand alone, then each list on a screen of its own. The last list of
  // ports 1 and 2 stands until the next screen; port 3 waits and clears once more.
  Pause();
  for (const bool attached : {true, false}) {
    if (!AnyListed(start, port, attached)) continue;
    if (attached || port != 2 || !Layout().port3AbsentOverPresent) ClearScreen();
    ShowNodes(start, port, attached);
  }
  if (port == 2) {
    Pause();
    ClearScreen();
  }
}

/// Each power-up line stays this long, in 10-ms steps.
constexpr std::uint32_t kPowerUpLine = 100;

void WaitServingPcLink(std::uint32_t steps) {
  const std::uint32_t start = board::TenMilliseconds();
  while (board::TenMilliseconds() - start < steps) {
    board::ToggleWdi();
    IbmCommunication();
    pclink::IbmComm();
    board::Idle();
  }
}

/// A power-up line where the product code places it; nothing for a line that it left unset.
void ShowPowerUpLine(int entry, unsigned char row, unsigned char column, unsigned char font) {
  const char* text = MSG[entry];
  if (text == nullptr) return;
  ShowText({column, row, formats::FontSizeOf(font)}, text);
}

}  // namespace

void DisplayPowerUpMsg760() {
  if (Layout().powerUpUnitLine) ShowPowerUpLine(0, ROW_UNIT, COL_UNIT, FONT_UNIT);
  ShowPowerUpLine(1, ROW_BY, COL_BY, FONT_BY);
  ShowPowerUpLine(2, ROW_COM, COL_COM, FONT_COMP);
  WaitServingPcLink(kPowerUpLine);
  ClearScreen();
  InitMsg();
  ShowText({1, 2, FontSize::Font5x7}, MSG[static_cast<int>(Message::FirmwareVersion)]);
  WaitServingPcLink(kPowerUpLine);
}

void DisplayPowerOnMsg(FontSize font, std::uint32_t bootVersion) {
  ShowPowerUpLine(0, ROW_UNIT, COL_UNIT, FONT_UNIT);
  ShowPowerUpLine(1, ROW_BY, COL_BY, FONT_BY);
  ShowPowerUpLine(2, ROW_COM, COL_COM, FONT_COMP);
  WaitServingPcLink(kPowerUpLine);
  ClearScreen();
  InitMsg();
  ShowText({1, 1, font}, "Boot version : ");
  const char letter[] = {static_cast<char>(0x40 + bootVersion), 0};
  ShowText({16, 1, font}, letter);
  ShowText({1, 2, font}, MSG[static_cast<int>(Message::FirmwareVersion)]);
  WaitServingPcLink(kPowerUpLine);
}

NumberCursor::Step NumberCursor::Advance() {
  Step step{.at = at_, .drawn = screen_.width - at_.x > cell_.width, .clears = clearNext_};
  clearNext_ = false;
  at_.x += cell_.width;
  if (at_.x >= screen_.width) {
    at_ = {0, at_.y + 2 * cell_.height};
    if (at_.y + cell_.height > screen_.height) {
      at_ = {0, 0};
      clearNext_ = true;
    }
  }
  return step;
}

void WholeNumberCursor::Gap(int digits) {
  at_.x += cell_.width;
  if (at_.x >= screen_.width || at_.x + digits * cell_.width > screen_.width) NextLine();
}

WholeNumberCursor::Step WholeNumberCursor::Digit() {
  const Step step{.at = at_, .clears = clearNext_};
  clearNext_ = false;
  at_.x += cell_.width;
  if (at_.x >= screen_.width) NextLine();
  return step;
}

void WholeNumberCursor::NextLine() {
  at_ = {0, at_.y + cell_.height};
  if (at_.y + cell_.height > screen_.height) {
    at_ = {0, 0};
    clearNext_ = true;
  }
}

void DispCheckPLCMsg(std::span<const PortStart> ports) {
  bool anyMaster = false;
  for (const PortStart& port : ports) anyMaster = anyMaster || port.master;
  if (!anyMaster) return;
  ClearScreen();
  for (const StatusLayout::PlacedText& line : Layout().checkLines) {
    if (line.text != nullptr) ShowText(line.place, line.text);
  }
}

void DisplayDriverMsg(std::span<const PortStart> ports) {
  const std::size_t shown = std::min<std::size_t>(ports.size(), ThisBuild().plcResultPorts);
  firstPortPlc = ports.empty() ? 0 : ports[0].plcId;
  for (std::size_t port = 0; port < shown; ++port) {
    if (ports[port].master) ShowPort(ports[port], static_cast<int>(port));
  }
}

void DispScrnNotDefinMsg() { ShowNotice(ThisBuild().messages.screenNotDefined); }
void DispPrintingMsg() { ShowNotice(ThisBuild().messages.printing); }

}  // namespace orvek::firmware
