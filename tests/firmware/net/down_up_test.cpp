// The upload service on the port after the download port, and the hand-over of a download
// connection to the boot loader, with a PC played by frames.
#include "firmware/net/down_up.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "firmware/net/controller.h"
#include "firmware/net/link.h"
#include "firmware/net/tcp.h"
#include "formats/flash_map.h"
#include "formats/hand_over.h"
#include "formats/network_settings.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/net/frame_queue.h"
#include "tests/firmware/net/peer_frames.h"

namespace orvek::firmware::net {
namespace {

using test::Controller;
using test::Deliver;
using namespace test::peer;

// The settings block stores only the download port; the upload port has no field of its own, so
// the two constants must stay one apart.
constexpr std::uint16_t kDownload = 5000, kUpload = 5001;
// The ending zero is part of the message. The PC sends the same three bytes to ask for the next
// piece of an upload.
const Bytes kOk = {'O', 'K', 0};
const Bytes kError = {'E', 'R', 'R', 'O', 'R', 0};

// Builds 14 bytes: the product low byte first at 0, the direction at 2 (1 uploads, 0 downloads)
// and the type at 12. Only the direction's low byte is kept.
Bytes StartFrame(std::uint16_t product, std::uint16_t direction, std::uint8_t type) {
  return {std::uint8_t(product),
          std::uint8_t(product >> 8),
          std::uint8_t(direction),
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          type,
          0};
}

/// What the panel sent in a TCP segment: its data.
Bytes DataOf(const Frame& frame) {
  // The end comes from the IP total length, not from the frame's size, so Ethernet padding never
  // counts as data. A bare ACK of 40 bytes ends at 54, where its data would start (34 + 5 * 4),
  // and gives an empty result. The start assumes an IP header of 20 bytes without options.
  const std::size_t end = 14 + Get16(frame, 16);
  const std::size_t at = 34 + (frame[46] >> 4) * 4;
  return Bytes(frame.begin() + long(at), frame.begin() + long(end));
}

/// One connection of the PC to a port of the panel.
class Pc {
 public:
  Pc(std::uint16_t port, std::uint16_t from) : port_(port), from_(from) {}

  /// Opens the connection; the panel's answer to the SYN.
  Frame Open() {
    // A SYN takes up one sequence number, so it goes out as 6999 and the first data byte is 7000.
    // The option bytes announce a maximum segment size of 0x05B4, 1460.
    Deliver(
        Datagram(kProtocolTcp, Segment(port_, sequence_ - 1, 0, kSyn, {}, {2, 4, 5, 0xB4}, from_)));
    const Frame answer = Last();
    // The panel's SYN takes up a number too, hence the 1.
    theirs_ = Get32(answer, 38) + 1;
    Deliver(Datagram(kProtocolTcp, Segment(port_, sequence_, theirs_, kAck, {}, {}, from_)));
    return answer;
  }

  /// Sends `data`, acknowledging all that came; the panel's answer, if it sent one.
  Bytes Send(const Bytes& data) {
    // Taken before the delivery, so that Answer looks only at frames sent in response to this one.
    const std::size_t before = Controller().sent.size();
    Deliver(
        Datagram(kProtocolTcp, Segment(port_, sequence_, theirs_, kAck | kPsh, data, {}, from_)));
    last_ = data;
    // Moves on even if no answer comes; Repeat steps back by the size of last_. After a 14-byte
    // start frame at 7000 an OK goes out at 7014, and repeating it uses 7014 again while sequence_
    // stays 7017.
    sequence_ += std::uint32_t(data.size());
    return Answer(before);
  }

  /// Sends the last data again with its old sequence number, as after a lost answer.
  Bytes Repeat() {
    const std::size_t before = Controller().sent.size();
    const std::uint32_t old = sequence_ - std::uint32_t(last_.size());
    Deliver(Datagram(kProtocolTcp, Segment(port_, old, theirs_, kAck | kPsh, last_, {}, from_)));
    return Answer(before);
  }

  void Close() {
    Deliver(Datagram(kProtocolTcp, Segment(port_, sequence_, theirs_, kAck | kFin, {}, {}, from_)));
  }

  /// Whether the panel has closed its side.
  bool Closed() const { return closed_; }

 private:
  static Frame Last() { return Controller().sent.empty() ? Frame{} : Controller().sent.back(); }

  /// The last segment that the panel sent to this connection since `before`: its data. Others
  /// may have sent theirs meanwhile.
  Bytes Answer(std::size_t before) {
    const std::vector<Frame>& sent = Controller().sent;
    // Searches from the newest frame back. An empty result can mean that nothing was sent to this
    // port or that the newest segment was a bare acknowledgement.
    for (std::size_t i = sent.size(); i > before; --i) {
      const Frame& frame = sent[i - 1];
      // Offset 36 is the TCP destination port, which tells this PC's connections apart; each Pc in
      // a test therefore needs its own `from`.
      if (Get16(frame, 36) != from_) continue;
      const Bytes data = DataOf(frame);
      // A repeated answer carries an older sequence number and must not be counted twice, or the
      // next acknowledgement would cover bytes that were never sent.
      if (Get32(frame, 38) == theirs_) theirs_ += std::uint32_t(data.size());
      if (frame[47] & kFin) {
        // A FIN takes up one sequence number, like a SYN.
        ++theirs_;
        closed_ = true;
      }
      return data;
    }
    return {};
  }

