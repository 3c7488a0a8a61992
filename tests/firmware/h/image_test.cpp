/*
 * Runs the shipped firmware image on an emulated board and checks it from outside: bytes on its
 * two serial ports, words in RAM, flash contents and output levels. The first fixture powers the
 * board up and copies the image into flash; tests then write a ladder and an application straight
 * into flash, start the processor and let panel time pass. The derived fixture adds counters and
 * power failures for units that are past their start delay. What is downloaded has to be in flash
 * before the start, and hand-overs to the host are judged by how far its count rises, not by its
 * total.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "emulator/boards/oki/board_oki.h"
#include "formats/application_header.h"
#include "formats/board_oki.h"
#include "formats/check_byte.h"
#include "formats/flash_map.h"
#include "formats/ladder_memory_map.h"
#include "formats/pc_link.h"
#include "tests/support/folders.h"

namespace orvek::emulator::oki {
namespace {

namespace board = formats::oki;

// A file that can't be opened gives an empty vector, since an iterator on a failed stream equals
// the end iterator. The fixture's check for an empty image rests on this.
std::vector<std::uint8_t> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

/// The boot loader as far as these tests need it: it counts the hand-overs and keeps the board.
class HeldHost : public BoardHost {
 public:
  void Enter() override { ++entries; }
  int entries = 0;
};

// Keeps what the panel sends on one port. The bytes pile up until Exchange clears them, while the
// frame settings are those of the latest byte and survive the clearing.
class Recorder : public SerialPeer {
 public:
  void Transmitted(std::uint8_t byte, const SerialFrame& frame) override {
    bytes.push_back(byte);
    last = frame;
  }
  std::deque<std::uint8_t> bytes;
  SerialFrame last;
};

/// A ladder image that records in RAM each command but the timer tick, and counts the ticks.
constexpr std::uint32_t kLadderRecord = 0x50000500;
// The load at offset 0 sees the pc as 8, so 8 + 20 = 28 reaches the eighth word, the record's
// address, wherever the code lies in flash. Command 2 adds one to the word at record + 4; other
// commands overwrite the word at record + 0, so that one shows just the latest.
constexpr std::uint32_t kLadder[] = {
    0xE59F1014,  // ldr r1, [pc, #20]      the record
    0xE3500002,  // cmp r0, #2
    0x15810000,  // strne r0, [r1]
    0x05912004,  // ldreq r2, [r1, #4]
    0x02822001,  // addeq r2, r2, #1
    0x05812004,  // streq r2, [r1, #4]
    0xE12FFF1E,  // bx lr
    kLadderRecord,
};

class H140Image : public ::testing::Test {
 protected:
  H140Image() {
    panel_ = std::make_unique<BoardOki>(*FindOkiModel("h140img"), StateFolder(folder_.Get()));
    panel_->SetHost(&host_);
    panel_->Port1().Connect(&port1_);
    panel_->Port2().Connect(&port2_);
    panel_->PowerUp();
    Run(1);
    // EXPECT and not ASSERT here: a fatal assertion returns from its function, which does not
    // compile in a constructor.
    const std::vector<std::uint8_t> image = ReadFile(ORVEK_FWH140IMG);
    EXPECT_FALSE(image.empty());
    // The offset must stay the same as the address that Start hands to StartProcessor.
    std::ranges::copy(image, panel_->Flash().Contents().begin() + 0x8000);
  }

  void Start() {
    panel_->StartProcessor(0x8000);
    Run(Milliseconds(50));
  }
  // A fatal failure here leaves this helper but not the test that called it, which goes on with
  // its next statement.
  void Run(PanelTime time) { ASSERT_FALSE(panel_->Run(time)) << panel_->Stopped()->Describe(); }
  // Puts the bytes at the start of the area and a trailer with their length and check byte at the
  // area's trailer address, with no serial traffic. Nothing is erased first, so flash between the
  // bytes and the trailer keeps what it held. The ladder, eight words, gets a trailer length of
  // 32.
  void Download(const formats::FlashArea& area, const std::vector<std::uint8_t>& bytes) {
    auto flash = panel_->Flash().Contents();
    std::ranges::copy(bytes, flash.begin() + area.start);
    formats::AreaTrailer trailer;
    trailer.length = static_cast<std::uint32_t>(bytes.size());
    trailer.check = formats::CheckByte(bytes);
    std::memcpy(&flash[area.TrailerAddress()], &trailer, sizeof trailer);
  }
  void InstallLadder() {
    std::vector<std::uint8_t> bytes(sizeof kLadder);
    std::memcpy(bytes.data(), kLadder, sizeof kLadder);
    Download(formats::kOkiFlashMap.ladder, bytes);
  }
  /// Sends bytes to a port, one frame time apart, and gives the firmware time to answer.
  std::deque<std::uint8_t> Exchange(int port, std::vector<std::uint8_t> bytes) {
    Recorder& peer = port == 1 ? port1_ : port2_;
    // Bytes sent before this call are dropped, so the result holds just what came during it. The
    // recorder keeps its own copy, and a caller can run on and read later bytes from there.
    peer.bytes.clear();
    for (const std::uint8_t byte : bytes) {
      if (port == 1) {
        panel_->Port1().Receive(byte);
      } else {
        panel_->Port2().Receive(byte);
      }
    }
    Run(Milliseconds(20));
    return peer.bytes;
  }
  // Takes the address as the processor sees it. It must not lie below the RAM base: the unsigned
  // subtraction would wrap to a huge index.
  std::uint8_t RamByte(std::uint32_t address) {
    return panel_->InternalRam()[address - board::kInternalRamBase];
  }
  std::uint32_t RamWord(std::uint32_t address) {
    std::uint32_t word;
    std::memcpy(&word, &panel_->InternalRam()[address - board::kInternalRamBase], 4);
    return word;
  }

  orvek::test::TemporaryFolder folder_;
  HeldHost host_;
  Recorder port1_, port2_;
  // Declared last and so destroyed first, while the host, the two recorders and the state folder
  // that it was given still exist.
  std::unique_ptr<BoardOki> panel_;
};

// No ladder and no application are installed. A download command is answered by itself plus 2:
// 0x99 gives 0x9B and 0x88 gives 0x8A.
TEST_F(H140Image, ABlankUnitAnswersTheDownloadsOnBothPortsAndHandsThemToTheBootLoader) {
  Start();
  EXPECT_EQ(Exchange(1, {0x99}), (std::deque<std::uint8_t>{0x9B}));
  EXPECT_EQ(port1_.last.baud, formats::kPcLinkBaudRate);
  EXPECT_EQ(Exchange(2, {0x88}), (std::deque<std::uint8_t>{0x8A}));
  EXPECT_EQ(port2_.last.baud, formats::kPcLinkBaudRate);
  EXPECT_TRUE(Exchange(1, {0x66, 0x44}).empty()) << "no logger and no network on this unit";

  const int entries = host_.entries;
  // The command byte and its word together cause the hand-over; RAM then tells the boot loader
  // which command came and on which port.
  Exchange(2, {0xEE, 'T', 'E', 'V', 'O'});
  EXPECT_EQ(host_.entries, entries + 1);
  EXPECT_EQ(RamByte(board::hand_over::kRequest), 0xEE);
  EXPECT_EQ(RamByte(board::hand_over::kPort), 2);
}

TEST_F(H140Image, ServesOnlyThePcLinkForItsStartDelayAndSavesBeforeADownload) {
  InstallLadder();
  Download(formats::kOkiFlashMap.application, std::vector<std::uint8_t>(256, 0));
  Start();
  EXPECT_NE(RamWord(kLadderRecord + 4), 0u) << "the ladder's timers run";
  // With the 50 ms of Start this is 13.55 s, still within the delay. The exchange and the next run
  // add 220 ms, so the main loop has to be running by 13.77 s.
  Run(Milliseconds(13500));
  EXPECT_EQ(RamWord(kLadderRecord), 0u) << "only the ladder's start so far";
  EXPECT_EQ(Exchange(1, {0x77}), (std::deque<std::uint8_t>{0x79}));
  Run(Milliseconds(200));
  // Each pass writes the analog outputs and then reads the inputs: either may be the last.
  const std::uint32_t last = RamWord(kLadderRecord);
  EXPECT_TRUE(last == 5 || last == 6) << last << ": after the delay the main loop runs";

  const int entries = host_.entries;
  Exchange(1, {0x99, 'T', 'E', 'V', 'O'});
  EXPECT_EQ(host_.entries, entries + 1);
  EXPECT_EQ(RamByte(board::hand_over::kRequest), 0x99);
  EXPECT_EQ(RamByte(board::hand_over::kPort), 1);
  EXPECT_NE(panel_->Flash().Contents()[board::power_down::kSector], 0xFF)
      << "the retentive data were saved from RAM, with the flash unreadable";
}

}  // namespace
}  // namespace orvek::emulator::oki

namespace orvek::emulator::oki {
namespace {

/// A unit with a ladder and an application, past its start delay.
class RunningH140Image : public H140Image {
 protected:
  /// Past the start delay, and an erase of the power-down sector before it.
  void StartRunning() {
    Start();
    Run(Milliseconds(14300));
  }
  // For the retentive counters, from 128 up: counter 130 lies 4 × 2 = 8 bytes past their start.
  // SetCounter reckons from the ladder memory's start instead, 4 × 130 = 520 bytes in; both name
  // the same word when the retentive counters start at 512.
  std::uint32_t Counter(unsigned n) {
    return RamWord(board::kLadderMemory + formats::kRetentiveCounterStart + 4 * (n - 128));
  }
  void SetCounter(unsigned n, std::uint32_t value) {
    std::memcpy(&panel_->InternalRam()[board::kLadderMemory - board::kInternalRamBase + 4 * n],
                &value, 4);
  }
  /// The supply fails; the power-fail interrupt saves, and the board is off.
  void PowerFail() {
    panel_->PowerFail();
    Run(BoardOki::kHoldUp);
    ASSERT_FALSE(panel_->Powered());
  }
  // Returns after the whole start delay, so what the firmware restores is in RAM by then. A test
  // that must change something before the firmware runs takes these steps itself.
  void PowerBack() {
    panel_->PowerUp();
    Run(1);
    StartRunning();
  }
  // Looks at the slot's first byte alone; erased flash reads 0xFF.
  bool SlotWritten(std::uint32_t address) { return panel_->Flash().Contents()[address] != 0xFF; }
};

// A board whose analog calibration block is erased takes the EEPROM's copy from address 3000
// into it and starts again; a programmed block is never copied over, and a blank EEPROM leaves
// an erased block as it is.
TEST_F(RunningH140Image, TakesAnErasedCalibrationBlockFromTheEepromAndStartsAgain) {
  InstallLadder();
  Download(formats::kOkiFlashMap.application, std::vector<std::uint8_t>(256, 0));
  auto flash = panel_->Flash().Contents();
  auto& eeprom = panel_->SerialEeprom().Contents();
  // Returns a copy of the block as it is at the call, two bytes to a calibration word.
  const auto block = [&] {
    return std::vector<std::uint8_t>(
        &flash[board::board_data::kCalibrationBlock],
        &flash[board::board_data::kCalibrationBlock + 2 * board::board_data::kCalibrationWords]);
  };
  const std::vector<std::uint8_t> erased(2 * board::board_data::kCalibrationWords, 0xFF);
  std::ranges::fill(eeprom, 0xFF);
  std::ranges::copy(erased, &flash[board::board_data::kCalibrationBlock]);
  int entries = host_.entries;
  StartRunning();
  EXPECT_EQ(host_.entries, entries) << "a blank EEPROM: no copy and no restart";
  EXPECT_EQ(block(), erased);

  std::vector<std::uint8_t> copy(erased.size());
  // Neighbouring bytes differ by 7 (1, 8, 15 and so on, modulo 256), so a copy that is shifted or
  // has its bytes swapped would not match.
  for (std::size_t i = 0; i < copy.size(); ++i) copy[i] = std::uint8_t(i * 7 + 1);
  PowerFail();
  // Not PowerBack, which would run the firmware before the EEPROM has its new contents.
  panel_->PowerUp();
  Run(1);
  std::ranges::copy(copy, &panel_->SerialEeprom().Contents()[3000]);
  entries = host_.entries;
  StartRunning();
  EXPECT_EQ(block(), copy) << "the EEPROM's copy";
  EXPECT_EQ(host_.entries, entries + 1) << "and a restart";

  PowerFail();
  panel_->PowerUp();
  Run(1);
  // Differs from the pattern already in the block, so that a second copy would show.
  std::fill_n(&panel_->SerialEeprom().Contents()[3000], copy.size(), 0x55);
  entries = host_.entries;
  StartRunning();
  EXPECT_EQ(block(), copy) << "a programmed block stays";
  EXPECT_EQ(host_.entries, entries);
}

TEST_F(RunningH140Image, KeepsItsRetentiveCountersOverThreePowerCuts) {
  InstallLadder();
  Download(formats::kOkiFlashMap.application, std::vector<std::uint8_t>(256, 0));
  StartRunning();
  SetCounter(130, 1234);
  const std::uint32_t slot0 = board::power_down::kSector;
  const std::uint32_t slot1 = slot0 + sizeof(formats::PowerDownSlot);
  // The first save takes slot 0 and the second slot 1. The start after that finds both used and
  // erases the sector, so the third save is in slot 0 again. The counter is set once, before the
  // loop, so each round saves what the round before restored.
  for (const std::uint32_t slot : {slot0, slot1, slot0}) {
    PowerFail();
    EXPECT_TRUE(SlotWritten(slot)) << std::hex << slot;
    if (slot == slot0) {
      EXPECT_FALSE(SlotWritten(slot1)) << "free, or erased at the third start";
    }
    PowerBack();
    EXPECT_EQ(Counter(130), 1234u) << std::hex << slot;
    for (unsigned n = 0; n < 128; ++n) {
      ASSERT_EQ(RamWord(board::kLadderMemory + 4 * n), 0u) << "C" << n;
    }
  }
}

// After two saves the third start erases the sector that held the counters. Power fails about 2 s
// into that start, long before the main loop, so the value survives only if this early failure
// saves it again.
TEST_F(RunningH140Image, KeepsItsCountersWhenThePowerFailsInTheStartThatErasedTheirSector) {
  InstallLadder();
  Download(formats::kOkiFlashMap.application, std::vector<std::uint8_t>(256, 0));
  StartRunning();
  SetCounter(130, 1234);
  PowerFail();
  PowerBack();
  PowerFail();
  panel_->PowerUp();
  Run(1);
  Start();
  Run(Seconds(2));  // both slots were used: the sector is erased, the start delay runs
  EXPECT_FALSE(SlotWritten(board::power_down::kSector + sizeof(formats::PowerDownSlot)));
  PowerFail();
  PowerBack();
  EXPECT_EQ(Counter(130), 1234u);
}

TEST_F(RunningH140Image, APowerCutHalfwayThroughASaveBringsBackTheOneBefore) {
  InstallLadder();
  Download(formats::kOkiFlashMap.application, std::vector<std::uint8_t>(256, 0));
  StartRunning();
  SetCounter(130, 1234);
  PowerFail();
  PowerBack();
  SetCounter(130, 99);
  // The panel's own call, not the fixture's PowerFail, which would let the full hold-up time pass
  // and the save finish.
  panel_->PowerFail();
  Run(Milliseconds(2));  // the save has begun
  panel_->PowerCut();
  const std::uint32_t slot1 = board::power_down::kSector + sizeof(formats::PowerDownSlot);
  EXPECT_TRUE(SlotWritten(slot1)) << "the second save had begun";
  // The check word still reads as erased flash, which marks the slot as unfinished; the next start
  // must pass over it and its 99 and take 1234 from slot 0.
  std::uint32_t check;
  std::memcpy(&check, &panel_->Flash().Contents()[slot1 + offsetof(formats::PowerDownSlot, check)],
              4);
  EXPECT_EQ(check, 0xFFFFFFFFu) << "and had not finished";
  panel_->PowerUp();
  Run(1);
  StartRunning();
  EXPECT_EQ(Counter(130), 1234u);
}

TEST_F(RunningH140Image, ADipThatHasPassedWhenThePowerFailHandlerLooksLeavesTheUnitRunning) {
  InstallLadder();
  Download(formats::kOkiFlashMap.application, std::vector<std::uint8_t>(256, 0));
  StartRunning();
  panel_->PowerFail();
  // Steps by the smallest time and stops as soon as the processor enters fast-interrupt mode, so
  // that the supply is back before the handler examines it. The limit of 100 steps keeps a missed
  // interrupt from looping for ever.
  for (int i = 0; i < 100 && panel_->Core().CurrentMode() != Mode::Fiq; ++i) Run(1);
  ASSERT_EQ(panel_->Core().CurrentMode(), Mode::Fiq) << "the fast interrupt is taken";
  panel_->PowerRestored();
  const std::uint32_t ticks = RamWord(kLadderRecord + 4);
  Run(Seconds(3));
  ASSERT_TRUE(panel_->Powered());
  EXPECT_NE(panel_->Core().CurrentMode(), Mode::Fiq);
  EXPECT_GT(RamWord(kLadderRecord + 4), ticks + 200) << "the ladder's timers still tick";
  EXPECT_TRUE(panel_->Dog().Running());
  EXPECT_FALSE(SlotWritten(board::power_down::kSector)) << "nothing saved for a dip";
  SetCounter(130, 4321);
  PowerFail();
  EXPECT_TRUE(SlotWritten(board::power_down::kSector)) << "the next failure still saves";
  PowerBack();
  EXPECT_EQ(Counter(130), 4321u);
}

TEST_F(RunningH140Image, MirrorsItsInputsAndOutputsInTheLaddersCoils) {
  InstallLadder();
  Download(formats::kOkiFlashMap.application, std::vector<std::uint8_t>(256, 0));
  StartRunning();
  constexpr std::uint32_t kInputCoil =
      board::kLadderMemory + offsetof(formats::LadderMemoryMap, InputCoil);
  constexpr std::uint32_t kOutputCoil =
      board::kLadderMemory + offsetof(formats::LadderMemoryMap, OutputCoil);
  panel_->SetDigitalInput(3, true);
  Run(Milliseconds(20));
  EXPECT_EQ(RamByte(kInputCoil) & 0x08, 0x08) << "input 3 held low sets X0003";
  EXPECT_EQ(RamByte(kInputCoil) & 0x01, 0) << "the other inputs stay off";

  const std::span<std::uint8_t> ram = panel_->InternalRam();
  ram[kOutputCoil - board::kInternalRamBase] = 0x05;      // Y0000 and Y0002
  ram[kOutputCoil + 1 - board::kInternalRamBase] = 0x0F;  // Y0008 to Y0011
  Run(Milliseconds(20));
  // The latch is active low: coils 0x05 come out as their complement, 0xFA. The next four coils do
  // the same on the low bits of port C, where 0x0F gives 0 and 0x00 gives 0x0F.
  EXPECT_EQ(panel_->OutputLatch(), 0xFA);
  EXPECT_EQ(panel_->Io().Outputs(board::gpio::C) & 0x0F, 0) << "through the output table";
  ram[kOutputCoil + 1 - board::kInternalRamBase] = 0x00;
  Run(Milliseconds(20));
  EXPECT_EQ(panel_->Io().Outputs(board::gpio::C) & 0x0F, 0x0F);
}

/// The address of a variable of the shipped image, as `nm -C` lists it; 0 when it is not there.
std::uint32_t ImageSymbol(const std::string& name) {
  std::ifstream file(ORVEK_FWH140IMG_SYMBOLS);
  std::string line;
  // Expects eight hex digits, a space, the type letter and a space, so the name starts at column
  // 11. It must match to the end of the line. A symbol file that can't be opened also ends in 0,
  // so callers assert on the result before they use it as an address.
  while (std::getline(file, line)) {
    // Address, type, and the name to the end of the line.
    if (line.size() > 11 && line.substr(11) == name) {
      return static_cast<std::uint32_t>(std::stoul(line.substr(0, 8), nullptr, 16));
    }
  }
  return 0;
}

TEST_F(RunningH140Image, LightsItsFourLedsByTheLowBitsOfTheLedByte) {
  InstallLadder();
  Download(formats::kOkiFlashMap.application, std::vector<std::uint8_t>(256, 0));
  StartRunning();
  const std::uint32_t leds = ImageSymbol("orvek::firmware::LED_0");
  ASSERT_NE(leds, 0u);
  for (unsigned n = 0; n < panel_->Leds(); ++n) EXPECT_FALSE(panel_->LedLit(n)) << n;
  // The low half, 5, is bits 0 and 2 and lights those two LEDs; the high half is set to show that
  // it has no effect.
  panel_->InternalRam()[leds - board::kInternalRamBase] = 0xF5;
  Run(Milliseconds(1));
  EXPECT_TRUE(panel_->LedLit(0));
  EXPECT_FALSE(panel_->LedLit(1));
  EXPECT_TRUE(panel_->LedLit(2));
  EXPECT_FALSE(panel_->LedLit(3));
  panel_->InternalRam()[leds - board::kInternalRamBase] = 0;
  Run(Milliseconds(1));
  EXPECT_FALSE(panel_->LedLit(0));
}

TEST_F(RunningH140Image, BringsItsHistoryBackOnlyForTheApplicationThatItsRecordsPointInto) {
  InstallLadder();
  const formats::FlashArea& area = formats::kOkiFlashMap.application;
  Download(area, std::vector<std::uint8_t>(256, 0));
  StartRunning();
  const std::uint32_t history = ImageSymbol("orvek::firmware::savedHistory");
  ASSERT_NE(history, 0u);
  const std::uint32_t count = history + 2;  // after the next record's word
  const auto setCount = [&](std::uint8_t value) {
    panel_->InternalRam()[count - board::kInternalRamBase] = value;
  };
  setCount(5);
  SetCounter(130, 1234);
  PowerFail();
  PowerBack();
  EXPECT_EQ(RamByte(count), 5) << "the same application";

  PowerFail();  // the save names the application that is there
  std::vector<std::uint8_t> other(256, 0);
  // Just the last byte differs; the length stays 256, so length alone can't tell the two
  // applications apart.
  other[0x100 - 1] = 1;
  // Written after the save and before the next start, so the saved record still names the old
  // application when the firmware compares.
  Download(area, other);
  PowerBack();
  EXPECT_EQ(RamByte(count), 0) << "its records would point into another application";
  EXPECT_EQ(Counter(130), 1234u) << "the counters come back whatever the application";
}

TEST_F(RunningH140Image, DrivesTheOutputLatchWithoutAnOutputTable) {
  InstallLadder();
  Download(formats::kOkiFlashMap.application, std::vector<std::uint8_t>(256, 0));
  // Erases the 144 bytes of the table before the start. Coils 0x05 must still reach the latch as
  // 0xFA, as they do with the table in place.
  std::fill_n(panel_->Flash().Contents().begin() + board::board_data::kOutputTable, 12 * 12, 0xFF);
  StartRunning();
  constexpr std::uint32_t kOutputCoil =
      board::kLadderMemory + offsetof(formats::LadderMemoryMap, OutputCoil);
  panel_->InternalRam()[kOutputCoil - board::kInternalRamBase] = 0x05;
  Run(Milliseconds(20));
  EXPECT_EQ(panel_->OutputLatch(), 0xFA);
}

TEST_F(RunningH140Image, UploadsItsApplicationInWholeFramesAndGivesUpAfterFiveSeconds) {
  InstallLadder();
  // 1,000 bytes fill one frame; one byte more takes a second, whole frame of what the flash holds.
  for (const std::size_t length : {1000u, 1001u}) {
    SCOPED_TRACE(length);
    std::vector<std::uint8_t> application(length);
    for (std::size_t i = 0; i < application.size(); ++i) application[i] = std::uint8_t(i * 7);
    // Made for an upright screen, the bytes are never run: the unit waits on the PC link.
    application[0x4F] = std::uint8_t(formats::Orientation::Vertical);
    Download(formats::kOkiFlashMap.application, application);
    StartRunning();
    std::vector<std::uint8_t> sent;
    // Collects what arrives in the 220 ms after the bytes go out. A frame of 1,003 bytes takes
    // about 87 ms at 115200 baud with ten bits to a byte, so it fits well within that.
    const auto take = [&](std::vector<std::uint8_t> bytes) {
      Exchange(1, std::move(bytes));
      Run(Milliseconds(200));
      sent.insert(sent.end(), port1_.bytes.begin(), port1_.bytes.end());
    };
    take({0xBB, 'T', 'E', 'V', 'O'});
    const std::uint8_t* flash =
        &panel_->Flash().Contents()[formats::kOkiFlashMap.application.start];
    std::vector<std::uint8_t> expected = {0xBD, 0xBB};
    std::uint8_t total = 0;
    // 1,000 bytes give one pass. 1,001 give two, since 1000 < 1001 but 2000 is not.
    for (std::size_t frame = 0; frame * 1000 < length; ++frame) {
      if (frame > 0) {
        EXPECT_EQ(sent, expected) << "the next frame waits for the PC's answer";
        take({0x01});
      }
      // Taken from flash and not from the vector, because the second frame runs 999 bytes past the
      // application's end.
      const std::span<const std::uint8_t> data(flash + 1000 * frame, 1000);
      const std::uint8_t check = formats::CheckByte(data);
      // The frame's length, 0x03E8 = 1000, low byte first. It stays 1000 for the second frame too,
      // although one byte of the application is left.
      expected.insert(expected.end(), {0xE8, 0x03});
      expected.insert(expected.end(), data.begin(), data.end());
      expected.push_back(check);
      total ^= check;
    }
    // The closing byte and the XOR of the frames' check bytes follow the last frame without
    // another answer from the PC. In all the unit sends 1,007 bytes for the first length and 2,010
    // for the second.
    expected.insert(expected.end(), {0xDD, total});
    EXPECT_EQ(sent, expected);
    const int entries = host_.entries;
    Run(Seconds(5));
    EXPECT_EQ(host_.entries, entries + 1) << "the PC's silence restarts the unit";
    EXPECT_EQ(RamByte(board::hand_over::kRequest), 0);
    EXPECT_EQ(RamByte(board::hand_over::kPort), 0) << "an upload leaves nothing to serve";
  }
}

}  // namespace
}  // namespace orvek::emulator::oki
