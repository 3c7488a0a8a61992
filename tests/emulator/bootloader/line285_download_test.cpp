#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "emulator/boards/b285/board_285.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/board_285.h"
#include "formats/flash_map.h"
#include "tests/emulator/bootloader/pc_link_sender.h"
#include "tests/support/folders.h"

namespace orvek::emulator {
namespace {

using formats::PcLinkCommand;
namespace board = formats::board285;

constexpr std::uint16_t k545 = 521;
constexpr std::uint16_t k285 = 513;

std::vector<std::uint8_t> RandomImage(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> image(size);
  for (auto& byte : image) byte = std::uint8_t(random());
  return image;
}

class Line285Download : public ::testing::Test {
 protected:
  void MakeBlank(std::string_view id) {
    loader_.reset();
    board_.reset();
    folder_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<line285::Board285>(*line285::FindModel285(id),
                                                 StateFolder(folder_->Get()));
    loader_ = std::make_unique<BootLoader>(*board_);
    board_->PowerUp();
    Run(Milliseconds(1));
  }

  void Run(PanelTime time) { ASSERT_FALSE(board_->Run(time)) << board_->Stopped()->Describe(); }
  void RunUntil(const test::PcLinkSender& sender) {
    for (PanelTime spent = 0; !sender.Done() && sender.Failure().empty() && spent < Seconds(120);
         spent += Milliseconds(10)) {
      Run(Milliseconds(10));
    }
    ASSERT_EQ(sender.Failure(), "");
    ASSERT_TRUE(sender.Done());
  }
  std::span<std::uint8_t> Flash() { return board_->Flash().Contents(); }
  bool Holds(const formats::FlashArea& area) {
    return formats::HoldsDownload(area, &Flash()[area.start]);
  }
  std::uint32_t Word(std::uint32_t address) {
    std::uint32_t word = 0;
    std::memcpy(&word, &Flash()[address], 4);
    return word;
  }

