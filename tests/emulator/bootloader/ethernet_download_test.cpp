// The boot loader's download over Ethernet, with the PC played frame by frame on the controller's
// cable: no network is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/board_760.h"
#include "formats/down_up.h"
#include "formats/flash_map.h"
#include "formats/hand_over.h"
#include "tests/support/folders.h"

namespace orvek::emulator {
namespace {

using Bytes = std::vector<std::uint8_t>;
using formats::DownUpType;

const Bytes kPanelMac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
const Bytes kPcMac = {0x02, 0xAA, 0xBB, 0xCC, 0xDD, 0x01};
const Bytes kPanelIp = {192, 0, 2, 10}, kPcIp = {192, 0, 2, 1};
constexpr std::uint16_t kDownloadPort = 5000;
const Bytes kOk = {'O', 'K', 0};
const Bytes kError = {'E', 'R', 'R', 'O', 'R', 0};

enum Flag : std::uint8_t { kFin = 1, kSyn = 2, kRst = 4, kPsh = 8, kAck = 16 };

std::uint16_t Get16(const Bytes& bytes, std::size_t at) {
  return std::uint16_t(bytes[at] << 8 | bytes[at + 1]);
}
std::uint32_t Get32(const Bytes& bytes, std::size_t at) {
  return std::uint32_t(Get16(bytes, at)) << 16 | Get16(bytes, at + 2);
}
void Put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = std::uint8_t(value >> 8);
  bytes[at + 1] = std::uint8_t(value);
}
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  Put16(bytes, at, std::uint16_t(value >> 16));
  Put16(bytes, at + 2, std::uint16_t(value));
}
std::uint16_t Sum(const Bytes& bytes, std::size_t from, std::size_t count, std::uint32_t sum = 0) {
  for (std::size_t i = 0; i < count; i += 2) {
    sum += std::uint32_t(bytes[from + i] << 8) | (i + 1 < count ? bytes[from + i + 1] : 0);
  }
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return std::uint16_t(sum);
}

Bytes StartFrame(std::uint16_t product, std::uint32_t length, DownUpType type,
                 std::uint16_t direction = 0) {
  formats::DownUpStartFrame frame = {.product = product,
                                     .direction = direction,
                                     .byteCount = length,
                                     .frameCount = formats::DownUpFrames(length),
                                     .type = std::uint8_t(type)};
  const auto* bytes = formats::StartOf(frame);
  return {bytes, bytes + sizeof frame};
}

Bytes Pattern(std::size_t length, unsigned seed) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = std::uint8_t(i * 7 + seed + i / 253);
  return bytes;
}

/// The PC's end of the cable: one TCP connection at a time to the download port, whose segments
/// it builds itself. What the panel sends waits until the test pumps it.
class Pc final : public FramePeer {
 public:
  explicit Pc(LanController& lan) : lan_(lan) { lan_.Attach(this); }
  ~Pc() override { lan_.Attach(nullptr); }

  void Transmitted(std::span<const std::uint8_t> frame) override {
    arrived_.emplace_back(frame.begin(), frame.end());
  }

  /// The SYN of a new connection from `port`, not yet sent.
  Bytes Syn(std::uint16_t port) {
    port_ = port;
    sequence_ = 1000u * port;
    received_.clear();
    synAcknowledged_ = false;
    finReceived_ = false;
    Bytes syn = Segment(kSyn, {}, {2, 4, 0x05, 0xB4});  // MSS 1460
    sequence_ += 1;
    return syn;
  }
  void Deliver(const Bytes& frame) { (void)lan_.Receive(frame); }
  void Send(const Bytes& data) {
    Deliver(Segment(kPsh | kAck, data));
    sequence_ += std::uint32_t(data.size());
  }
  void Close() {
    Deliver(Segment(kFin | kAck, {}));
    sequence_ += 1;
  }
  /// Sends `data` from `sequence`, which may lie before the next new byte: a segment sent again,
  /// whole or in part.
  void SendFrom(std::uint32_t sequence, const Bytes& data) {
    Deliver(Segment(kPsh | kAck, data, {}, sequence));
    sequence_ = std::max(sequence_, sequence + std::uint32_t(data.size()));
  }
  /// The panel's next segment with data is lost on the way.
  void LoseNextAnswer() { loseAnswer_ = true; }

