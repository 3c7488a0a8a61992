#include "emulator/bootloader/boot_loader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "emulator/boards/b285/board_285.h"
#include "emulator/boards/board_760.h"
#include "emulator/boards/oki/board_oki.h"
#include "emulator/bootloader/image_install.h"
#include "formats/network_settings.h"

namespace orvek::emulator {

using formats::PcLinkCommand;

namespace {

constexpr std::size_t kSetupLength = sizeof(formats::DownloadSetupFrame);
constexpr std::size_t kFrameHead = sizeof(formats::DownloadDataHead);

}  // namespace

BootLoader::BootLoader(Board760& board) : BootLoader(LoaderOf(board)) {}
BootLoader::BootLoader(oki::BoardOki& board) : BootLoader(LoaderOf(board)) {}
BootLoader::BootLoader(line285::Board285& board) : BootLoader(LoaderOf(board)) {}

BootLoader::BootLoader(std::unique_ptr<LoaderBoard> board)
    : own_(std::move(board)),
      board_(*own_),
      map_(board_.Map()),
      silence_([this] { Silence(); }),
      blankChecked_([this] {
        auto then = std::exchange(afterBlankCheck_, nullptr);
        if (then && board_.Powered()) then();
      }) {
  board_.SetHost(this);
}

BootLoader::~BootLoader() {
  board_.Queue().Cancel(silence_);
  board_.Queue().Cancel(blankChecked_);
  board_.SetHost(nullptr);
  board_.Listen(nullptr);
}

bool BootLoader::FirmwareValid() const {
  return formats::HoldsDownload(map_.firmware, &board_.Flash().Contents()[map_.firmware.start]);
}

// After a reset or a power cut nothing of a part begun before counts: the flash dropped the work
// that a power cut interrupted, and only an operation that a reset left running still ends.
void BootLoader::Forget() {
  ++part_;
  board_.Queue().Cancel(silence_);
  board_.Queue().Cancel(blankChecked_);
  afterBlankCheck_ = nullptr;
  flashBusy_ = board_.Flash().Busy();
  step_ = Step::Idle;
  port_.reset();
  buffer_.clear();
  staged_.clear();
  erased_.clear();
  length_ = 0;
  received_ = 0;
  written_ = 0;
  check_ = 0;
  firmwareCheck_.reset();
  active_ = false;
  ending_ = false;
  frameUnanswered_ = false;
  trailerCleared_ = false;
  ethernet_.reset();
  ethernetDone_ = nullptr;
  ethernetEnded_ = false;
}

void BootLoader::Enter() {
  Forget();
  const LoaderBoard::HandOver handOver = board_.TakeHandOver();
  board_.Listen([this](unsigned port, std::uint8_t byte) { Received(port, byte); });
  if (handOver.command == formats::kHandOverEthernetDownload) {
    const std::optional<formats::EthernetHandOver> ethernet = board_.EthernetHandOver();
    if (ethernet && board_.Lan()) {
      DownloadParts& parts = *this;
      ethernet_ =
          std::make_unique<EthernetDownload>(*board_.Lan(), board_.Queue(), *ethernet, parts);
      return;
    }
  }
  if (handOver.command <= 0xFF && formats::IsDownloadCommand(std::uint8_t(handOver.command)) &&
      handOver.port) {
    port_ = *handOver.port;
    BeginPart(std::uint8_t(handOver.command));
  } else if (handOver.command == std::uint32_t(PcLinkCommand::NetworkSettings) && handOver.port &&
             map_.networkSettings.size != 0) {
    port_ = *handOver.port;
    BeginSettings();
  } else if (handOver.eraseApplication) {
    EraseApplication();
  } else {
    AfterStart();
  }
}

void BootLoader::AfterStart() {
  if (FirmwareValid()) {
    StartFirmware();
  } else {
    Listen(false);
  }
}

// The logger keeps its pages in the top of the application area, as much of it as its largest
// size takes; they outlive the application. The trailer goes first, so that an erase cut short
// leaves the application absent.
void BootLoader::EraseApplication() {
  const formats::FlashArea& area = map_.application;
  std::uint32_t largest = 0;
  for (const std::uint32_t size : map_.loggerSizes) largest = std::max(largest, size);
  const std::uint32_t loggerEnd = largest ? std::min(map_.loggerEnd, area.End()) : area.End();
  const std::uint32_t loggerStart = std::max(area.start, loggerEnd - std::min(largest, loggerEnd));
  step_ = Step::Erasing;
  active_ = true;
  ++part_;
  erased_.clear();
  auto done = [this] {
    active_ = false;
    erased_.clear();
    AfterStart();
  };
  auto top = [this, loggerEnd, end = area.End(), done] { Erase(loggerEnd, end, done); };
  auto bottom = [this, start = area.start, loggerStart, top] { Erase(start, loggerStart, top); };
  if (!area.hasTrailer) return bottom();
  Erase(area.TrailerAddress(), area.TrailerAddress() + 1, bottom);
}

void BootLoader::Received(unsigned port, std::uint8_t byte) {
  if (step_ == Step::Idle) return;
  if (port_ && *port_ != port) return;
  Take(port, byte);
}

void BootLoader::Send(std::uint8_t byte) { board_.Send(*port_, byte); }

void BootLoader::Listen(bool afterPart) {
  step_ = Step::Listening;
  port_.reset();
  active_ = false;
  ending_ = false;
  staged_.clear();
  if (afterPart && FirmwareValid()) {
    board_.Queue().ScheduleIn(silence_, kSilenceBeforeStart);
  } else {
    board_.Queue().Cancel(silence_);
  }
}

void BootLoader::Silence() {
  if (!board_.Powered()) return;
  // A part given up may still have an erase running; the firmware starts when it is over.
  if (flashBusy_) return board_.Queue().ScheduleIn(silence_, Milliseconds(10));
  if (ethernetEnded_) {
    ethernetEnded_ = false;
    return AfterStart();
  }
  if (step_ == Step::Listening) {
    StartFirmware();
  } else {
    Listen(true);
  }
}

void BootLoader::StartFirmware() {
  step_ = Step::Idle;
  port_.reset();
  board_.Queue().Cancel(silence_);
  board_.Listen(nullptr);
  board_.StartProcessor(map_.firmware.start);
}

void BootLoader::Take(unsigned port, std::uint8_t byte) {
  switch (step_) {
    case Step::Listening:
      if (formats::IsDownloadCommand(byte)) {
        port_ = port;
        BeginPart(byte);
      } else if (PcLinkCommand{byte} == PcLinkCommand::NetworkSettings &&
                 map_.networkSettings.size != 0 && port != LoaderBoard::kUsbPort) {
        // As the firmware, the loader takes network settings over a serial port only.
        port_ = port;
        BeginSettings();
      } else if (byte == formats::kEndOfSession && FirmwareValid()) {
        StartFirmware();
      }
      return;
    case Step::Setup:
      buffer_.push_back(byte);
      if (buffer_.size() == kSetupLength) SetupFrame();
      break;
    case Step::FirmwareCheck:
      firmwareCheck_ = byte;
      Send(byte);
      step_ = Step::Frame;
      break;
    case Step::Frame:
      // Without a length in the setup frame, a frame head of 0xCC counts as the end frame.
      if (buffer_.empty() && ((length_ != 0 && received_ == length_) ||
                              (length_ == 0 && byte == formats::DownloadEndFrame::kMarker))) {
        step_ = Step::EndCheck;
        buffer_.clear();
        return Take(port, byte);
      }
      buffer_.push_back(byte);
      if (buffer_.size() >= kFrameHead &&
          buffer_.size() ==
              kFrameHead +
                  formats::RecordAt<formats::DownloadDataHead>(buffer_.data()).DataLength() + 1) {
        DataFrame();
      }
      break;
    case Step::EndCheck:
      if (buffer_.empty()) {
        buffer_.push_back(byte);
        if (byte != formats::DownloadEndFrame::kMarker) {
          buffer_.clear();
          Send(formats::kFrameRefused);
          return Listen(true);
        }
        break;
      }
      buffer_.clear();
      EndFrame(byte);
      return;
    case Step::Settings:
      buffer_.push_back(byte);
      if (buffer_.size() == sizeof(formats::NetworkSettingsFrame)) return SettingsFrame();
      break;
    case Step::Idle:
    case Step::Committing:
    case Step::Erasing:
      return;
  }
  if (port_) board_.Queue().ScheduleIn(silence_, kSilenceInPart);
}

// The boot loader answers a command with the command itself.
void BootLoader::BeginPart(std::uint8_t command) {
  ++part_;
  active_ = false;
  command_ = PcLinkCommand(command);
  buffer_.clear();
  step_ = Step::Setup;
  Send(formats::AnswerTo(command_, formats::Speaker::BootLoader));
  board_.Queue().ScheduleIn(silence_, kSilenceInPart);
}

void BootLoader::BeginSettings() {
  ++part_;
  active_ = false;
  buffer_.clear();
  step_ = Step::Settings;
  Send(formats::AnswerTo(PcLinkCommand::NetworkSettings, formats::Speaker::BootLoader));
  board_.Queue().ScheduleIn(silence_, kSilenceInPart);
}

// The block also holds the hardware address, which the new settings must not lose.
void BootLoader::SettingsFrame() {
  const auto& frame = formats::RecordAt<formats::NetworkSettingsFrame>(buffer_.data());
  const auto* block = formats::StartOf(frame.block);
  const bool right = formats::CheckByte({block, sizeof frame.block}) == frame.check;
  if (!right) {
    buffer_.clear();
    Send(formats::kFrameRefused);
    return Listen(true);
  }
  const FlashGeometry& geometry = board_.Flash().Geometry();
  const std::uint32_t start = geometry.BlockStart(map_.networkSettings.start);
  const auto contents = board_.Flash().Contents().subspan(start, geometry.BlockSizeAt(start));
  staged_.assign(contents.begin(), contents.end());
  std::copy(block, block + sizeof frame.block,
            staged_.begin() + (map_.networkSettings.start - start));
  buffer_.clear();
  step_ = Step::Committing;
  active_ = true;
  erased_.clear();
  board_.Queue().Cancel(silence_);
  Erase(start, start + 1, [this, start] {
    flashBusy_ = true;
    board_.Flash().Program(start, staged_, ForThisPart([this] {
                             staged_.clear();
                             active_ = false;
                             Send(std::uint8_t(formats::SetupAnswer::Go));
                             Listen(true);
                           }));
  });
}

const formats::FlashArea& BootLoader::Area() const {
  switch (command_) {
    case PcLinkCommand::Firmware:
      return map_.firmware;
    case PcLinkCommand::Ladder:
      return map_.ladder;
    case PcLinkCommand::Fonts:
      return map_.fonts;
    default:
      return map_.application;
  }
}

// The product code must be the family's and the image must fit its area; the memory code is
// not checked.
void BootLoader::SetupFrame() {
  const auto& setup = formats::RecordAt<formats::DownloadSetupFrame>(buffer_.data());
  buffer_.clear();
  const std::uint16_t product = setup.productCode;
  const std::uint32_t length = setup.imageLength;
  if (setup.frameLength != kSetupLength ||
      std::ranges::find(board_.ProductCodes(), product) == board_.ProductCodes().end()) {
    Send(std::uint8_t(formats::SetupAnswer::WrongProduct));
    return Listen(true);
  }
  if (length > Area().Capacity()) {
    Send(std::uint8_t(formats::SetupAnswer::MemoryMismatch));
    return Listen(true);
  }
  length_ = length;
  received_ = 0;
  written_ = 0;
  staged_.clear();
  check_ = 0;
  firmwareCheck_.reset();
  erased_.clear();
  trailerCleared_ = !Area().hasTrailer;
  ending_ = false;
  frameUnanswered_ = false;
  active_ = true;
  // The PC sends the firmware's check byte on a serial port only.
  step_ = command_ == PcLinkCommand::Firmware && port_ != LoaderBoard::kUsbPort
              ? Step::FirmwareCheck
              : Step::Frame;
  Send(std::uint8_t(formats::SetupAnswer::Go));
  WriteBehind();
}

void BootLoader::DataFrame() {
  const std::size_t length = buffer_.size() - kFrameHead - 1;
  const std::span<const std::uint8_t> data(buffer_.data() + kFrameHead, length);
  if (formats::CheckByte(data) != buffer_.back() || received_ + length > Area().Capacity()) {
    buffer_.clear();
    Send(formats::kFrameRefused);
    return Listen(true);
  }
  check_ = formats::CheckByte(data, check_);
  staged_.insert(staged_.end(), data.begin(), data.end());
  received_ += std::uint32_t(length);
  buffer_.clear();
  frameUnanswered_ = true;
  WriteBehind();
  AnswerFrame();
}

// A frame is answered only when what is left to write fits the loader's buffer, so that the PC,
// which sends the next frame on the answer, never runs further ahead of the flash than that: the
// end frame's answer then waits for no more than one buffer's programming and erases.
void BootLoader::AnswerFrame() {
  if (!frameUnanswered_ || staged_.size() > kUnwrittenBytes) return;
  frameUnanswered_ = false;
  Send(formats::kFrameAccepted);
}

void BootLoader::EndFrame(std::uint8_t check) {
  const bool right = check == check_ && (!firmwareCheck_ || *firmwareCheck_ == check_) &&
                     (length_ == 0 || received_ == length_);
  if (!right) {
    Send(formats::kFrameRefused);
    return Listen(true);
  }
  // The PC waits for the answer as long as the flash needs.
  step_ = Step::Committing;
  ending_ = true;
  board_.Queue().Cancel(silence_);
  WriteBehind();
}

// In this order: the old length and check words go, then the image block by block; the area is
// completed only when all of it is written.
void BootLoader::WriteBehind() {
  if (flashBusy_ || !active_) return;
  const formats::FlashArea& area = Area();
  const FlashGeometry& geometry = board_.Flash().Geometry();
  if (!trailerCleared_) {
    const std::uint32_t trailer = area.TrailerAddress();
    return Erase(trailer, trailer + 1, [this] {
      trailerCleared_ = true;
      WriteBehind();
    });
  }
  if (written_ < received_) {
    const std::uint32_t at = area.start + written_;
    const std::uint32_t block = geometry.BlockStart(at);
    std::uint32_t count =
        std::min<std::uint32_t>(received_ - written_, block + geometry.BlockSizeAt(block) - at);
    // The flash takes halfwords: an odd byte waits for the next frame, unless it is the last.
    if (count % 2 != 0 && !ending_) --count;
    if (count == 0) return;
    if (!erased_.contains(block)) return Erase(at, at + count, [this] { WriteBehind(); });
    flashBusy_ = true;
    board_.Flash().Program(at, {staged_.data(), count}, ForThisPart([this, count] {
                             staged_.erase(staged_.begin(), staged_.begin() + count);
                             written_ += count;
                             AnswerFrame();
                             WriteBehind();
                           }));
    return;
  }
  if (ending_) Commit();
}

// The check word before the length, so that the length, written last, completes the area.
void BootLoader::Commit() {
  auto done = [this] {
    if (auto ethernet = std::exchange(ethernetDone_, nullptr)) {
      if (received_ != 0) ++parts_;
      active_ = false;
      ending_ = false;
      return ethernet();
    }
    ++parts_;
    Send(formats::DownloadEndFrame::kMarker);
    Listen(true);
  };
  // Over Ethernet, a part of no bytes leaves its area absent.
  if (!Area().hasTrailer || (ethernetDone_ && received_ == 0)) return done();
  const std::uint32_t trailer = Area().TrailerAddress();
  const std::array<std::uint8_t, 2> checkWord = {check_, 0xFF};
  const std::uint32_t length = received_;
  const std::array<std::uint8_t, 4> lengthWord = {std::uint8_t(length), std::uint8_t(length >> 8),
                                                  std::uint8_t(length >> 16),
                                                  std::uint8_t(length >> 24)};
  flashBusy_ = true;
  board_.Flash().Program(trailer + offsetof(formats::AreaTrailer, check), checkWord,
                         ForThisPart([this, trailer, lengthWord, done] {
                           flashBusy_ = true;
                           board_.Flash().Program(trailer, lengthWord, ForThisPart(done));
                         }));
}

std::function<void()> BootLoader::ForThisPart(std::function<void()> then) {
  return [this, part = part_, then = std::move(then)] {
    flashBusy_ = false;
    if (part == part_ && active_) return then();
    WriteBehind();
  };
}

bool BootLoader::Blank(std::uint32_t block) const {
  const auto contents =
      board_.Flash().Contents().subspan(block, board_.Flash().Geometry().BlockSizeAt(block));
  return std::ranges::all_of(contents, [](std::uint8_t byte) { return byte == 0xFF; });
}

// One block at a time, each read first: a blank one needs no erase.
void BootLoader::Erase(std::uint32_t from, std::uint32_t to, std::function<void()> then) {
  const FlashGeometry& geometry = board_.Flash().Geometry();
  for (std::uint32_t at = geometry.BlockStart(from); at < to; at += geometry.BlockSizeAt(at)) {
    if (erased_.contains(at)) continue;
    flashBusy_ = true;
    afterBlankCheck_ = ForThisPart([this, at, from, to, then] {
      if (Blank(at)) {
        erased_.insert(at);
        return Erase(from, to, then);
      }
      flashBusy_ = true;
      board_.Flash().EraseBlock(at, ForThisPart([this, at, from, to, then] {
                                  erased_.insert(at);
                                  Erase(from, to, then);
                                }));
    });
    board_.Queue().ScheduleIn(blankChecked_, kBlankCheckPerWord * (geometry.BlockSizeAt(at) / 4));
    return;
  }
  then();
}

}  // namespace orvek::emulator

