// The 760 as Modbus RTU master on a line that garbles answers: what its UART marks as damaged
// never reaches the screen, even where the answer's check word holds.

#include <gtest/gtest.h>

#include <vector>

#include "emulator/bootloader/boot_loader.h"
#include "tests/firmware/760/support/plc_application.h"

namespace orvek::firmware {
namespace {

constexpr raster::Rect kHolding = {100, 100, 199, 119};

/// Node 1 on the panel's port 1, which answers each read of one register with `value`; while
/// `damage` holds, one byte of each answer comes with the settings of another line, or as a break.
class GarblingNode : public emulator::SerialPeer {
 public:
  enum class Damage { None, Parity, Baud, Break };

  explicit GarblingNode(emulator::Board760& board) : board_(board) { board.Uart1().Connect(this); }
  ~GarblingNode() override { board_.Uart1().Connect(nullptr); }

  void Transmitted(std::uint8_t byte, const emulator::SerialFrame& frame) override {
    request_.push_back(byte);
    if (request_.size() < 8) return;
    if (request_[0] == 1 && request_[1] == 3) {
      const std::vector<std::uint8_t> answer = test::RawLine::WithCrc(
          {1, 3, 2, static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
      for (std::size_t i = 0; i < answer.size(); ++i) {
        if (i != 3 || damage == Damage::None) {
          board_.Uart1().Receive(answer[i]);
        } else if (damage == Damage::Break) {
          board_.Uart1().ReceiveBreak();
        } else {
          emulator::SerialFrame other = frame;
          // Even parity's bit of a byte with an even count of ones stands where the stop bit is.
          if (damage == Damage::Parity) other.parity = other.evenParity = true;
          if (damage == Damage::Baud) other.baud = frame.baud / 2;
          board_.Uart1().Receive(answer[i], other);
        }
      }
    }
    request_.clear();
  }

  std::uint16_t value = 0;
  Damage damage = Damage::None;

 private:
  emulator::Board760& board_;
  std::vector<std::uint8_t> request_;
};

TEST(LineErrors, AnAnswerWithAFramingErrorOrABreakIsRefusedAndTheNextGoodOneShown) {
  orvek::test::TemporaryHome home;
  const test::ApplicationImages images = test::BuildApplicationImages(
      home, test::MakeApplication({.shown = {{.address = "400001", .rect = kHolding}}}));
  orvek::test::TemporaryFolder state;
  emulator::Board760 board(*emulator::FindBoardModel("760tx"), emulator::StateFolder(state.Get()));
  emulator::BootLoader loader(board);
  test::InstallApplicationImages(board, images);
  GarblingNode node(board);
  node.value = 1111;
  board.PowerUp();
  const auto runUntilShown = [&](const char* text, int milliseconds) {
    for (int ran = 0; ran < milliseconds; ran += 100) {
      if (test::ShowsText(board, kHolding, text)) return true;
      board.Run(emulator::Milliseconds(100));
    }
    return test::ShowsText(board, kHolding, text);
  };
  ASSERT_TRUE(runUntilShown("01111", 12000));
  // 0x56 has four ones: its even parity bit is 0, and the data bits arrive whole.
  node.value = 0x5600 + 0x22;
  for (const auto damage :
       {GarblingNode::Damage::Parity, GarblingNode::Damage::Baud, GarblingNode::Damage::Break}) {
    SCOPED_TRACE(static_cast<int>(damage));
    node.damage = damage;
    for (int step = 0; step < 20; ++step) {
      board.Run(emulator::Milliseconds(100));
      ASSERT_FALSE(board.Stopped()) << board.Stopped()->Describe();
      ASSERT_TRUE(test::ShowsText(board, kHolding, "01111")) << "step " << step;
    }
  }
  node.damage = GarblingNode::Damage::None;
  EXPECT_TRUE(runUntilShown("22050", 5000)) << "the line is whole again";
}

}  // namespace
}  // namespace orvek::firmware