  /// Takes in what the panel sent, acknowledging it.
  void Pump() {
    while (!arrived_.empty()) {
      const Bytes frame = std::move(arrived_.front());
      arrived_.pop_front();
      if (frame.size() < 54 || Get16(frame, 12) != 0x0800 || frame[23] != 6) continue;
      const std::size_t tcp = 14 + std::size_t(frame[14] & 0x0F) * 4;
      if (Get16(frame, tcp + 2) != port_) continue;
      const std::uint8_t flags = frame[tcp + 13];
      const std::uint32_t sequence = Get32(frame, tcp + 4);
      const std::size_t data = tcp + std::size_t(frame[tcp + 12] >> 4) * 4;
      const std::size_t end = 14 + Get16(frame, 16);
      if (loseAnswer_ && end > data) {
        loseAnswer_ = false;
        continue;
      }
      if (flags & kSyn) {
        acknowledgement_ = sequence + 1;
        synAcknowledged_ = true;
      } else if (sequence == acknowledgement_) {
        received_.insert(received_.end(), frame.begin() + long(data), frame.begin() + long(end));
        acknowledgement_ += std::uint32_t(end - data);
        if (flags & kFin) {
          acknowledgement_ += 1;
          finReceived_ = true;
        }
      }
      if ((flags & kSyn) || end > data || (flags & kFin)) Deliver(Segment(kAck, {}));
    }
  }

  Bytes Take() { return std::exchange(received_, {}); }
  bool Connected() const { return synAcknowledged_; }
  std::uint32_t Sequence() const { return sequence_; }

  Bytes Segment(std::uint8_t flags, const Bytes& data, const Bytes& options = {},
                std::optional<std::uint32_t> sequence = std::nullopt) const {
    Bytes frame = kPanelMac;
    frame.insert(frame.end(), kPcMac.begin(), kPcMac.end());
    frame.insert(frame.end(), {0x08, 0x00, 0x45, 0, 0, 0, 0, 1, 0x40, 0, 64, 6, 0, 0});
    frame.insert(frame.end(), kPcIp.begin(), kPcIp.end());
    frame.insert(frame.end(), kPanelIp.begin(), kPanelIp.end());
    const std::size_t tcp = frame.size();
    frame.resize(tcp + 20);
    Put16(frame, tcp, port_);
    Put16(frame, tcp + 2, kDownloadPort);
    Put32(frame, tcp + 4, sequence.value_or(sequence_));
    Put32(frame, tcp + 8, (flags & kAck) ? acknowledgement_ : 0);
    frame[tcp + 12] = std::uint8_t((20 + options.size()) / 4 << 4);
    frame[tcp + 13] = flags;
    Put16(frame, tcp + 14, 8192);
    frame.insert(frame.end(), options.begin(), options.end());
    frame.insert(frame.end(), data.begin(), data.end());
    const std::size_t length = frame.size() - tcp;
    Put16(frame, 16, std::uint16_t(20 + length));
    Put16(frame, 24, std::uint16_t(~Sum(frame, 14, 20)));
    const std::uint32_t pseudo = Sum(frame, 26, 8) + 6u + std::uint32_t(length);
    Put16(frame, tcp + 16, std::uint16_t(~Sum(frame, tcp, length, pseudo)));
    return frame;
  }

 private:
  LanController& lan_;
  std::deque<Bytes> arrived_;
  std::uint16_t port_ = 0;
  std::uint32_t sequence_ = 0, acknowledgement_ = 0;
  Bytes received_;
  bool synAcknowledged_ = false, finReceived_ = false;
  bool loseAnswer_ = false;
};

/// A 760tn waiting in its boot loader, which the firmware has just handed a SYN to the download
/// port.
class EthernetBootLoader : public testing::Test {
 protected:
  EthernetBootLoader() {
    board_.PowerUp();
    board_.Run(Milliseconds(1));
  }

  /// The firmware's hand-over of `syn`, as it leaves it before jumping to the boot loader.
  void HandOver(const Bytes& syn) {
    formats::EthernetHandOver handOver{};
    std::memcpy(handOver.frame, syn.data(),
                std::min(syn.size(), formats::EthernetHandOver::kFrameBytes));
    std::memcpy(handOver.address, kPanelIp.data(), 4);
    const std::uint32_t at = formats::board760::EthernetHandOverAt(kMap.flashSize);
    std::memcpy(&board_.Sdram()[at - formats::board760::kSdramBase], &handOver, sizeof handOver);
    board_.Control().SetScratch(0, formats::kHandOverEthernetDownload);
    loader_.Enter();
  }

  void Run(PanelTime time) {
    for (PanelTime spent = 0; spent < time; spent += Milliseconds(1)) {
      ASSERT_FALSE(board_.Run(Milliseconds(1)));
      pc_.Pump();
    }
  }