namespace orvek::emulator {

namespace {

PcLinkCommand CommandOf(formats::DownUpType type) {
  switch (type) {
    case formats::DownUpType::Firmware:
      return PcLinkCommand::Firmware;
    case formats::DownUpType::Fonts:
      return PcLinkCommand::Fonts;
    case formats::DownUpType::Ladder:
    case formats::DownUpType::LadderAfterFirmware:
      return PcLinkCommand::Ladder;
    default:
      return PcLinkCommand::Application;
  }
}

}  // namespace

// The product 1 stands for two of the line's products, the 522 and the 524.
bool BootLoader::Begin(formats::DownUpType type, std::uint16_t product, std::uint32_t length,
                       std::function<void()> ready) {
  const auto codes = board_.ProductCodes();
  if (product != formats::kUploadProduct && std::ranges::find(codes, product) == codes.end()) {
    return false;
  }
  const PcLinkCommand command = CommandOf(type);
  command_ = command;
  if (length > Area().Capacity()) return false;
  ++part_;
  step_ = Step::Idle;
  length_ = length;
  received_ = 0;
  written_ = 0;
  staged_.clear();
  check_ = 0;
  firmwareCheck_.reset();
  erased_.clear();
  trailerCleared_ = false;
  ending_ = false;
  active_ = true;
  ethernetDone_ = nullptr;
  // The old length word goes first, so that an erase cut short leaves the area absent; then the
  // blocks that the part takes, before anything of it is answered.
  const formats::FlashArea& area = Area();
  auto blocks = [this, from = area.start, to = area.start + length, ready = std::move(ready)] {
    trailerCleared_ = true;
    Erase(from, to, [this, ready] {
      ready();
      WriteBehind();
    });
  };
  if (!area.hasTrailer) {
    blocks();
  } else {
    Erase(area.TrailerAddress(), area.TrailerAddress() + 1, blocks);
  }
  return true;
}

void BootLoader::Take(std::span<const std::uint8_t> data) {
  if (!active_ || received_ + data.size() > length_) return;
  check_ = formats::CheckByte(data, check_);
  staged_.insert(staged_.end(), data.begin(), data.end());
  received_ += std::uint32_t(data.size());
  WriteBehind();
}

std::uint32_t BootLoader::Written() const { return written_; }

void BootLoader::Complete(std::function<void()> done) {
  ethernetDone_ = std::move(done);
  ending_ = true;
  WriteBehind();
}

// Nothing of a part cut short is written any more; the firmware starts, if it is whole, once the
// flash is idle.
void BootLoader::End() {
  if (!ending_) active_ = false;
  ethernetEnded_ = true;
  board_.Queue().ScheduleIn(silence_, Milliseconds(1));
}

}  // namespace orvek::emulator
