/*
 * Checks the Oki board's flash, pin tables, interrupts, power failure and state folder by writing
 * registers and by running one-instruction loops. The base fixture has already made and powered an
 * h140img board when a test begins. Flash commands go through Command and Unlock, while
 * PutFlashWord changes the contents directly and needs no erase. RunLoopAt gives the interrupt
 * tests a processor that stays in one place until an interrupt moves it.
 */
#include "emulator/boards/oki/board_oki.h"
#include "formats/board_oki.h"
#include "formats/flash_map.h"
#include "tests/emulator/boards/oki/board_fixture.h"

namespace orvek::emulator::oki {
namespace {

namespace board = formats::oki;
namespace flash = board::flash;

class OkiBoard : public test::OkiBoardTest {
 protected:
  // The address is an offset into the flash; commands are 16-bit writes through the window, though
  // the same cells can also be read in place at the bare offset.
  void Command(std::uint32_t address, std::uint16_t value) {
    Board().Bus().Write16(board::kFlashWindow + address, value);
  }
  void Unlock() {
    Command(flash::kUnlockAddress1, flash::kUnlockData1);
    Command(flash::kUnlockAddress2, flash::kUnlockData2);
  }
  void RunWhileBusy() {
    while (Board().Flash().Busy()) Run(Microseconds(10));
  }
  /// Processor-held code in internal RAM that loops where it starts, with interrupts unmasked.
  void RunLoopAt(std::uint32_t address) {
    // The address must lie in internal RAM, as the base is subtracted to index the array:
    // 0x50000100 becomes 0x100.
    std::memcpy(&Board().InternalRam()[address - board::kInternalRamBase], &test::kLoop, 4);
    Board().StartProcessor(address);
    Board().Core().SetCpsr(std::uint32_t(Mode::Supervisor));
  }
};

TEST_F(OkiBoard, ANewBoardCarriesThePinTablesOfItsModel) {
  const auto& contents = Board().Flash().Contents();
  auto word = [&](std::uint32_t address) {
    std::uint32_t value;
    std::memcpy(&value, &contents[address], 4);
    return value;
  };
  namespace data = board::board_data;
  EXPECT_EQ(word(data::kInputTable), board::power_down::kPortBInput) << "the board descriptor";
  EXPECT_EQ(word(data::kInputTable + 4), 0x20u);
  EXPECT_EQ(word(data::kOutputTable + 2 * sizeof(board::OutputPin)), board::kOutputLatch);
  EXPECT_NE(word(data::kAnalogTable), data::kAbsent);
  EXPECT_EQ(word(data::kBootMarker), data::kAbsent);
  EXPECT_EQ(word(formats::kOkiFlashMap.application.TrailerAddress()), data::kAbsent);
  EXPECT_TRUE(formats::HoldsDownload(formats::kOkiFlashMap.fonts,
                                     &contents[formats::kOkiFlashMap.fonts.start]))
      << "the factory fonts, whole";

  Board().SetDigitalInput(3, true);
  EXPECT_EQ(Read(board::gpio::Address(board::gpio::A, board::gpio::kInput)) & 0x8, 0u)
      << "an input held on reads low";
  // Input 0 follows the first entry of the input table checked above: port B's input register,
  // mask 0x20.
  Board().SetDigitalInput(0, true);
  EXPECT_EQ(Read(board::power_down::kPortBInput) & 0x20, 0u);
}

TEST_F(OkiBoard, TheFlashIsProgrammedThroughItsWindowAndStopsCodeThatRunsFromIt) {
  Unlock();
  Command(flash::kUnlockAddress1, flash::kEraseSetup);
  Unlock();
  Command(board::power_down::kSector, flash::kSectorErase);
  // The polling bit reads 0 during an erase, the inverse of the 1 that the erased cell will hold.
  EXPECT_EQ(Read(board::power_down::kSector) & flash::kPollingBit, 0u) << "erasing";
  RunWhileBusy();
  EXPECT_EQ(Read(board::kFlashWindow + board::power_down::kSector), 0xFFFFFFFFu);
  Unlock();
  Command(flash::kUnlockAddress1, flash::kProgram);
  Command(board::power_down::kSector, 0x1234);
  RunWhileBusy();
  EXPECT_EQ(Read(board::power_down::kSector) & 0xFFFF, 0x1234u) << "read in place";

  // Code in flash that starts an erase stops the board at its next instruction.
  PutFlashWord(0x8000, test::kLoop);
  Unlock();
  Command(flash::kUnlockAddress1, flash::kEraseSetup);
  Unlock();
  // The erase is aimed at the sector after the code's own, so a busy flash must stop the fetch
  // wherever it is being erased.
  Command(0x8000 + flash::kSectorSize, flash::kSectorErase);
  Board().StartProcessor(0x8000);
  EXPECT_TRUE(Board().Run(Microseconds(1)));
}

TEST_F(OkiBoard, InterruptsReachTheEntriesInTheFirmwaresAddressTable) {
  // These words are addresses, not instructions: the first leads to the IRQ loop at 0x300 in RAM,
  // the second to the FIQ loop at 0x400, so the program counter tells which was taken.
  PutFlashWord(0x8028, 0x50000300);
  PutFlashWord(0x802C, 0x50000400);
  std::memcpy(&Board().InternalRam()[0x300], &test::kLoop, 4);
  std::memcpy(&Board().InternalRam()[0x400], &test::kLoop, 4);

  RunLoopAt(0x50000100);
  Write(board::interrupts::kExtendedLevels, 1);  // the tick at level 1
  Write(board::timer::Address(0, board::timer::kReload), board::timer::kTickReload);
  Write(board::timer::Address(0, board::timer::kControl), 0x59);
  Run(Microseconds(101));
  EXPECT_EQ(Board().Core().CurrentMode(), Mode::Irq);
  // Register 15 may read a few bytes ahead of the loop; 0x50000300 to 0x5000030F all count as
  // being there.
  EXPECT_EQ(Board().Core().Reg(15) & ~0xFu, 0x50000300u);
}

TEST_F(OkiBoard, APowerFailRaisesTheFastInterruptOnlyWhileArmed) {
  for (const bool armed : {false, true}) {
    Make("h140img");
    PutFlashWord(0x802C, 0x50000400);
    std::memcpy(&Board().InternalRam()[0x400], &test::kLoop, 4);
    RunLoopAt(0x50000100);
    if (armed) {
      Write(board::pins::kFunction, board::pins::kPowerFail);
      Write(board::interrupts::kFiqEnable, 1);
    }
    // Power-good must fall in both passes; arming decides only whether the processor is
    // interrupted.
    EXPECT_NE(Read(board::power_down::kPortEInput) & board::power_down::kPowerGood, 0u);
    Board().PowerFail();
    EXPECT_EQ(Read(board::power_down::kPortEInput) & board::power_down::kPowerGood, 0u);
    Run(Microseconds(10));
    EXPECT_EQ(Board().Core().CurrentMode(), armed ? Mode::Fiq : Mode::Supervisor) << armed;
    EXPECT_TRUE(Board().Powered());
    // The 10 µs already run come on top of the hold-up time, so the supply's end is passed by a
    // margin.
    Run(BoardOki::kHoldUp);
    EXPECT_FALSE(Board().Powered()) << "the supply ends";
  }
}

TEST_F(OkiBoard, KeepsItsFlashInItsStateFolderAndRefusesAnotherModelsFolder) {
  PutFlashWord(0x44000, 0x12345678);
  Board().PowerDown();
  Make("h140img");
  EXPECT_EQ(Read(0x44000), 0x12345678u);
  // The folder is given up first, so that the exception comes from the model that differs and not
  // from a board still using the folder.
  board_.reset();
  EXPECT_THROW(BoardOki(*FindOkiModel("h140"), StateFolder(folder_.Get())), std::runtime_error);
}

}  // namespace
}  // namespace orvek::emulator::oki