  std::uint16_t port_, from_;
  std::uint32_t sequence_ = 7000;
  std::uint32_t theirs_ = 0;
  bool closed_ = false;
  Bytes last_;
};

class DownUpService : public testing::Test {
 protected:
  // The settings and the hardware address must be in the flash before InitLANSettings runs, and
  // the controller and the service are started after it.
  void SetUp() override {
    firmware::test::ResetBoard();
    test::ResetController();
    const formats::FlashMap& map = formats::kLargeFlashMap;
    formats::NetworkSettingsBlock settings;
    std::memcpy(settings.address, kPanel.data(), 4);
    const std::uint8_t mask[] = {255, 255, 255, 0};
    std::memcpy(settings.subnetMask, mask, 4);
    std::memcpy(settings.gateway, kPeer.data(), 4);
    settings.downloadPort = kDownload;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&settings);
    firmware::test::Board().Write(map.networkSettings.start, Bytes(bytes, bytes + sizeof settings));
    firmware::test::Board().Write(formats::HardwareAddressAt(map), kPanelMac);
    // These are globals of the firmware and would otherwise carry over from the test before.
    std::memset(ARPCache, 0, sizeof ARPCache);
    ArpEntryCount = 0;
    bDownloadInProgress = 0;
    ASSERT_EQ(InitLANSettings(), 0);
    ASSERT_EQ(InitLAN91c111(), 0);
    InitDownUpServ();
  }

  /// An application of `length` bytes in the flash, with the trailer that completes it.
  Bytes StoreApplication(std::uint32_t length) {
    const formats::FlashArea& area = formats::kLargeFlashMap.application;
    Bytes image(length);
    // The i / 256 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 and byte 256
    // is 1. A frame read from an offset wrong by a multiple of 256 would otherwise look right.
    for (std::uint32_t i = 0; i < length; ++i) image[i] = std::uint8_t(i * 7 + i / 256);
    firmware::test::Board().Write(area.start, image);
    StoreLength(area, length);
    return image;
  }

  // Writes just the four length bytes, low byte first, so 3000 becomes B8 0B 00 00. Used alone, it
  // gives an area a length without contents.
  void StoreLength(const formats::FlashArea& area, std::uint32_t length) {
    firmware::test::Board().Write(area.TrailerAddress(),
                                  {std::uint8_t(length), std::uint8_t(length >> 8),
                                   std::uint8_t(length >> 16), std::uint8_t(length >> 24)});
  }
};

TEST_F(DownUpService, UploadsAnApplicationInFramesOfFourteenHundredAndRestartsAfterIt) {
  const Bytes image = StoreApplication(3000);
  Pc pc(kUpload, 40001);
  pc.Open();
  EXPECT_EQ(pc.Send(StartFrame(1, 1, 2)), kOk);
  EXPECT_EQ(IsDownloadStart, 1) << "the main loop waits on the upload screen";
  // Bytes 4 to 7 hold the length, 0x0BB8 = 3000, and byte 8 the 3 frames that it takes.
  EXPECT_EQ(pc.Send(kOk), (Bytes{0x01, 0x00, 0xC9, 0x00, 0xB8, 0x0B, 0, 0, 0x03, 0, 0, 0, 0}));
  Bytes received;
  // 3000 bytes split into 1400, 1400 and 200, each frame with a zero added at its end, which is
  // dropped again before the comparison.
  for (const std::size_t size : {1401u, 1401u, 201u}) {
    const Bytes frame = pc.Send(kOk);
    ASSERT_EQ(frame.size(), size);
    EXPECT_EQ(frame.back(), 0);
    received.insert(received.end(), frame.begin(), frame.end() - 1);
  }
  EXPECT_EQ(received, image);
  // Still clear with all data delivered: the restart waits for the connection to close.
  EXPECT_EQ(EthRestartFlag, 0);
  EXPECT_TRUE(pc.Send(kOk).empty()) << "nothing follows the last frame";
  pc.Close();
  EXPECT_EQ(EthRestartFlag, 1) << "an application upload ends with a restart";
}

TEST_F(DownUpService, RefusesWhatItCannotUploadAndWaitsOnlyForAnAcceptedOne) {
  // A valid application is in place, so the first case can fail only because of its product.
  StoreApplication(100);
  const formats::FlashArea& ladder = formats::kLargeFlashMap.ladder;
  // One byte more than the area can hold, the smallest length that must be refused.
  StoreLength(ladder, ladder.Capacity() + 1);
  struct Case {
    const char* what;
    Bytes start;
    Bytes answer;
  };
  const Case cases[] = {
      {"another product", StartFrame(523, 1, 2), kError},
      {"an erased area", StartFrame(1, 1, 3), kError},
      {"a length beyond its area", StartFrame(1, 1, 4), kError},
      {"an unknown type", StartFrame(1, 1, 11), kError},
      {"type 9", StartFrame(1, 1, 9), {}},
  };
  // A fresh port for each case makes it a new connection, unaffected by the one before.
  std::uint16_t from = 41000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pc pc(kUpload, from++);
    pc.Open();
    EXPECT_EQ(pc.Send(c.start), c.answer);
    EXPECT_EQ(IsDownloadStart, 0);
  }
  // A download belongs on the download port: the connection is closed.
  Pc pc(kUpload, from);
  pc.Open();
  pc.Send(StartFrame(1, 0, 2));
  EXPECT_TRUE(pc.Closed());
  EXPECT_EQ(IsDownloadStart, 0);
}

