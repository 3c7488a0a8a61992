#include "emulator/app/emulated_panel.h"

#include <cstring>
#include <stdexcept>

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

// The links are looked at first, so that a refused one leaves no new state folder behind.
EmulatedPanel::EmulatedPanel(const EmulatorOptions& options, bool window)
    : vertical_(options.vertical),
      board_((CheckLinks(options),
              std::make_unique<Board760>(*options.model, StateFolder(options.state)))) {
  bootLoader_ = std::make_unique<BootLoader>(*board_);
  InstallImages(options);
  if (options.boardSetting) {
    board_->Flash().Contents()[formats::board760::kBoardSettingAddress] = *options.boardSetting;
  }
  if (options.network) {
    const formats::FlashMap& map = *options.model->flash;
    std::memcpy(&board_->Flash().Contents()[map.networkSettings.start], &*options.network,
                sizeof *options.network);
  }
  if (options.eth) ethernet_ = std::make_unique<TapLink>(board_->Lan(), *options.eth);
  if (options.com1) links_.push_back(std::make_unique<PtyLink>(board_->Uart1(), *options.com1));
  if (options.com2) links_.push_back(std::make_unique<PtyLink>(board_->Uart2(), *options.com2));
  std::vector<PtyLink*> links;
  for (const auto& link : links_) links.push_back(link.get());
  // A window keeps its own time; a script follows the wall clock only for the sake of a link.
  runner_ = std::make_unique<PanelRunner>(*board_, links, !window && HasLinks(), ethernet_.get());
  if (options.calibrate) Touch(ViewWidth() / 2, ViewHeight() / 2);
  board_->PowerUp();
}

EmulatedPanel::~EmulatedPanel() {
  try {
    Close();
  } catch (const std::runtime_error&) {
  }
}

void EmulatedPanel::Close() {
  board_->Queue().Cancel(lift_);
  links_.clear();
  ethernet_.reset();
  board_->PowerDown();
}

// As a download leaves them, so that the areas carry their length and check words.
void EmulatedPanel::InstallImages(const EmulatorOptions& options) {
  const formats::FlashMap& map = *options.model->flash;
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

int EmulatedPanel::ViewWidth() const {
  return vertical_ ? board_->Model().height : board_->Model().width;
}
int EmulatedPanel::ViewHeight() const {
  return vertical_ ? board_->Model().width : board_->Model().height;
}

// Upright, the view's (x, y) is the frame's column width - 1 - y, row x.
QImage EmulatedPanel::Picture() const {
  const LcdPicture picture = board_->Lcd().Picture();
  const int width = picture.width ? picture.width : board_->Model().width;
  const int height = picture.width ? picture.height : board_->Model().height;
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
  if (!vertical_) return frame;
  QImage upright(height, width, QImage::Format_RGB32);
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < height; ++x) upright.setPixel(x, y, frame.pixel(width - 1 - y, x));
  }
  return upright;
}

bool EmulatedPanel::Touch(int x, int y) {
  TouchController* touch = board_->Touch();
  if (!touch) return false;
  if (lift_.Pending()) {
    board_->Queue().Cancel(lift_);
  } else if (!touch->Touched()) {
    touchedAt_ = board_->Now();
  }
  if (vertical_) {
    touch->Touch({board_->Model().width - 1 - y, x});
  } else {
    touch->Touch({x, y});
  }
  return true;
}

void EmulatedPanel::Release() {
  TouchController* touch = board_->Touch();
  if (!touch || !touch->Touched() || lift_.Pending()) return;
  const PanelTime held = board_->Now() - touchedAt_;
  if (held >= kShortestTouch) {
    touch->Release();
  } else {
    board_->Queue().ScheduleIn(lift_, kShortestTouch - held);
  }
}

bool EmulatedPanel::PressKey(int key) { return board_->Keys() && board_->Keys()->Press(key); }

void EmulatedPanel::ReleaseKeys() {
  if (board_->Keys()) board_->Keys()->ReleaseAll();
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