  /// Connects from `port` as the firmware hands the SYN over, or, for the steps after the first,
  /// as the PC reconnects to the boot loader itself.
  void Connect(std::uint16_t port, bool handedOver) {
    const Bytes syn = pc_.Syn(port);
    if (handedOver) {
      HandOver(syn);
    } else {
      pc_.Deliver(syn);
    }
    Run(Milliseconds(5));
    ASSERT_TRUE(pc_.Connected());
  }

  /// Sends a part's start frame and then its data in frames of 1,400 bytes, each after the
  /// answer to the one before: every answer that came.
  Bytes SendPart(const Bytes& start, const Bytes& data) {
    Bytes answers = Exchange(start);
    if (answers != kOk) return answers;
    for (std::size_t at = 0; at < data.size(); at += formats::kDownUpFrameData) {
      const std::size_t n = std::min<std::size_t>(formats::kDownUpFrameData, data.size() - at);
      const Bytes answer = Exchange(Bytes(data.begin() + long(at), data.begin() + long(at + n)));
      answers.insert(answers.end(), answer.begin(), answer.end());
    }
    return answers;
  }

  /// Sends `bytes` and waits up to 5 s for an answer.
  Bytes Exchange(const Bytes& bytes) {
    pc_.Send(bytes);
    Bytes answer;
    for (int spent = 0; spent < 5000 && answer.size() < kOk.size(); ++spent) {
      Run(Milliseconds(1));
      const Bytes got = pc_.Take();
      answer.insert(answer.end(), got.begin(), got.end());
    }
    return answer;
  }

  /// Ends the connection, and opens the next one as the PC does for its next step.
  void Reconnect(std::uint16_t port) {
    pc_.Close();
    Run(Milliseconds(10));
    Connect(port, false);
  }

  std::span<const std::uint8_t> At(std::uint32_t address, std::size_t length) {
    return board_.Flash().Contents().subspan(address, length);
  }
  bool Holds(const formats::FlashArea& area, const Bytes& image) {
    const auto* start = &board_.Flash().Contents()[area.start];
    if (!formats::HoldsDownload(area, start)) return false;
    const auto& trailer = formats::RecordAt<formats::AreaTrailer>(start + area.Capacity());
    return trailer.length == image.size() &&
           std::ranges::equal(image, At(area.start, image.size()));
  }

  static constexpr const formats::FlashMap& kMap = formats::kLargeFlashMap;
  orvek::test::TemporaryFolder folder_;
  Board760 board_{*FindBoardModel("760tn"), StateFolder(folder_.Get())};
  BootLoader loader_{board_};
  Pc pc_{board_.Lan()};
};

/// "OK" `count` times, as the answers come one after the other.
Bytes Oks(int count) {
  Bytes answers;
  for (int i = 0; i < count; ++i) answers.insert(answers.end(), kOk.begin(), kOk.end());
  return answers;
}

TEST_F(EthernetBootLoader, RefusesAStartFrameThatDoesNotFitTheBoardAndTakesTheNextConnections) {
  Bytes contradicted = StartFrame(522, 3000, DownUpType::Fonts);
  contradicted[8] = 2;  // frames for 2,800 bytes at most
  struct Case {
    const char* what;
    Bytes start;
  };
  const Case cases[] = {
      {"another line's product", StartFrame(646, 100, DownUpType::Application)},
      {"an upload", StartFrame(1, 100, DownUpType::Application, 1)},
      {"not a download's type", StartFrame(522, 100, DownUpType::LoggedDataInRam)},
      {"more than the area holds", StartFrame(522, kMap.ladder.Capacity() + 1, DownUpType::Ladder)},
      {"a frame count that the byte count contradicts", contradicted},
  };
  Connect(40000, true);
  std::uint16_t port = 40000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SendPart(c.start, {}), kError);
    Reconnect(++port);
  }
  // 1 stands for the products 522 and 524.
  const Bytes fonts = Pattern(3000, 3);
  EXPECT_EQ(SendPart(StartFrame(1, 3000, DownUpType::Fonts), fonts), Oks(4))
      << "the start frame, 1,400, 2,800 and the rest once it is in the flash";
  EXPECT_TRUE(Holds(kMap.fonts, fonts));
}

