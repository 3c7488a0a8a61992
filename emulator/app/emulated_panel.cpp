#include "emulator/app/emulated_panel.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <QPainter>

#include "emulator/bootloader/image_install.h"

namespace orvek::emulator {

namespace {

// The caller names the file in front of the message.
std::vector<std::uint8_t> ReadImage(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw std::runtime_error("there is no image file");
  }
  std::optional<std::vector<std::uint8_t>> bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const std::runtime_error&) {
    throw std::runtime_error("the image cannot be read");
  }
  if (!bytes || bytes->empty()) throw std::runtime_error("the image is empty");
  return std::move(*bytes);
}

void CheckLinks(const EmulatorOptions& options) {
  for (const auto* link : {&options.com1, &options.com2}) {
    if (*link) PtyLink::CheckFree(**link);
  }
}

}  // namespace

// The links and the time file come first, so that a refused one leaves no new state folder
// behind.
EmulatedPanel::EmulatedPanel(const EmulatorOptions& options, bool window)
    : vertical_(options.vertical), id_(options.Id()) {
  CheckLinks(options);
  if (options.clock) time_ = std::make_unique<TimeFile>(*options.clock);
  if (options.model) {
    auto board = std::make_unique<Board760>(*options.model, StateFolder(options.state));
    bootLoader_ = std::make_unique<BootLoader>(*board);
    if (options.eth) ethernet_ = std::make_unique<TapLink>(board->Lan(), *options.eth);
    if (options.usb) {
      usb_ = std::make_unique<UsbSocketLink>(*board, options.usb->string());
    }
    panel_ = std::move(board);
    board_ = panel_.get();
  } else if (options.line285) {
    auto board = std::make_unique<line285::Board285>(*options.line285, StateFolder(options.state));
    bootLoader_ = std::make_unique<BootLoader>(*board);
    panel_ = std::move(board);
    board_ = panel_.get();
  } else {
    unit_ = std::make_unique<oki::BoardOki>(*options.unit, StateFolder(options.state));
    bootLoader_ = std::make_unique<BootLoader>(*unit_);
    board_ = unit_.get();
  }
  InstallImages(options);
  if (options.boardSetting) {
    board_->Flash().Contents()[formats::board760::kBoardSettingAddress] = *options.boardSetting;
  }
  if (options.network) {
    const formats::FlashMap& map = options.Flash();
    std::memcpy(&board_->Flash().Contents()[map.networkSettings.start], &*options.network,
                sizeof *options.network);
  }
  if (options.com1) links_.push_back(std::make_unique<PtyLink>(board_->Serial(1), *options.com1));
  if (options.com2) links_.push_back(std::make_unique<PtyLink>(board_->Serial(2), *options.com2));
  std::vector<PtyLink*> links;
  for (const auto& link : links_) links.push_back(link.get());
  // A window keeps its own time; a script follows the wall clock only for the sake of a link.
  runner_ = std::make_unique<PanelRunner>(*board_, links, !window && HasLinks(), ethernet_.get(),
                                          usb_.get());
  if (time_) runner_->KeepTimeIn(*time_);
  if (options.calibrate && unit_) {
    // The finger lies in the middle of the controller's readings, whatever the calibration.
    unit_->TouchMiddle();
    touchedAt_ = board_->Now();
  } else if (options.calibrate) {
    Touch(ViewWidth() / 2, ViewHeight() / 2);
  }
  board_->PowerUp();
}

EmulatedPanel::~EmulatedPanel() {
  try {
    Close();
  } catch (const std::runtime_error&) {
  }
}

void EmulatedPanel::Close() {
  for (Event* event : {&lift_, &unitLift_, &press_, &keyLift_, &keyPress_}) {
    board_->Queue().Cancel(*event);
  }
  links_.clear();
  ethernet_.reset();
  usb_.reset();
  board_->PowerDown();
}

