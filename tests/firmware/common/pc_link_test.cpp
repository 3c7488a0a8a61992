/*
 * Feeds the PC link's handshake byte by byte and checks which sequences become a request and where
 * that request ends. Feed stands in for the receive interrupt and fills the global handshakes,
 * IBM_Download_Check reports a completed one, and IbmComm serves it. The fake board throws
 * HandedOver where the panel would jump to the boot loader, so tests catch it to see the request
 * and port.
 */
#include "firmware/common/pc_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/pc_link.h"
#include "tests/firmware/common/fake_board.h"

namespace orvek::firmware {
namespace {

using formats::HandOverPort;
using test::Board;
using test::HandedOver;

/// Feeds bytes to a port's handshake as its receive interrupt does, and returns the echoes.
std::vector<int> Feed(int port, const std::vector<std::uint8_t>& bytes) {
  std::vector<int> echoes;
  for (const std::uint8_t byte : bytes) {
    // Ports count from 1 and the handshakes from 0. A negative result means that the byte gets no
    // echo.
    const int echo = pclink::Receive(pclink::handshakes[port - 1], byte);
    if (echo >= 0) echoes.push_back(echo);
  }
  return echoes;
}

std::vector<std::uint8_t> Word() { return {'T', 'E', 'V', 'O'}; }

std::vector<std::uint8_t> Join(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class PcLink : public testing::Test {
 protected:
  void SetUp() override {
    test::ResetBoard();
    ClearHandshakes();
  }
  // A test that ends in the boot loader leaves its handshake complete, which on the panel the
  // jump never returns to: clear it, or the next test's waits would serve it.
  void TearDown() override { ClearHandshakes(); }

 private:
  static void ClearHandshakes() {
    for (auto& handshake : pclink::handshakes) {
      // The idle state: the word fed straight after it completes nothing, because no command has
      // come first.
      handshake.count = 5;
      handshake.command = 0;
    }
  }
};

TEST_F(PcLink, EchoesEveryCommandPlusTwoAndNothingElse) {
  EXPECT_EQ(Feed(1, {0x99, 0xEE, 0x88, 0x77, 0x44, 0xBB, 0x66}),
            (std::vector<int>{0x9B, 0xF0, 0x8A, 0x79, 0x46, 0xBD, 0x68}));
  EXPECT_TRUE(Feed(1, {0x00, 'T', 0x55, 0xAA, 0xFF}).empty());

  // A build without the network settings and the logger answers only the downloads and upload.
  Board().variant.pcLink.otherCommands = false;
  // 0x66 and 0x44 get no echo here, so seven bytes give five echoes.
  EXPECT_EQ(Feed(2, {0x99, 0x66, 0xEE, 0x44, 0x88, 0x77, 0xBB}),
            (std::vector<int>{0x9B, 0xF0, 0x8A, 0x79, 0xBD}));
}

TEST_F(PcLink, CompletesOnlyAfterACommandAndTheWholeWord) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int command;  ///< -1: no request.
  };
  // Every byte after a command uses up a place in the word. In EE T E V X O the X takes the fourth
  // place, so the O comes too late, while a new command byte starts the count again.
  const Case cases[] = {
      {"the word alone", Word(), -1},
      {"command and word", Join({0xEE}, Word()), 0xEE},
      {"a new command restarts the word", Join({0x99, 'T', 'E', 'V', 0xEE}, Word()), 0xEE},
      {"a wrong word and a fifth byte", {0xEE, 'T', 'E', 'V', 'X', 'O'}, -1},
      {"the word too late after a stray byte", Join({0xEE, 'X'}, Word()), -1},
  };
  for (const Case& c : cases) {
    // The cases share one test, so the handshakes are cleared by hand to keep one case's bytes out
    // of the next.
    SetUp();
    Feed(1, c.bytes);
    const auto request = pclink::IBM_Download_Check();
    if (c.command < 0) {
      EXPECT_FALSE(request) << c.what;
    } else {
      ASSERT_TRUE(request) << c.what;
      EXPECT_EQ(request->command, c.command) << c.what;
      EXPECT_EQ(request->port, HandOverPort::Com1) << c.what;
    }
  }
}

// Port 2 completes first, so the result shows a fixed priority and not the order of arrival. Only
// the port that is served gets silenced.
TEST_F(PcLink, PortOneWinsWhenBothComplete) {
  Feed(2, Join({0x77}, Word()));
  Feed(1, Join({0xEE}, Word()));
  const auto request = pclink::IBM_Download_Check();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->command, 0xEE);
  EXPECT_TRUE(Board().silenced[0]);
  EXPECT_FALSE(Board().silenced[1]);
}

TEST_F(PcLink, HandsADownloadToTheBootLoaderWithItsPort) {
  Feed(2, Join({0xEE}, Word()));
  // A normal return would mean that no hand-over took place, hence the FAIL after the call.
  try {
    pclink::IbmComm();
    FAIL() << "IbmComm returned";
  } catch (const HandedOver& handOver) {
    EXPECT_EQ(handOver.request, 0xEEu);
    EXPECT_EQ(handOver.port, HandOverPort::Com2);
  }
  EXPECT_TRUE(Board().backlight);
  EXPECT_TRUE(Board().AnyInk()) << "no \"Receiving application\" on the screen";
}

TEST_F(PcLink, ServesNothingWithoutACompleteHandshake) {
  // Two of the word's four letters are missing. A hand-over would show as an exception.
  Feed(1, {0xEE, 'T', 'E'});
  EXPECT_NO_THROW(pclink::IbmComm());
}

TEST_F(PcLink, AnUploadEndsInTheBootLoaderAskedForNothing) {
  Feed(1, Join({0xBB}, Word()));
  // The PC's byte has to be waiting beforehand, since the whole upload runs inside the one IbmComm
  // call.
  Board().received[0] = {0x55};
  try {
    pclink::IbmComm();
    FAIL() << "IbmComm returned";
  } catch (const HandedOver& handOver) {
    EXPECT_EQ(handOver.request, formats::kHandOverNothing);
    EXPECT_EQ(handOver.port, HandOverPort::Com1);
  }
  ASSERT_FALSE(Board().sent[0].empty());
  EXPECT_EQ(Board().sent[0].front(), 0xBB);
}

}  // namespace
}  // namespace orvek::firmware