  std::unique_ptr<orvek::test::TemporaryFolder> folder_;
  std::unique_ptr<line285::Board285> board_;
  std::unique_ptr<BootLoader> loader_;
};

TEST_F(Line285Download, AnFBoardKeepsTheLengthAndCheckOfItsApplicationAndLadderOutsideTheirAreas) {
  MakeBlank("545f");
  ASSERT_TRUE(board_->ProcessorHeld()) << "a blank board waits in its boot loader";
  const std::vector<std::uint8_t> application = RandomImage(2345, 1);
  const std::vector<std::uint8_t> ladder = RandomImage(700, 2);
  test::PcLinkSender pc(board_->Uart2());
  pc.QueuePart(PcLinkCommand::Application, application, true, k545);
  pc.QueuePart(PcLinkCommand::Ladder, ladder, true, k545);
  pc.Start();
  RunUntil(pc);
  EXPECT_EQ(Word(0x3E0000), application.size());
  EXPECT_EQ(Flash()[0x3E0004], formats::CheckByte(application));
  EXPECT_TRUE(std::equal(application.begin(), application.end(), &Flash()[0x50000]));
  EXPECT_EQ(Word(0x3A0000), ladder.size());
  EXPECT_EQ(Flash()[0x3A0004], formats::CheckByte(ladder));
  EXPECT_TRUE(std::equal(ladder.begin(), ladder.end(), &Flash()[0x380000]));
  EXPECT_TRUE(Holds(board_->FlashLayout().application));
  EXPECT_TRUE(Holds(board_->FlashLayout().ladder));
}

TEST_F(Line285Download, ADownloadCutOffAfterItsFirstDataFrameLeavesTheApplicationAbsent) {
  MakeBlank("285mf");
  const formats::FlashArea& area = board_->FlashLayout().application;
  InstallImage(board_->Flash(), area, RandomImage(5000, 3));
  ASSERT_TRUE(Holds(area));
  auto pc = std::make_unique<test::PcLinkSender>(board_->Uart1());
  pc->QueuePart(PcLinkCommand::Application, RandomImage(4000, 4), true, k285);
  pc->Start();
  // The command's echo, the setup frame's answer, the first frame's.
  while (pc->Answers().size() < 3) Run(Milliseconds(1));
  ASSERT_EQ(pc->Answers()[2], formats::kFrameAccepted);
  pc.reset();
  Run(BootLoader::kSilenceInPart + Seconds(1));
  EXPECT_FALSE(Holds(area));
  EXPECT_EQ(Word(area.TrailerAddress()), formats::AreaTrailer::kErased);
}

TEST_F(Line285Download, RefusesTheOtherBoardsProductAndAnImageLargerThanItsArea) {
  struct Case {
    const char* board;
    PcLinkCommand command;
    std::uint16_t product;
    std::size_t size;
    formats::SetupAnswer answer;
  };
  const Case cases[] = {
      {"285", PcLinkCommand::Application, k545, 100, formats::SetupAnswer::WrongProduct},
      {"545f", PcLinkCommand::Application, k285, 100, formats::SetupAnswer::WrongProduct},
      {"545f", PcLinkCommand::Application, 523, 100, formats::SetupAnswer::WrongProduct},
      {"285f", PcLinkCommand::Ladder, k285, 0x20001, formats::SetupAnswer::MemoryMismatch},
      {"545", PcLinkCommand::Firmware, k545, 0x40000 - 15, formats::SetupAnswer::MemoryMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    MakeBlank(c.board);
    test::PcLinkSender pc(board_->Uart1());
    pc.QueuePart(c.command, RandomImage(c.size, 5), true, c.product);
    pc.Start();
    Run(Seconds(1));
    ASSERT_GE(pc.Answers().size(), 2u);
    EXPECT_EQ(pc.Answers()[1], std::uint8_t(c.answer));
  }
}

// The firmware asks by the erase request cell and jumps to address 0.
TEST_F(Line285Download, AnEraseRequestErasesTheApplicationAndLeavesTheLoggersPages) {
  for (const char* id : {"545f", "285"}) {
    SCOPED_TRACE(id);
    MakeBlank(id);
    const formats::FlashArea& area = board_->FlashLayout().application;
    InstallImage(board_->Flash(), area, RandomImage(area.Capacity(), 6));
    const std::vector<std::uint8_t> before(Flash().begin(), Flash().end());
    board_->InternalRam()[board::hand_over::kEraseRequest - board::kInternalRamBase] = 0xFF;
    board_->StartProcessor(0);
    Run(Seconds(15));
    EXPECT_TRUE(board_->ProcessorHeld());
    EXPECT_FALSE(Holds(area));
    const auto blank = [&](std::uint32_t from, std::uint32_t to) {
      return std::all_of(&Flash()[from], &Flash()[to], [](std::uint8_t b) { return b == 0xFF; });
    };
    EXPECT_TRUE(blank(area.start, 0x170000));
    EXPECT_TRUE(blank(0x370000, area.End()));
    EXPECT_TRUE(std::equal(&Flash()[0x170000], &Flash()[0x370000], &before[0x170000]))
        << "the logger's pages are as they were";
    EXPECT_TRUE(std::equal(&Flash()[0], &Flash()[area.start], &before[0]));
    EXPECT_EQ(board_->InternalRam()[board::hand_over::kEraseRequest - board::kInternalRamBase], 0);
  }
}

// The firmware has answered the PC's command and jumps to address 0 with the command and the port
// in internal RAM: the boot loader speaks first, on that port alone, and the part arrives.
TEST_F(Line285Download, TheHandedOverCommandIsServedOnThePortThatTheFirmwareNames) {
  for (const std::uint8_t port : {board::hand_over::kPort1, board::hand_over::kPort2}) {
    SCOPED_TRACE(int(port));
    MakeBlank("285f");
    const std::vector<std::uint8_t> application = RandomImage(3000, port);
    test::PcLinkSender one(board_->Uart1());
    test::PcLinkSender two(board_->Uart2());
    test::PcLinkSender& pc = port == board::hand_over::kPort1 ? one : two;
    test::PcLinkSender& other = port == board::hand_over::kPort1 ? two : one;
    pc.QueuePart(PcLinkCommand::Application, application, false, k285);
    pc.Start();
    const auto cell = [&](std::uint32_t address) -> std::uint8_t& {
      return board_->InternalRam()[address - board::kInternalRamBase];
    };
    cell(board::hand_over::kCommand) = std::uint8_t(PcLinkCommand::Application);
    cell(board::hand_over::kPort) = port;
    board_->StartProcessor(0);
    RunUntil(pc);
    EXPECT_TRUE(other.Answers().empty()) << "the other port heard the boot loader";
    EXPECT_TRUE(Holds(board_->FlashLayout().application));
    EXPECT_TRUE(std::equal(application.begin(), application.end(), &Flash()[0x50000]));
    EXPECT_EQ(cell(board::hand_over::kCommand), 0) << "the hand-over is taken once";
    EXPECT_EQ(cell(board::hand_over::kPort), 0);
  }
}

}  // namespace
}  // namespace orvek::emulator