// As a download leaves them, so that the areas carry their length and check words.
void EmulatedPanel::InstallImages(const EmulatorOptions& options) {
  const formats::FlashMap& map = options.Flash();
  const std::pair<const std::optional<std::filesystem::path>*, const formats::FlashArea*> images[] =
      {{&options.firmware, &map.firmware},
       {&options.ladder, &map.ladder},
       {&options.application, &map.application},
       {&options.fonts, &map.fonts}};
  for (const auto& [path, area] : images) {
    if (!*path) continue;
    std::filesystem::path elf = **path;
    elf.replace_extension(".elf");
    if (elf != **path && std::filesystem::exists(elf)) symbols_.AddElf(elf);
    try {
      InstallImage(board_->Flash(), *area, ReadImage(**path));
    } catch (const std::runtime_error& error) {
      throw std::runtime_error(path->value().string() + ": " + error.what());
    }
  }
}

// The glass of a graphic display has its pixels; a character display's, a cell of 6 x 8 a
// character.
QSize EmulatedPanel::GlassSize() const {
  if (!unit_) return {};
  if (const oki::BandDisplay* display = unit_->Display()) {
    return {display->Columns(), display->Rows()};
  }
  if (const oki::CharacterDisplay* characters = unit_->Characters()) {
    return {characters->Columns() * kCellWidth, characters->Lines() * kCellHeight};
  }
  return {};
}

int EmulatedPanel::FaceWidth() const {
  const QSize glass = GlassSize();
  if (glass.isEmpty()) return Face::kWidth;
  return std::max(Face::kWidth, glass.width() * Face::kDisplayScale + 2 * Face::kDisplayMargin);
}
int EmulatedPanel::FaceHeight() const {
  const QSize glass = GlassSize();
  if (glass.isEmpty()) return Face::kHeight;
  return Face::kHeight + glass.height() * Face::kDisplayScale + Face::kDisplayMargin;
}

int EmulatedPanel::ViewWidth() const {
  const int width = panel_ ? panel_->DisplayWidth() : FaceWidth();
  const int height = panel_ ? panel_->DisplayHeight() : FaceHeight();
  return vertical_ ? height : width;
}
int EmulatedPanel::ViewHeight() const {
  const int width = panel_ ? panel_->DisplayWidth() : FaceWidth();
  const int height = panel_ ? panel_->DisplayHeight() : FaceHeight();
  return vertical_ ? width : height;
}

QImage EmulatedPanel::Screen() const {
  const LcdPicture picture = panel_->Picture();
  const int width = picture.width ? picture.width : panel_->DisplayWidth();
  const int height = picture.width ? picture.height : panel_->DisplayHeight();
  QImage frame(width, height, QImage::Format_RGB32);
  frame.fill(Qt::black);
  // A board that is switched off shows a dark screen, whatever its controller last held.
  const int rows = board_->Powered() ? picture.height : 0;
  for (int y = 0; y < rows; ++y) {
    auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
    for (int x = 0; x < picture.width; ++x) {
      const raster::Rgb rgb = picture.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      row[x] = qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb));
    }
  }
  return frame;
}

// A lamp lights when its line is on and the unit has power: the inputs in green, the outputs in
// amber, the LEDs in red, in rows from the top, numbered from the left in groups of four.
QImage EmulatedPanel::UnitFace() const {
  QImage face(FaceWidth(), FaceHeight(), QImage::Format_RGB32);
  face.fill(QColor(40, 44, 52));
  QPainter painter(&face);
  painter.setPen(QColor(20, 20, 20));
  const bool powered = board_->Powered();
  const auto row = [&](int top, unsigned count, QColor lit, auto on) {
    for (unsigned n = 0; n < count; ++n) {
      painter.setBrush(powered && on(n) ? lit : QColor(70, 70, 70));
      painter.drawEllipse(Face::LampLeft(n), top, Face::kLamp, Face::kLamp);
    }
  };
  namespace data = formats::oki::board_data;
  row(Face::kInputsRow, data::kInputs, QColor(80, 220, 80), [&](unsigned n) { return inputs_[n]; });
  row(Face::kOutputsRow, data::kOutputs, QColor(250, 160, 40),
      [&](unsigned n) { return unit_->OutputOn(n); });
  row(Face::kLedsRow, static_cast<unsigned>(unit_->Leds()), QColor(240, 60, 60),
      [&](unsigned n) { return unit_->LedLit(n); });
  // The glass: dark pixels on a light green ground, blank while the display is off.
  const QSize glass = GlassSize();
  if (!glass.isEmpty()) {
    const int scale = Face::kDisplayScale;
    const int left = (face.width() - glass.width() * scale) / 2;
    const int top = Face::kHeight;
    const bool on = unit_->Display() ? unit_->Display()->On() : unit_->Characters()->On();
    const bool shown = powered && on;
    painter.setPen(Qt::NoPen);
    painter.setBrush(shown ? QColor(178, 196, 150) : QColor(90, 100, 80));
    painter.drawRect(left, top, glass.width() * scale, glass.height() * scale);
    if (shown) {
      const LcdPicture picture = unit_->Picture();
      painter.setBrush(QColor(30, 36, 40));
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          const std::size_t at = std::size_t(y) * std::size_t(picture.width) + std::size_t(x);
          if (picture.pixels[at] == raster::kBlackRgb)
            painter.drawRect(left + x * scale, top + y * scale, scale, scale);
        }
      }
    }
  }
  return face;
}