TEST_F(DownUpService, AnswersARepeatedRequestWithTheSameAnswerWhicheverWasLost) {
  const Bytes image = StoreApplication(2000);
  Pc pc(kUpload, 40002);
  pc.Open();
  ASSERT_EQ(pc.Send(StartFrame(1, 1, 6)), kOk);
  const Bytes info = pc.Send(kOk);
  ASSERT_EQ(info.size(), 13u);
  // The repeated OK must bring the information again and not move on to the first data frame.
  EXPECT_EQ(pc.Repeat(), info) << "the upload answer was lost";
  const Bytes first = pc.Send(kOk);
  ASSERT_EQ(first.size(), 1401u);
  EXPECT_EQ(pc.Repeat(), first) << "a data frame was lost";
  const Bytes second = pc.Send(kOk);
  // 600 bytes remain after the first 1400, which shows that the repeat did not advance the upload.
  EXPECT_EQ(Bytes(second.begin(), second.end() - 1), Bytes(image.begin() + 1400, image.end()));
  EXPECT_TRUE(pc.Send(kOk).empty());
  pc.Close();
  EXPECT_EQ(EthRestartFlag, 0) << "logged data follow an application of type 6";
}

TEST_F(DownUpService, GivesUpTheUploadScreenWhenThePcIsSilent) {
  StoreApplication(3000);
  Pc pc(kUpload, 40003);
  pc.Open();
  ASSERT_EQ(pc.Send(StartFrame(1, 1, 2)), kOk);
  const std::uint32_t start = firmware::test::Board().time;
  // The fake board throws where the firmware gives up control, so a call that does not return on
  // the panel comes back to the test.
  EXPECT_THROW(CheckEthDownload(), firmware::test::HandedOver);
  EXPECT_GE(firmware::test::Board().time - start, kDownUpSilenceTenMs);
  EXPECT_LE(firmware::test::Board().time - start, kDownUpSilenceTenMs + 2);
}

TEST_F(DownUpService, HandsAConnectionToTheDownloadPortToTheBootLoader) {
  // As a Linux PC sends it: size, selective acknowledgements, time stamps and window scale.
  const Frame syn = Datagram(
      kProtocolTcp, Segment(kDownload, 500, 0, kSyn, {},
                            {2, 4, 5, 0xB4, 4, 2, 8, 10, 0, 1, 2, 3, 0, 0, 0, 0, 1, 3, 3, 7}));
  ASSERT_EQ(syn.size(), 74u);
  // Both start opposite to what is expected at the end, so the checks prove that the hand-over
  // changed them.
  firmware::test::Board().backlight = false;
  firmware::test::Board().buzzer = true;
  try {
    Deliver(syn);
    FAIL() << "the panel went on";
  } catch (const firmware::test::HandedOver& handedOver) {
    EXPECT_EQ(handedOver.request, formats::kHandOverEthernetDownload);
  }
  const formats::EthernetHandOver& handOver = firmware::test::Board().ethernetHandOver;
  // Compares 70 of the 74 bytes: the Ethernet, IP and TCP headers (14 + 20 + 20) and 16 bytes of
  // options. The last four, with the window scale, are left out.
  EXPECT_EQ(Bytes(handOver.frame, handOver.frame + 70), Bytes(syn.begin(), syn.begin() + 70));
  EXPECT_EQ(Bytes(handOver.address, handOver.address + 4), kPanel);
  EXPECT_EQ(Bytes(handOver.subnetMask, handOver.subnetMask + 4), (Bytes{255, 255, 255, 0}));
  EXPECT_EQ(Bytes(handOver.gateway, handOver.gateway + 4), kPeer);
  EXPECT_TRUE(Controller().sent.empty()) << "the boot loader answers the SYN";
  EXPECT_TRUE(firmware::test::Board().backlight) << "a dimmed screen is lit";
  EXPECT_FALSE(firmware::test::Board().buzzer);
}

}  // namespace
}  // namespace orvek::firmware::net
