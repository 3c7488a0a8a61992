/*
 * Plays the PC against the boot loader of an emulated board and checks what the flash holds
 * afterwards. A PcLinkSender queues parts or raw bytes for one serial port, RunUntil moves the
 * board on until the sender is done, and Holds compares an area and its trailer with the image
 * sent. Boards opened one after the other in a test share one state folder, so a new board finds
 * the flash of the one before. A sender works on a UART of the current board, so it has to go
 * before Open replaces that board. The last test cuts the power at many moments of a download and
 * then repeats the download.
 */
#include "emulator/bootloader/boot_loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/image_install.h"
#include "emulator/devices/uart.h"
#include "formats/board_760.h"
#include "formats/hand_over.h"
#include "formats/network_settings.h"
#include "tests/emulator/bootloader/pc_link_sender.h"
#include "tests/support/folders.h"

namespace orvek::emulator {
namespace {

using formats::PcLinkCommand;
namespace board = formats::board760;

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> Program(const char* name) {
  std::ifstream file(std::string(ORVEK_TEST_PROGRAMS) + "/" + name + ".bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The same size and seed give the same bytes in every run, so a failure can be repeated. Images
// compared with each other take different seeds, or they would begin alike.
std::vector<std::uint8_t> RandomImage(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> image(size);
  for (auto& byte : image) byte = std::uint8_t(random());
  return image;
}

// A small-flash board with its boot loader, powered up.
class BootLoaderTest : public ::testing::Test {
 protected:
  BootLoaderTest() { Open(); }

  // The boot loader is built on the board, so it goes first. The old board goes before the new one
  // is made from the same folder, so the two never use it at once. The new boot loader is in place
  // before the power comes up.
  void Open() {
    loader_.reset();
    board_.reset();
    board_ = std::make_unique<Board760>(*FindBoardModel("760q"), StateFolder(folder_.Get()));
    loader_ = std::make_unique<BootLoader>(*board_);
    board_->PowerUp();
  }

  // Any command other than Firmware and Ladder gets the application area. The reference points
  // into the constant flash map, not into the board, so it stays valid when Open replaces the
  // board.
  const formats::FlashArea& AreaOf(PcLinkCommand command) const {
    const formats::FlashMap& map = formats::kSmallFlashMap;
    if (command == PcLinkCommand::Firmware) return map.firmware;
    if (command == PcLinkCommand::Ladder) return map.ladder;
    return map.application;
  }
  const std::uint8_t* Start(const formats::FlashArea& area) {
    return &board_->Flash().Contents()[area.start];
  }
  // True only for a valid download with exactly this image. The trailer lies right behind the
  // area's capacity, and its length is compared first, so the bytes are compared only for an image
  // of the recorded size. What lies between the image and the trailer is not looked at.
  bool Holds(const formats::FlashArea& area, const std::vector<std::uint8_t>& image) {
    if (!formats::HoldsDownload(area, Start(area))) return false;
    const auto& trailer = formats::RecordAt<formats::AreaTrailer>(Start(area) + area.Capacity());
    return trailer.length == image.size() && std::equal(image.begin(), image.end(), Start(area));
  }
  // Steps of 10 ms let the sender's end be noticed early; the default limit allows 6,000 of them.
  // An assertion that fails here leaves this helper but not the calling test, so callers still
  // check the flash themselves.
  void RunUntil(const test::PcLinkSender& sender, PanelTime limit = Seconds(60)) {
    for (PanelTime spent = 0; !sender.Done() && sender.Failure().empty() && spent < limit;
         spent += Milliseconds(10)) {
      // Run returns true when the board has stopped by itself, and Stopped() then tells why.
      ASSERT_FALSE(board_->Run(Milliseconds(10))) << board_->Stopped()->Describe();
    }
    ASSERT_EQ(sender.Failure(), "");
    ASSERT_TRUE(sender.Done());
  }

  // Members are destroyed in reverse order: the boot loader, then its board, and the folder last,
  // so this order of declaration matters.
  orvek::test::TemporaryFolder folder_;
  std::unique_ptr<Board760> board_;
  std::unique_ptr<BootLoader> loader_;
};

TEST_F(BootLoaderTest, WithoutFirmwareListensOnBothPortsAndStartsTheNewFirmwareAtTheEnd) {
  const std::vector<std::uint8_t> firmware = Program("hands_over_once");
  const std::vector<std::uint8_t> ladder = RandomImage(700, 1);
  board_->Run(Milliseconds(1));
  ASSERT_TRUE(board_->ProcessorHeld());
  // Counted only now, so that erases during power-up do not enter the comparison.
  const std::uint64_t erasuresBefore = board_->Flash().Erasures();

  test::PcLinkSender pc(board_->Uart2());
  pc.QueuePart(PcLinkCommand::Ladder, ladder);
  pc.QueuePart(PcLinkCommand::Firmware, firmware);
  pc.Start();
  RunUntil(pc);
  EXPECT_TRUE(Holds(AreaOf(PcLinkCommand::Ladder), ladder));
  EXPECT_TRUE(Holds(AreaOf(PcLinkCommand::Firmware), firmware));
  EXPECT_EQ(board_->Flash().Erasures(), erasuresBefore) << "a blank board needs no erase";
  EXPECT_TRUE(board_->ProcessorHeld()) << "it keeps listening after the firmware part";

  // The new firmware asks at once for an application on port 1: the boot loader speaks first.
  test::PcLinkSender port1(board_->Uart1());
  const std::vector<std::uint8_t> application = RandomImage(1000, 2);
  port1.QueuePart(PcLinkCommand::Application, application, false);
  port1.QueueEndOfSession();
  port1.Start();
  // The sender on port 1 is already waiting when the silence ends, so it is there when the
  // firmware hands the board over.
  board_->Run(BootLoader::kSilenceBeforeStart + Milliseconds(100));
  EXPECT_EQ(board_->BatteryRam()[0], 1) << "started after 2 s of silence";
  RunUntil(port1);
  EXPECT_TRUE(Holds(AreaOf(PcLinkCommand::Application), application));
  // 100 ms are far less than the silence that would also start the firmware, so the mark below
  // comes from the end of the session.
  board_->Run(Milliseconds(100));
  std::uint32_t mark = 0;
  std::memcpy(&mark, &board_->Sdram()[0], 4);
  EXPECT_EQ(mark, 0x600D600Du) << "the firmware runs after the end of the session";
  EXPECT_EQ(board_->Control().Scratch(0), 0u) << "the hand-over registers are cleared";
}

TEST_F(BootLoaderTest, WritesTheNetworkSettingsAndKeepsTheHardwareAddress) {
  const formats::FlashMap& map = formats::kSmallFlashMap;
  const std::vector<std::uint8_t> mac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
  // The hardware address is put straight into the flash contents, without erase or program
  // commands.
  std::copy(mac.begin(), mac.end(), &board_->Flash().Contents()[formats::HardwareAddressAt(map)]);
  formats::NetworkSettingsFrame frame;
  const std::uint8_t address[] = {10, 1, 2, 3};
  std::copy(std::begin(address), std::end(address), frame.block.address);
  frame.block.downloadPort = 6000;
  frame.block.addressMode = std::uint8_t(formats::AddressMode::Dhcp);
  const auto* block = formats::StartOf(frame.block);
  // The check byte covers the block, so it is computed after the last field is set.
  frame.check = formats::CheckByte({block, sizeof frame.block});
  const auto* bytes = formats::StartOf(frame);
  std::vector<std::uint8_t> sent(bytes, bytes + sizeof frame);
  board_->Run(Milliseconds(1));
  {
    // The scope ends this sender before a second one takes the same port.
    test::PcLinkSender pc(board_->Uart1());
    std::vector<std::uint8_t> spoiled = sent;
    spoiled.back() ^= 1;
    // The single byte 0x44 is answered with 0x44 before the settings frame follows.
    pc.QueueBytes({0x44}, 0x44);
    pc.QueueBytes(spoiled, formats::kFrameRefused);
    pc.Start();
    RunUntil(pc);
    // 0xFF is what erased flash reads, so the refused frame left the settings area blank.
    EXPECT_EQ(board_->Flash().Contents()[map.networkSettings.start], 0xFF) << "nothing written";
  }
  test::PcLinkSender pc(board_->Uart1());
  pc.QueueBytes({0x44}, 0x44);
  pc.QueueBytes(sent, std::uint8_t(formats::SetupAnswer::Go));
  pc.Start();
  RunUntil(pc);
  const auto flash = board_->Flash().Contents();
  EXPECT_TRUE(std::equal(block, block + sizeof frame.block, &flash[map.networkSettings.start]));
  EXPECT_TRUE(std::equal(mac.begin(), mac.end(), &flash[formats::HardwareAddressAt(map)]));
}

TEST_F(BootLoaderTest, RefusesAnotherProductAnImageTooLargeAndABadFrame) {
  const formats::FlashArea& area = AreaOf(PcLinkCommand::Application);
  struct Case {
    const char* name;
    std::uint16_t product;
    std::size_t size;
    std::uint8_t answer;
  };
  const Case cases[] = {
      {"another product", 600, 100, std::uint8_t(formats::SetupAnswer::WrongProduct)},
      {"too large", 523, area.Capacity() + 1, std::uint8_t(formats::SetupAnswer::MemoryMismatch)},
  };
  for (const Case& c : cases) {
    test::PcLinkSender pc(board_->Uart1());
    pc.QueuePart(PcLinkCommand::Application, RandomImage(c.size, 3), true, c.product);
    pc.Start();
    // RunUntil asserts that a sender finishes without a failure, so a part that should be refused
    // runs for a fixed time instead.
    board_->Run(Seconds(1));
    EXPECT_EQ(pc.Answers().back(), c.answer) << c.name;
  }

  // A frame whose check byte is wrong ends the part and leaves the area absent.
  InstallImage(board_->Flash(), area, RandomImage(300, 4));
  test::PcLinkSender pc(board_->Uart1());
  pc.QueuePart(PcLinkCommand::Application, RandomImage(300, 5), true, 523, 1);
  pc.Start();
  board_->Run(Seconds(2));
  EXPECT_EQ(pc.Answers().back(), formats::kFrameRefused);
  EXPECT_FALSE(formats::HoldsDownload(area, Start(area)));
}

TEST_F(BootLoaderTest, ErasesOnlyTheBlocksOfTheImageAndItsTrailerThatHoldData) {
  const formats::FlashArea& area = AreaOf(PcLinkCommand::Ladder);
  // The old ladder of 196,608 bytes is far longer than the new one of 701. Its bytes beyond the
  // erased blocks may stay, since the new trailer's length does not reach them.
  InstallImage(board_->Flash(), area, RandomImage(0x30000, 3));
  board_->Run(Milliseconds(1));
  ASSERT_TRUE(board_->ProcessorHeld());
  const std::uint64_t erasuresBefore = board_->Flash().Erasures();
  const std::vector<std::uint8_t> ladder = RandomImage(701, 4);
  test::PcLinkSender pc(board_->Uart2());
  pc.QueuePart(PcLinkCommand::Ladder, ladder);
  pc.Start();
  RunUntil(pc);
  EXPECT_TRUE(Holds(area, ladder));
  EXPECT_EQ(board_->Flash().Erasures() - erasuresBefore, 2u)
      << "the block of its image and the block of its trailer";
}

// An image that reaches into the block of its area's length and check words.
TEST_F(BootLoaderTest, InstallsAnImageThatFillsItsArea) {
  for (const PcLinkCommand command : {PcLinkCommand::Firmware, PcLinkCommand::Ladder}) {
    const formats::FlashArea& area = AreaOf(command);
    // With exactly Capacity() bytes, the last byte of the image lies directly before the trailer.
    const std::vector<std::uint8_t> image = RandomImage(area.Capacity(), 8);
    InstallImage(board_->Flash(), area, image);
    EXPECT_TRUE(Holds(area, image)) << int(command);
  }
}

// A firmware that only waits, padded to `size` bytes.
std::vector<std::uint8_t> IdleFirmware(std::size_t size, unsigned seed) {
  // The first word is an ARM branch with an offset of -2 words. The processor's program counter
  // reads 8 bytes ahead, so the branch lands on itself and the random bytes behind it never run.
  // The size must be at least 4.
  std::vector<std::uint8_t> image = RandomImage(size, seed);
  const std::uint32_t branchToItself = 0xEAFFFFFE;
  std::memcpy(image.data(), &branchToItself, 4);
  return image;
}

// A power cut at any moment of a download, inside erases and programs too, leaves each area
// wholly old, wholly new or absent, and the next download succeeds, on the same boot loader too.
class PowerCut : public BootLoaderTest {
 protected:
  // As the PC sees it: a running firmware hands the board over, else the boot loader listens.
  test::PcLinkSender& BeginDownload(PcLinkCommand command, const std::vector<std::uint8_t>& image) {
    // One millisecond lets the board either start its firmware or hold the processor for the boot
    // loader. That decides who opens the download, so it is found out anew each time: a cut may
    // have left no firmware.
    board_->Run(Milliseconds(1));
    const bool firmwareRuns = !board_->ProcessorHeld();
    if (firmwareRuns) {
      // The command and the port must be in the scratch registers before the processor starts
      // again at address 0, because the boot loader finds the request there.
      board_->Control().SetScratch(0, std::uint32_t(command));
      board_->Control().SetScratch(1, std::uint32_t(formats::HandOverPort::Com1));
      board_->StartProcessor(0);
    }
    sender_ = std::make_unique<test::PcLinkSender>(board_->Uart1());
    // The last argument is true when the boot loader is only listening and false after a
    // hand-over, when it speaks first.
    sender_->QueuePart(command, image, !firmwareRuns);
    sender_->Start();
    return *sender_;
  }
  // Open powers the board up before the old image is installed, so the power goes off and on once
  // more to start from that image. The sender goes first because Open destroys the board it works
  // on.
  void Prepare(const formats::FlashArea& area, const std::vector<std::uint8_t>& old) {
    sender_.reset();
    Open();
    InstallImage(board_->Flash(), area, old);
    board_->PowerDown();
    board_->PowerUp();
  }

  // Declared in the derived class, it is destroyed before the board of the base class.
  std::unique_ptr<test::PcLinkSender> sender_;
};

TEST_F(PowerCut, AtAnyMomentLeavesTheAreaOldNewOrAbsent) {
  // In the application round the board has no firmware and the boot loader listens; in the
  // firmware round the idle firmware runs and hands over. Both ways into a download are cut.
  for (const PcLinkCommand command : {PcLinkCommand::Application, PcLinkCommand::Firmware}) {
    const formats::FlashArea& area = AreaOf(command);
    const std::vector<std::uint8_t> old = IdleFirmware(0x10100, 6);
    const std::vector<std::uint8_t> fresh = IdleFirmware(600, 7);
    Prepare(area, old);
    const PanelTime start = board_->Now();
    RunUntil(BeginDownload(command, fresh));
    const PanelTime duration = board_->Now() - start;

    // Cuts spread over the whole download, and close together over its end, where the last
    // frame and the length and check words are programmed.
    std::vector<PanelTime> cuts;
    // These 20 cuts lie at 0 %, 5 % and so on up to 95 % of the measured time, and the next 31 at
    // 0 to 300 µs before its end, 10 µs apart. Multiplying before dividing keeps the fraction.
    for (int i = 0; i < 20; ++i) cuts.push_back(duration * std::uint64_t(i) / 20);
    for (int i = 0; i <= 30; ++i) cuts.push_back(duration - Microseconds(10 * std::uint64_t(i)));
    int olds = 0, news = 0, absents = 0;
    for (std::size_t cut = 0; cut < cuts.size(); ++cut) {
      Prepare(area, old);
      BeginDownload(command, fresh);
      board_->Run(cuts[cut]);
      board_->PowerCut();
      sender_.reset();
      // The power switch brings the same board and boot loader up again; a restart of the
      // emulator loads the board from its folder.
      if (cut % 2 == 0) {
        board_->PowerUp();
      } else {
        Open();
      }
      // At most one of the three can be true: Holds needs a valid download, and the two images
      // differ in length. A valid trailer over mixed bytes would match none of them and fail the
      // assertion.
      const bool wasOld = Holds(area, old), wasNew = Holds(area, fresh);
      const bool absent = !formats::HoldsDownload(area, Start(area));
      ASSERT_TRUE(wasOld || wasNew || absent) << "cut " << cut;
      olds += wasOld;
      news += wasNew;
      absents += absent;
      RunUntil(BeginDownload(command, fresh));
      ASSERT_TRUE(Holds(area, fresh)) << "cut " << cut;
    }
    // Each outcome has to occur at least once, or the cuts would have missed a phase of the
    // download and proved little.
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0);
    EXPECT_GT(absents, 0);
  }
}

}  // namespace
}  // namespace orvek::emulator