TEST_F(EthernetBootLoader, LeavesAnAreaAbsentForAPartOfNoBytesAndSparesTheLoggersPages) {
  InstallImage(board_.Flash(), kMap.application, Pattern(5000, 1));
  InstallImage(board_.Flash(), kMap.ladder, Pattern(5000, 2));
  // The logger's pages lie in the top of the application area.
  const std::uint32_t loggerLast = kMap.loggerEnd - 16;
  const Bytes logged = Pattern(16, 9);
  std::ranges::copy(logged, board_.Flash().Contents().begin() + loggerLast);
  const auto present = [this](const formats::FlashArea& area) {
    return formats::HoldsDownload(area, &board_.Flash().Contents()[area.start]);
  };

  const Bytes application = Pattern(4000, 5);
  Connect(41000, true);
  EXPECT_EQ(SendPart(StartFrame(522, 4000, DownUpType::ApplicationWithMore), application), Oks(4));
  EXPECT_TRUE(Holds(kMap.application, application));
  Reconnect(41001);
  EXPECT_EQ(SendPart(StartFrame(522, 0, DownUpType::Ladder), {}), kOk);
  Run(Seconds(1));
  EXPECT_FALSE(present(kMap.ladder)) << "a count of 0 takes the old ladder away";
  EXPECT_TRUE(std::ranges::equal(At(loggerLast, 16), logged)) << "the logger's pages stay";
}

TEST_F(EthernetBootLoader, WaitsForTheLadderAfterAnApplicationThenStartsTheFirmwareWhenIdle) {
  std::ifstream file(std::string(ORVEK_TEST_PROGRAMS) + "/hands_over_once.bin", std::ios::binary);
  const Bytes firmware{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(firmware.empty());
  InstallImage(board_.Flash(), kMap.firmware, firmware);
  Connect(42000, true);
  const std::uint32_t synSequence = pc_.Sequence() - 1;
  const Bytes application = Pattern(1500, 4);
  EXPECT_EQ(Exchange(StartFrame(522, 1500, DownUpType::ApplicationWithMore)), kOk);
  // A late copy of the handed-over SYN changes nothing on the established connection.
  pc_.Deliver(pc_.Segment(kSyn, {}, {2, 4, 0x05, 0xB4}, synSequence));
  Run(Milliseconds(5));
  EXPECT_EQ(Exchange(Bytes(application.begin(), application.begin() + 1400)), kOk);
  EXPECT_EQ(Exchange(Bytes(application.begin() + 1400, application.end())), kOk);
  EXPECT_TRUE(Holds(kMap.application, application));
  pc_.Close();
  // The firmware marks the battery RAM when it starts.
  Run(EthernetDownload::kSilence - Seconds(1));
  EXPECT_EQ(board_.BatteryRam()[0], 0) << "the ladder may still come";
  Run(Seconds(2));
  EXPECT_EQ(board_.BatteryRam()[0], 1) << "10 s without the PC: the firmware starts";
}

TEST_F(EthernetBootLoader, AfterTheFirmwareOnlyItsLadderMayFollow) {
  std::ifstream file(std::string(ORVEK_TEST_PROGRAMS) + "/hands_over_once.bin", std::ios::binary);
  const Bytes firmware{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(firmware.empty());
  Connect(43000, true);
  EXPECT_EQ(
      SendPart(StartFrame(522, std::uint32_t(firmware.size()), DownUpType::Firmware), firmware),
      Oks(1 + int(formats::DownUpFrames(std::uint32_t(firmware.size())))));
  Reconnect(43001);
  EXPECT_NE(Exchange(StartFrame(522, 100, DownUpType::Fonts)), kOk);
  Run(Milliseconds(100));
  EXPECT_EQ(board_.BatteryRam()[0], 1) << "another part starts the firmware that was written";
}

}  // namespace
}  // namespace orvek::emulator

