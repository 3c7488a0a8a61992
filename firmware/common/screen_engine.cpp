#include "firmware/common/screen_engine.h"

#include <array>
#include <string_view>

#include "firmware/common/alarms.h"
#include "firmware/common/application_area.h"
#include "firmware/common/application_reader.h"
#include "firmware/common/board.h"
#include "firmware/common/data_entry.h"
#include "firmware/common/key_tasks.h"
#include "firmware/common/ladder.h"
#include "firmware/common/messages.h"
#include "firmware/common/pc_link.h"
#include "firmware/common/plc_engine.h"
#include "firmware/common/popups.h"
#include "firmware/common/printing.h"
#include "firmware/common/screen_saver.h"
#include "firmware/common/status_screens.h"
#include "firmware/common/task_interpreter.h"
#include "firmware/common/variant.h"
#include "firmware/common/wait.h"
#include "formats/system_tags.h"
#include "raster/text.h"

namespace orvek::firmware {

ScreenState screenState;

namespace {

using formats::SystemRegister;

/// Bit 4 of system coil byte 2.
constexpr unsigned kPopupRequestCoil = 2 * 8 + 4;

/// "Screen not defined " stays for one to two seconds.
constexpr std::uint32_t kNotDefinedSteps = 150;

BlinkPhases Blinkers() {
  const std::uint8_t phases = board::BlinkerPhases();
  return {.slow = (phases & board::kSlowBlinker) != 0,
          .medium = (phases & board::kMediumBlinker) != 0,
          .fast = (phases & board::kFastBlinker) != 0};
}

void ClearDisplay(std::uint8_t background) {
  const raster::Canvas screen = board::Screen();
  screen.Fill(screen.Bounds(), background);
}

void ForgetDrawnObjects() {
  for (DrawnObject& drawn : screenState.drawn) drawn = {};
  if constexpr (kLineLimits.trendWindows) {
    ReleaseTrendPapers();
    ReleaseHistoryTrendLooks();
  }
}

/// A wrong password told at a place of its own lies over the password screen's objects: it is
/// drawn after them, again when one of them has drawn over it, and taken off with what lay under
/// it drawn again.
bool wrongPasswordDrawn = false;

/// The screen's own objects draw around an open popup.
raster::Canvas MainCanvas() {
  const raster::Canvas screen = board::Screen();
  // A screen that is only printed keeps its texts for the print and leaves the display alone.
  const formats::PrintMode mode = screenState.printType;
  if (mode == formats::PrintMode::PrintOnly || mode == formats::PrintMode::Other) {
    return screen.Within({0, 0, -1, -1});
  }
  return popupState.open ? screen.Around(popupState.area) : screen;
}

/// Draws the objects of a screen record, remembering them from `first` on. Returns how many wrote.
unsigned ShowObjects(const formats::ScreenRecord& screen, unsigned first) {
  ScreenState& state = screenState;
  const RenderTarget target{MainCanvas(), state.background};
  if (first >= kRememberedObjects) return show_screenobj(screen, {}, target);
  return show_screenobj(screen, std::span(state.drawn).subspan(first), target);
}

/// The screen's objects and then its associated screen's.
unsigned ShowScreenObjects(const formats::ScreenRecord& screen) {
  unsigned wrote = ShowObjects(screen, 0);
  for (const formats::Le16 number : screen.AssociatedScreens()) {
    if (const formats::ScreenRecord* associated = FindScreen(number)) {
      wrote += ShowObjects(*associated, screen.ObjectCount());
    }
  }
  return wrote;
}

/// What lay under a popup that closed is drawn again.
void RedrawUnderPopup() {
  if (!popupState.underNeedsDrawing) return;
  popupState.underNeedsDrawing = false;
  board::Screen().Fill(popupState.area, screenState.background);
  ForgetDrawnObjects();
}

/// Starts the screen in the register: its record, its colours, and its password.
void EnterScreen() {
  ScreenState& state = screenState;
  const std::uint16_t number = CurrentScreen();
  state.screen = FindScreen(number);
  if (state.screen == nullptr) {
    state.screenFound = false;
    return;
  }
  state.background = state.screen->background;
  state.printType = state.screen->Printing();
  state.newScreen = false;
  ForgetDrawnObjects();
  wrongPasswordDrawn = false;

  if (state.screen->password != 0 && !PasswordGivenFor(number)) {
    state.passwordScreenUp = true;
    state.askedPassword = state.screen->password;
    state.previousScreen = state.tempscreen;
    state.lastScreen = number;
    SetCurrentScreen(formats::kPasswordScreen);
    state.screen = FindScreen(formats::kPasswordScreen);
    if (state.screen == nullptr) return;
    state.background = state.screen->background;
  }
  if (CurrentScreen() != formats::kPasswordScreen) state.tempscreen = CurrentScreen();
  ClearDisplay(state.background);
}

/// Bits of system register byte 7: a PLC answers on port 1, 2 or 3.
constexpr std::uint8_t kPlcPresentBits[] = {0x40, 0x80, 0x20};
constexpr unsigned kPlcPresentByte = 7;

void PublishPlcPresence() {
  std::uint8_t& flags = LadderMemory().Sys_Reg_Arry[kPlcPresentByte];
  for (int port = 1; port <= 3; ++port) {
    const bool present = port <= kPlcPorts && PlcPortOf(port).plcPresent != 0;
    const std::uint8_t bit = kPlcPresentBits[port - 1];
    flags = static_cast<std::uint8_t>(present ? flags | bit : flags & ~bit);
  }
}

/// Where objects wrote pixels in this pass. An object that overlaps such an area draws again, so
/// that what lies above stays above; one that was erased is drawn over again by those below it.
class RedrawAreas {
 public:
  void Clear() {
    count_ = 0;
    all_ = false;
  }
  void Add(const formats::StoredRect& area) {
    if (count_ < kMost) {
      areas_[count_++] = area;
    } else {
      all_ = true;
    }
  }
  bool Overlaps(const formats::StoredRect& area) const {
    if (all_) return true;
    for (unsigned i = 0; i < count_; ++i) {
      const formats::StoredRect& other = areas_[i];
      if (other.left <= area.right && area.left <= other.right && other.top <= area.bottom &&
          area.top <= other.bottom) {
        return true;
      }
    }
    return false;
  }
  bool Empty() const { return count_ == 0 && !all_; }

