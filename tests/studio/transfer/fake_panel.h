// A panel on the far end of an in-memory link: it answers the PC link as the running firmware
// and the boot loader do, keeps what it was sent, and can be told to misbehave.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/pc_link.h"
#include "platform/os/bytes.h"
#include "studio/transfer/link.h"
#include "studio/transfer/session.h"
#include "tests/support/manual_clock.h"

namespace orvek::test {

class RecordingView : public transfer::TransferView {
 public:
  void ShowStatus(std::string_view text) override { statuses.emplace_back(text); }
  void ShowProgress(unsigned frame, unsigned total, bool upload) override {
    lastFrame = frame;
    lastTotal = total;
    lastUpload = upload;
  }
  void ClearProgress() override { lastFrame = 0; }

  std::string Last() const { return statuses.empty() ? "" : statuses.back(); }

  std::vector<std::string> statuses;
  unsigned lastFrame = 0;
  unsigned lastTotal = 0;
  bool lastUpload = false;
};

/// What the link does with each byte: sends it to the panel, whose answers wait to be read. A
/// read that cannot be filled lets the whole time-out pass on the clock.
class FakeLink : public transfer::Link {
 public:
  explicit FakeLink(ManualClock& clock) : clock_(clock) {}

  Status Write(ByteView bytes) override {
    if (failWrites) return Failure("write failed");
    written.insert(written.end(), bytes.begin(), bytes.end());
    for (const std::uint8_t byte : bytes) {
      if (onByte) onByte(byte);
    }
    return {};
  }
  Bytes Read(std::size_t count, os::Duration timeout) override {
    Bytes got;
    while (got.size() < count && got.size() < chunk && !answers.empty()) {
      got.push_back(answers.front());
      answers.pop_front();
    }
    // A slow line hands over a piece at a time; a silent one lets the time-out pass.
    if (got.size() < count) clock_.Sleep(answers.empty() ? timeout : std::chrono::milliseconds(10));
    return got;
  }
  void DiscardInput() override { answers.clear(); }

  void Answer(ByteView bytes) { answers.insert(answers.end(), bytes.begin(), bytes.end()); }
  void Answer(std::uint8_t byte) { answers.push_back(byte); }

  std::function<void(std::uint8_t)> onByte;
  std::deque<std::uint8_t> answers;
  Bytes written;
  bool failWrites = false;
  std::size_t chunk = SIZE_MAX;  ///< The most that one read takes.

 private:
  ManualClock& clock_;
};

/// The download side of a panel: firmware and boot loader.
class FakeDownloadPanel {
 public:
  explicit FakeDownloadPanel(FakeLink& link) : link_(link) {
    link_.onByte = [this](std::uint8_t byte) { Take(byte); };
  }

  // What the panel does.
  bool runningFirmware = true;      ///< Answers command + 2 and wants the word first.
  bool silent = false;              ///< Answers nothing at all.
  std::uint8_t setupAnswer = 0x01;  ///< To every setup frame.
  bool echoCheck = true;            ///< Echoes the firmware's check byte.
  std::uint8_t revision = 0;        ///< 3: a boot loader of hardware revision 1.
  unsigned refuseFrame = 0;         ///< The frame it claims to have received damaged.
  std::function<void(unsigned frame)> onFrame;

  // What it was sent, by command.
  struct Received {
    std::uint8_t command = 0;
    Bytes setup;
    Bytes image;
    bool endAccepted = false;
  };
  std::vector<Received> parts;
  int tevoWords = 0;

 private:
  enum class State { Idle, Word, Setup, Check, Frames, End, Done };

  void Take(std::uint8_t byte) {
    if (silent) return;
    pending_.push_back(byte);
    switch (state_) {
      case State::Idle:
      case State::Done:
        if (formats::IsPcLinkCommand(byte)) {
          command_ = byte;
          pending_.clear();
          if (runningFirmware) {
            link_.Answer(static_cast<std::uint8_t>(byte + 2));
            state_ = State::Word;
          } else {
            Start();
          }
        } else {
          pending_.clear();
        }
        break;
      case State::Word:
        if (pending_.size() == formats::kTevoWord.size()) {
          ++tevoWords;
          const bool right =
              std::equal(pending_.begin(), pending_.end(), formats::kTevoWord.begin());
          pending_.clear();
          if (right) {
            Start();
          } else {
            state_ = State::Idle;
          }
        }
        break;
      case State::Setup:
        if (pending_.size() == sizeof(formats::DownloadSetupFrame)) {
          parts.back().setup = pending_;
          pending_.clear();
          link_.Answer(setupAnswer);
          if (setupAnswer != 0x01) {
            state_ = State::Idle;
          } else {
            state_ = command_ == 0x99 ? State::Check : State::Frames;
          }
        }
        break;
      case State::Check:
        if (echoCheck) link_.Answer(byte);
        pending_.clear();
        state_ = State::Frames;
        break;
      case State::Frames: {
        const std::size_t length = Length();
        if (pending_[0] == 0xCC && parts.back().image.size() >= length) {
          state_ = State::End;
          break;
        }
        const std::size_t n = pending_[0] == 0 ? 256 : pending_[0];
        if (pending_.size() < n + 4) break;
        ++frame_;
        const ByteView data = ByteView(pending_).subspan(3, n);
        const bool good = formats::CheckByte(data) == pending_.back() && frame_ != refuseFrame;
        if (good) parts.back().image.insert(parts.back().image.end(), data.begin(), data.end());
        pending_.clear();
        if (onFrame) onFrame(frame_);
        link_.Answer(good ? std::uint8_t{0x01} : std::uint8_t{0xFF});
        if (!good) state_ = State::Idle;
        break;
      }
      case State::End:
        parts.back().endAccepted = formats::CheckByte(parts.back().image) == byte;
        link_.Answer(parts.back().endAccepted ? std::uint8_t{0xCC} : std::uint8_t{0xFF});
        pending_.clear();
        state_ = State::Done;
        break;
    }
  }