namespace orvek::emulator {
namespace {

// Nothing is answered before it is safe: the start frame once the old length word and every block
// that the part takes are erased, each frame once its bytes are programmed where they belong.
TEST_F(EthernetBootLoader, AnswersEachFrameOnlyOnceItIsInTheFlash) {
  const std::uint32_t block = board_.Flash().Geometry().BlockSizeAt(kMap.application.start);
  const Bytes old = Pattern(3 * block, 7);
  InstallImage(board_.Flash(), kMap.application, old);
  const Bytes image = Pattern(block + 5 * formats::kDownUpFrameData + 11, 5);
  Connect(40000, true);
  ASSERT_EQ(Exchange(StartFrame(522, std::uint32_t(image.size()), DownUpType::Application)), kOk);
  const auto& trailer = formats::RecordAt<formats::AreaTrailer>(
      &board_.Flash().Contents()[kMap.application.TrailerAddress()]);
  EXPECT_EQ(trailer.length, 0xFFFFFFFF);
  const auto taken = At(kMap.application.start, 2 * block);
  EXPECT_TRUE(std::ranges::all_of(taken, [](std::uint8_t byte) { return byte == 0xFF; }));
  EXPECT_TRUE(std::ranges::equal(At(kMap.application.start + 2 * block, block),
                                 std::span(old).subspan(2 * block)))
      << "a block that the part does not take keeps what it held";
  for (std::size_t at = 0; at < image.size(); at += formats::kDownUpFrameData) {
    const std::size_t n = std::min<std::size_t>(formats::kDownUpFrameData, image.size() - at);
    const Bytes frame(image.begin() + long(at), image.begin() + long(at + n));
    ASSERT_EQ(Exchange(frame), kOk) << at;
    EXPECT_TRUE(std::ranges::equal(frame, At(kMap.application.start + std::uint32_t(at), n))) << at;
  }
  EXPECT_TRUE(Holds(kMap.application, image));
}

// The boot loader counts bytes, whatever segments carry them, and answers a segment that came
// again with the answer it had sent, counting nothing twice.
TEST_F(EthernetBootLoader, CountsTheBytesOfSplitAndRepeatedSegmentsOnce) {
  const Bytes image = Pattern(2 * formats::kDownUpFrameData + 100, 6);
  const Bytes start = StartFrame(522, std::uint32_t(image.size()), DownUpType::Fonts);
  const auto part = [&image](std::size_t from, std::size_t count) {
    return Bytes(image.begin() + long(from), image.begin() + long(from + count));
  };
  const auto silent = [this] {
    Run(Milliseconds(30));
    return pc_.Take().empty();
  };
  Connect(44000, true);
  pc_.Send(Bytes(start.begin(), start.begin() + 7));
  EXPECT_TRUE(silent()) << "half a start frame";
  EXPECT_EQ(Exchange(Bytes(start.begin() + 7, start.end())), kOk);

  const std::uint32_t first = pc_.Sequence();
  pc_.Send(part(0, 700));
  EXPECT_TRUE(silent()) << "half a frame";
  const std::uint32_t second = pc_.Sequence();
  pc_.LoseNextAnswer();
  pc_.Send(part(700, 700));
  EXPECT_TRUE(silent()) << "the answer was lost";
  pc_.SendFrom(second, part(700, 700));
  Run(Milliseconds(30));
  EXPECT_EQ(pc_.Take(), kOk) << "the segment that came again has the same answer again";
  pc_.SendFrom(first, part(0, 1400));
  EXPECT_TRUE(silent()) << "a frame that came whole before";
  EXPECT_TRUE(std::ranges::all_of(At(kMap.fonts.start + 1400, 1400), [](std::uint8_t byte) {
    return byte == 0xFF;
  })) << "and nothing of it counted twice";

  pc_.Send(part(1400, 1000));
  EXPECT_TRUE(silent());
  // Half of it came before: only its new bytes count.
  pc_.SendFrom(pc_.Sequence() - 500, part(1900, 900));
  Run(Milliseconds(30));
  EXPECT_EQ(pc_.Take(), kOk);
  EXPECT_EQ(Exchange(part(2800, 100)), kOk);
  EXPECT_TRUE(Holds(kMap.fonts, image));
}

// The PC says nothing while it waits for the start frame's answer: an erase longer than the
// silence that ends a download must not end it.
TEST_F(EthernetBootLoader, AnswersAStartFrameWhoseEraseOutlastsTheSilence) {
  const std::uint32_t block = board_.Flash().Geometry().BlockSizeAt(kMap.application.start);
  const PanelTime erase = Milliseconds(formats::board760::flash::kEraseMilliseconds);
  const std::uint32_t blocks = std::uint32_t(EthernetDownload::kSilence / erase) + 2;
  InstallImage(board_.Flash(), kMap.application, Pattern(blocks * block, 3));
  Connect(40000, true);
  pc_.Send(StartFrame(522, blocks * block, DownUpType::Application));
  Bytes answer;
  for (PanelTime spent = 0; spent < erase * (blocks + 2) && answer.empty();
       spent += Milliseconds(10)) {
    Run(Milliseconds(10));
    answer = pc_.Take();
  }
  EXPECT_EQ(answer, kOk);
  const Bytes frame = Pattern(formats::kDownUpFrameData, 9);
  EXPECT_EQ(Exchange(frame), kOk) << "the download goes on";
}

}  // namespace
}  // namespace orvek::emulator