 private:
  // Kept small: past this many areas in one pass every object counts as overlapped.
  static constexpr unsigned kMost = 32;
  formats::StoredRect areas_[kMost];
  unsigned count_ = 0;
  bool all_ = false;
};
RedrawAreas written;
RedrawAreas erased;

/// Alarm windows keep their scroll position: they are not drawn afresh for their neighbours.
bool RedrawnForNeighbours(const formats::ObjectRecord& object) {
  return object.kind != formats::ObjectTypeCode::AlarmWindow &&
         object.kind != formats::ObjectTypeCode::HistoryAlarmWindow;
}

unsigned ShowWrongPassword(const formats::ScreenRecord& screen) {
  const bool wanted = CurrentScreen() == formats::kPasswordScreen && passwordState.wrongShown;
  if (!wanted && !wrongPasswordDrawn) return 0;
  const WrongPasswordMessage message = WrongPasswordMessageHere();
  if (message.place != WrongPasswordMessage::Place::Fixed) return 0;
  const raster::Canvas canvas = MainCanvas();
  const std::optional<raster::Size> cells = canvas.CharacterCell();
  const raster::Font font = FontOf(message.font);
  const raster::Size cell = cells ? *cells : raster::Size{font.Width(), font.Height()};
  const int last = message.at.x + message.advance * (int(kWrongPassword.size()) - 1);
  const auto edge = [](int v) { return static_cast<std::int16_t>(v); };
  const formats::StoredRect area = {edge(message.at.x), edge(message.at.y),
                                    edge(last + cell.width - 1),
                                    edge(message.at.y + cell.height - 1)};
  if (!wanted) {
    wrongPasswordDrawn = false;
    // Its cells of the print map are blank again, but for what the objects redrawn put there.
    constexpr std::string_view kBlanks = "              ";
    static_assert(kBlanks.size() == kWrongPassword.size());
    RecordForPrint(canvas, message.at, kBlanks, message.advance);
    canvas.Fill({area.left, area.top, area.right, area.bottom}, screenState.background);
    ForgetDrawnObjects();
    return ShowScreenObjects(screen);
  }
  if (wrongPasswordDrawn && !written.Overlaps(area)) return 0;
  RecordForPrint(canvas, message.at, kWrongPassword, message.advance);
  raster::Point at = message.at;
  for (const char c : kWrongPassword) {
    const auto code = static_cast<std::uint8_t>(c);
    if (cells) {
      canvas.PutCharacter(at, code);
    } else {
      raster::DrawCharacter(canvas, at, code, font, 0, screenState.background);
    }
    at.x += message.advance;
  }
  wrongPasswordDrawn = true;
  return 1;
}

}  // namespace

unsigned show_screenobj(const formats::ScreenRecord& screen, std::span<DrawnObject> drawn,
                        const RenderTarget& target) {
  ScreenState& state = screenState;
  const BlinkPhases phases = Blinkers();
  const std::uint16_t product = ReadProductID();
  unsigned index = 0;
  unsigned wrote = 0;
  unsigned left = screen.ObjectCount();
  for (const formats::ObjectRecord& object : screen.Objects()) {
    if (left-- == 0) break;
    board::ToggleWdi();
    const ObjectState evaluated =
        EvaluateObject(object, phases, state.flash, state.powerUp, product);
    state.flash = evaluated.flash;
    const unsigned slots = DrawnSlots(object);
    std::array<DrawnObject, formats::MultibarPart::kBars> scratch{};
    const std::span<DrawnObject> last = index + slots <= drawn.size()
                                            ? drawn.subspan(index, slots)
                                            : std::span<DrawnObject>(scratch).first(slots);
    const formats::StoredRect area = object.rect;
    const bool wasShown = last[0].drawn && !last[0].blank;
    if (wasShown && RedrawnForNeighbours(object) && written.Overlaps(area)) {
      for (DrawnObject& slot : last) slot.drawn = false;
    }
    if (RenderObjectSlots(evaluated, last, target)) {
      ++wrote;
      written.Add(area);
      if (wasShown && last[0].blank) erased.Add(area);
    }
    index += slots;
  }
  return wrote;
}

std::uint16_t CurrentScreen() {
  return firmware::SystemRegister(static_cast<unsigned>(SystemRegister::Screen));
}

void SetCurrentScreen(std::uint16_t number) {
  SetSystemRegister(static_cast<unsigned>(SystemRegister::Screen), number);
}

bool ValidateScreenNumber() {
  screenState.screenFound = FindScreen(CurrentScreen()) != nullptr;
  return screenState.screenFound;
}

void InitScreenPara() {
  // Leaving a protected screen forgets its password, before the new screen's lists run.
  screenState.passverify = PasswordGivenFor(CurrentScreen());
  screenState.updateScr = true;
  screenState.newScreen = true;
  screenState.printedOnce = false;
  ClearPrintBuff();
  ClearScreenTasks();
  ClearKeyBuffers();
  ResetPopups();
  ResetDataEntry();
  // The popup request coil of the previous screen.
  SetSystemCoil(kPopupRequestCoil, false);
}

unsigned show_screen() {
  ScreenState& state = screenState;
  if (CurrentScreen() == formats::kPasswordScreen) state.updateScr = false;
  if (ReturnFrmScrnSvr) {
    ReturnFrmScrnSvr = 0;
    state.newScreen = true;
  }
  if (state.newScreen && CurrentScreen() != formats::kPasswordScreen) EnterScreen();
  if (state.screen == nullptr) return 0;

  RedrawUnderPopup();
  written.Clear();
  erased.Clear();
  unsigned wrote = ShowScreenObjects(*state.screen);
  if (!erased.Empty()) {
    // What lay under an object that was erased is drawn again.
    written = erased;
    erased.Clear();
    wrote += ShowScreenObjects(*state.screen);
  }
  wrote += ShowWrongPassword(*state.screen);
  wrote += ShowPopup();
  state.updateScr = false;
  alarmState.alarmchange = false;
  return wrote;
}

void DisplayScreen() {
  ScreenState& state = screenState;
  PublishPlcPresence();
  if (!state.screenFound) {
    if (!state.notDefinedShown) ClearDisplay(MessagePaper());
    state.notDefinedShown = true;
    DispScrnNotDefinMsg();
    board::draw_buff();
    (void)WaitServing(kNotDefinedSteps, [] { return false; });
    ClearDisplay(MessagePaper());
    state.updateScr = true;
    state.newScreen = true;
    // A touch made while the message stood does not act on the screen that follows.
    ClearKeyBuffers();
    return;
  }
  state.notDefinedShown = false;
  show_screen();
  board::draw_buff();
  // A screen marked for printing prints once when it is entered.
  const bool printed = state.printType == formats::PrintMode::PrintOnly ||
                       state.printType == formats::PrintMode::PrintOnceThenDisplay;
  if (printed && !state.printedOnce) {
    state.printedOnce = true;
    PrintData();
  }
  state.powerUp = true;
}

namespace {
std::uint8_t trendRedraws = 0;
}  // namespace

void RequestTrendRedraw() { ++trendRedraws; }
std::uint8_t TrendRedraws() { return trendRedraws; }

void PrintData() {
  if (screenState.printType == formats::PrintMode::PrintOnly && board::ShowsPrintOnlyMessage()) {
    DispPrintingMsg();
  }
  const formats::UnitSettingsBlock& unit = ApplicationHeader().unit;
  const formats::PortFunction functions[] = {unit.port1Function, unit.port2Function};
  for (int port = 1; port <= 2; ++port) {
    if (functions[port - 1] == formats::PortFunction::Printer && PrintingData[port - 1] == 0) {
      Printing(port);
    }
  }
}

bool PasswordGivenFor(std::uint16_t number) {
  return screenState.passverify && screenState.lastScreen == number;
}

bool ScreenChangesAllowed() { return !screenState.passwordScreenUp; }

bool AcceptPassword(std::uint16_t typed) {
  ScreenState& state = screenState;
  if (!state.passwordScreenUp || typed != state.askedPassword) return false;
  state.passwordScreenUp = false;
  state.passverify = true;
  SetCurrentScreen(state.lastScreen);
  InitScreenPara();
  return true;
}

void AbortPassword() {
  ScreenState& state = screenState;
  if (!state.passwordScreenUp) return;
  state.passwordScreenUp = false;
  SetCurrentScreen(state.previousScreen != 0 ? state.previousScreen : state.lastScreen);
  InitScreenPara();
}

}  // namespace orvek::firmware