// Upright, the view's (x, y) is the frame's column width - 1 - y, row x.
QImage EmulatedPanel::Picture() const {
  const QImage frame = panel_ ? Screen() : UnitFace();
  if (!vertical_) return frame;
  const int width = frame.width(), height = frame.height();
  QImage upright(height, width, QImage::Format_RGB32);
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < height; ++x) upright.setPixel(x, y, frame.pixel(width - 1 - y, x));
  }
  return upright;
}

std::optional<QPoint> EmulatedPanel::GlassPixel(int column, int line) const {
  const oki::BandDisplay* display = unit_->Display();
  if (unit_->TouchScreen() == nullptr || display == nullptr) return std::nullopt;
  const int scale = Face::kDisplayScale;
  const int left = (FaceWidth() - display->Columns() * scale) / 2;
  const int top = Face::kHeight;
  if (column < left || line < top) return std::nullopt;
  const int x = (column - left) / scale, y = (line - top) / scale;
  if (x >= display->Columns() || y >= display->Rows()) return std::nullopt;
  return QPoint(x, y);
}

// The finger lands where the unit's stored calibration places the glass's pixel under it.
bool EmulatedPanel::TouchGlass(int column, int line) {
  const std::optional<QPoint> pixel = GlassPixel(column, line);
  if (!pixel) return false;
  if (unitLift_.Pending()) {
    unit_->Queue().Cancel(unitLift_);
  } else if (!unit_->Touching()) {
    touchedAt_ = board_->Now();
  }
  return unit_->TouchAt(pixel->x(), pixel->y());
}

// A press that comes while a quick click is still held, or while one waits, waits for its turn,
// so that two quick clicks are two touches and not one that moved. Moving while pressed moves
// the touch that waits.
bool EmulatedPanel::Touch(int x, int y) {
  const bool waiting = lift_.Pending() || unitLift_.Pending() || !queuedTouches_.empty();
  if (waiting) {
    bool onScreen = TouchScreen() != nullptr;
    if (unit_) {
      const int column = vertical_ ? FaceWidth() - 1 - y : x;
      const int line = vertical_ ? x : y;
      onScreen = GlassPixel(column, line).has_value();
    }
    if (onScreen) {
      if (queuedTouches_.empty() || queuedTouches_.back().released) {
        queuedTouches_.push_back({.x = x, .y = y});
      } else {
        queuedTouches_.back().x = x;
        queuedTouches_.back().y = y;
      }
      if (unit_) pressing_ = true;
      return true;
    }
  }
  return TouchNow(x, y);
}

bool EmulatedPanel::TouchNow(int x, int y) {
  if (unit_) {
    const int column = vertical_ ? FaceWidth() - 1 - y : x;
    const int line = vertical_ ? x : y;
    if (TouchGlass(column, line)) return true;
    unsigned n = 0;
    while (n < inputs_.size() && column >= Face::LampLeft(n) + Face::kLamp) ++n;
    const bool onLamp = line >= Face::kInputsRow && line < Face::kInputsRow + Face::kLamp &&
                        n < inputs_.size() && column >= Face::LampLeft(n);
    // A press switches the input under it; moving while pressed, from a lamp or beside it,
    // switches nothing.
    if (onLamp && !pressing_) {
      inputs_.flip(n);
      unit_->SetDigitalInput(n, inputs_[n]);
    }
    pressing_ = true;
    return onLamp;
  }
  TouchController* touch = TouchScreen();
  if (!touch) return false;
  if (lift_.Pending()) {
    panel_->Queue().Cancel(lift_);
  } else if (!touch->Touched()) {
    touchedAt_ = board_->Now();
  }
  if (vertical_) {
    touch->Touch({panel_->DisplayWidth() - 1 - y, x});
  } else {
    touch->Touch({x, y});
  }
  return true;
}