  void Start() {
    link_.Answer(static_cast<std::uint8_t>(command_ + revision));
    parts.push_back({.command = command_});
    frame_ = 0;
    state_ = State::Setup;
  }

  std::size_t Length() const {
    const Bytes& setup = parts.back().setup;
    return setup[10] | setup[11] << 8 | setup[12] << 16 | std::size_t{setup[13]} << 24;
  }

  FakeLink& link_;
  State state_ = State::Idle;
  std::uint8_t command_ = 0;
  unsigned frame_ = 0;
  Bytes pending_;
};

/// The upload side of a panel's running firmware.
class FakeUploadPanel {
 public:
  FakeUploadPanel(FakeLink& link, Bytes application, Bytes logged = {})
      : application(std::move(application)), logged(std::move(logged)), link_(link) {
    link_.onByte = [this](std::uint8_t byte) { Take(byte); };
  }

  Bytes application;  ///< The application area from its first byte, longer than the image.
  Bytes logged;       ///< The logger's RAM pages and flash, as the size code selects them.
  std::uint8_t sizeCode = 0;
  bool silent = false;
  int wordsToIgnore = 0;  ///< As if noise had spoilt the word.
  unsigned damageFrame = 0;
  unsigned lastFrameSent = 0;  ///< It falls silent after this frame, when not 0.
  std::function<void(unsigned frame)> onFrame;

  int hellos = 0;
  bool released = false;

 private:
  void Take(std::uint8_t byte) {
    if (silent) return;
    if (awaitingWord_) {
      word_.push_back(byte);
      if (word_.size() < 4) return;
      awaitingWord_ = false;
      if (wordsToIgnore > 0) {
        --wordsToIgnore;
        return;
      }
      link_.Answer(0xBB);
      position_ = 0;
      frame_ = 0;
      total_ = 0;
      logging_ = false;
      SendApplicationFrame();
      return;
    }
    switch (byte) {
      case 0xBB:
        ++hellos;
        awaitingWord_ = true;
        word_.clear();
        link_.Answer(0xBD);
        break;
      case 0x01:
        if (logging_ && position_ < logged.size()) {
          SendLogFrame();
        } else if (!logging_ && position_ < Length()) {
          SendApplicationFrame();
        }
        break;
      case 0xAA:
        logging_ = true;
        position_ = 0;
        total_ = 0;
        link_.Answer(0xAA);
        SendLogFrame();
        break;
      case 0x55:
      case 0xFF:
        released = true;
        break;
      default:
        break;
    }
  }

  std::uint32_t Length() const {
    return application[0] | application[1] << 8 | application[2] << 16 |
           std::uint32_t{application[3]} << 24;
  }

  void SendFrame(ByteView head, ByteView data, bool end) {
    ++frame_;
    if (lastFrameSent != 0 && frame_ > lastFrameSent) return;
    if (onFrame) onFrame(frame_);
    std::uint8_t check = formats::CheckByte(data);
    total_ ^= check;
    if (frame_ == damageFrame) check ^= 0x5A;
    link_.Answer(head);
    link_.Answer(data);
    link_.Answer(check);
    if (end) {
      link_.Answer(0xDD);
      link_.Answer(total_);
    }
  }

  void SendApplicationFrame() {
    const ByteView data = ByteView(application).subspan(position_, 1000);
    position_ += 1000;
    const std::uint8_t head[] = {0xE8, 0x03};
    SendFrame(head, data, position_ >= Length());
  }

  void SendLogFrame() {
    const ByteView data = ByteView(logged).subspan(position_, 8192);
    position_ += 8192;
    const std::uint8_t head[] = {0x00, 0x20, sizeCode};
    SendFrame(head, data, position_ >= logged.size());
  }

  FakeLink& link_;
  bool awaitingWord_ = false;
  Bytes word_;
  bool logging_ = false;
  std::size_t position_ = 0;
  unsigned frame_ = 0;
  std::uint8_t total_ = 0;
};

}  // namespace orvek::test