void EmulatedPanel::Release() {
  if (!queuedTouches_.empty()) {
    queuedTouches_.back().released = true;
    pressing_ = false;
    return;
  }
  ReleaseNow();
}

void EmulatedPanel::ReleaseNow() {
  if (unit_) {
    pressing_ = false;
    // A quick click stays on the glass until the scan has read both places twice.
    if (!unit_->Touching() || unitLift_.Pending()) return;
    const PanelTime held = board_->Now() - touchedAt_;
    if (held >= kShortestUnitTouch) {
      unit_->LiftTouch();
    } else {
      unit_->Queue().ScheduleIn(unitLift_, kShortestUnitTouch - held);
    }
    return;
  }
  TouchController* touch = TouchScreen();
  if (!touch || !touch->Touched() || lift_.Pending()) return;
  const PanelTime held = board_->Now() - touchedAt_;
  if (held >= kShortestTouch) {
    touch->Release();
  } else {
    panel_->Queue().ScheduleIn(lift_, kShortestTouch - held);
  }
}

void EmulatedPanel::Lift() {
  if (unit_) {
    unit_->LiftTouch();
  } else {
    TouchScreen()->Release();
  }
  if (!queuedTouches_.empty()) board_->Queue().ScheduleIn(press_, kShortestLift);
}

void EmulatedPanel::PressQueued() {
  const QueuedClick click = queuedTouches_.front();
  queuedTouches_.pop_front();
  TouchNow(click.x, click.y);
  // A click let go while it waited is let go once it has been held; one still held waits for
  // the window's release. Only a click let go has another behind it.
  if (click.released) ReleaseNow();
}

bool EmulatedPanel::PressKey(int key) {
  Keypad* keys = Keys();
  if (!keys || key < 1 || key > keys->Keys()) return false;
  if (keyLift_.Pending() || !queuedKeys_.empty()) {
    if (queuedKeys_.empty() || queuedKeys_.back().released) queuedKeys_.emplace_back();
    queuedKeys_.back().keys.insert(key);
    return true;
  }
  if (!!keys->Pressed().empty()) keyPressedAt_ = board_->Now();
  return keys->Press(key);
}

void EmulatedPanel::ReleaseKeys() {
  if (!Keys()) return;
  if (!queuedKeys_.empty()) {
    queuedKeys_.back().released = true;
    return;
  }
  ReleaseKeysNow();
}

void EmulatedPanel::ReleaseKeysNow() {
  if (!!Keys()->Pressed().empty() || keyLift_.Pending()) return;
  const PanelTime held = board_->Now() - keyPressedAt_;
  if (held >= kShortestKey) {
    Keys()->ReleaseAll();
  } else {
    board_->Queue().ScheduleIn(keyLift_, kShortestKey - held);
  }
}

void EmulatedPanel::LiftKeys() {
  Keys()->ReleaseAll();
  if (!queuedKeys_.empty()) board_->Queue().ScheduleIn(keyPress_, kShortestLift);
}

void EmulatedPanel::PressQueuedKey() {
  const QueuedClick click = queuedKeys_.front();
  queuedKeys_.pop_front();
  keyPressedAt_ = board_->Now();
  for (const int key : click.keys) Keys()->Press(key);
  if (click.released) ReleaseKeysNow();
}

std::size_t EmulatedPanel::Leds() const { return panel_ ? panel_->Leds() : unit_->Leds(); }

bool EmulatedPanel::LedLit(std::size_t led) const {
  return panel_ ? panel_->LedLit(led) : unit_->LedLit(unsigned(led));
}

void EmulatedPanel::SetPower(bool on) {
  if (on) {
    board_->PowerUp();
  } else {
    board_->PowerDown();
  }
}

void EmulatedPanel::PowerCycle() {
  board_->PowerDown();
  board_->PowerUp();
}

}  // namespace orvek::emulator
