/*
 * Drives the 285-line boards through their bus registers, in the place of firmware, and checks
 * what flash, touch, serial ports, interrupt controller and display give back. Every test calls
 * Make first, because the fixture starts without a board; Make powers one up on a state folder
 * named after its model. Output and Sample are built on Read and Write, and Run lets panel time
 * pass for what needs it, such as a conversion or a timer. The temporary folder lasts for the
 * whole test, so a board built again for the same model opens the folder its predecessor used.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "emulator/boards/b285/board_285.h"
#include "emulator/boards/memory_link.h"
#include "formats/board_285.h"
#include "formats/flash_map.h"
#include "formats/panel_font.h"
#include "tests/support/folders.h"

namespace orvek::emulator::line285 {
namespace {

namespace board = formats::board285;
using Port = PortGpio::Port;

class HeldHost : public BoardHost {
 public:
  void Enter() override { ++entries; }
  int entries = 0;
};

// A board whose processor stays in its boot loader, so that the test drives its registers as the
// firmware would and lets panel time pass.
class Board285Test : public ::testing::Test {
 protected:
  // The old board is destroyed first, so that two boards never share a state folder. The id must
  // name a known model, since the lookup's result is dereferenced as it comes.
  void Make(std::string_view id) {
    board_.reset();
    board_ = std::make_unique<Board285>(*FindModel285(id), StateFolder(folder_.Get() / id));
    board_->SetHost(&host_);
    board_->PowerUp();
    Run(Milliseconds(1));
  }
  // A true result means that the board has stopped, and only then is Stopped() read for the
  // message. A failed ASSERT leaves this helper, not the test that called it.
  void Run(PanelTime time) { ASSERT_FALSE(board_->Run(time)) << board_->Stopped()->Describe(); }
  std::uint32_t Read(std::uint32_t address) { return board_->Bus().Read32(address); }
  void Write(std::uint32_t address, std::uint32_t value) { board_->Bus().Write32(address, value); }
  // Both registers are read and written back, so the port's other pins keep their direction and
  // level. For pin 7 set high, 0x80 is ORed into each.
  void Output(Port port, unsigned pin, bool high) {
    const auto& registers = board::gpio::kRegisters[port];
    Write(registers.direction, Read(registers.direction) | 1u << pin);
    const std::uint32_t data = Read(registers.data);
    Write(registers.data, high ? data | 1u << pin : data & ~(1u << pin));
  }

  /// One conversion as the firmware's touch scan makes it: the command, then a 0 whose answer,
  /// shifted left by one, is the reading.
  std::uint32_t Sample(std::uint8_t command) {
    Output(Port::A, board::line::kTouchSelect, false);
    std::uint32_t reading = 0;
    // The answer to the command byte is overwritten by the second pass, so only the answer to the
    // 0 is returned. The select line stays low across both.
    for (const std::uint8_t out : {command, std::uint8_t(0)}) {
      Write(board::spi::kBase + board::spi::kData, out);
      while (Read(board::spi::kBase + board::spi::kStatus) & board::spi::kBusy) Run(1000);
      reading = Read(board::spi::kBase + board::spi::kData);
    }
    Output(Port::A, board::line::kTouchSelect, true);
    // An answer of 0x46 becomes 0x8C; the mask drops the bit that the shift pushes past the
    // eighth, so 0xC6 gives 0x8C as well.
    return (reading << 1) & 0xFF;
  }

  // Members are destroyed in reverse order, so the board goes while its host and its folder still
  // exist. Keep board_ last.
  orvek::test::TemporaryFolder folder_;
  HeldHost host_;
  std::unique_ptr<Board285> board_;
};

TEST_F(Board285Test, ANewBoardHoldsItsVersionFontsAndCalibrationWhereItsLayoutPutsThem) {
  struct Case {
    const char* id;
    std::uint32_t fonts;
    std::uint32_t calibration;
  };
  for (const Case& c : {Case{"545f", 0x3B0000, 0x3F4000}, Case{"545", 0x3F0000, 0x3FE000}}) {
    SCOPED_TRACE(c.id);
    Make(c.id);
    for (int run = 0; run < 2; ++run) {  // as made, and as its state folder keeps it
      const auto flash = board_->Flash().Contents();
      EXPECT_EQ(Read(0x38), 5u);
      const formats::FlashArea& fonts = board_->FlashLayout().fonts;
      EXPECT_EQ(fonts.start, c.fonts);
      EXPECT_TRUE(formats::HoldsDownload(fonts, &flash[fonts.start]));
      EXPECT_EQ(formats::RecordAt<formats::AreaTrailer>(&flash[fonts.TrailerAddress()]).length,
                formats::PanelFontImage::kSize);
      EXPECT_EQ(board_->FlashLayout().touchCalibration.start, c.calibration);
      // Copied out rather than cast, so that the bytes in flash need no particular alignment. The
      // spans are divisors in the touch scan and must not be 0; 0xFF is what erased flash would
      // hold.
      board::TouchCalibration calibration;
      std::memcpy(&calibration, &flash[c.calibration], sizeof calibration);
      EXPECT_NE(calibration.xSpan, 0xFF);
      EXPECT_NE(calibration.xSpan, 0);
      EXPECT_NE(calibration.ySpan, 0);
      board_->PowerDown();
      // Assignment alone would construct the new board while the old one still lived on the same
      // folder. The new one is not powered up, so the second pass sees what construction loads
      // from the folder.
      board_.reset();
      board_ = std::make_unique<Board285>(*FindModel285(c.id), StateFolder(folder_.Get() / c.id));
    }
  }
}

// The windows in which the firmware waits for the finger during power-up and calibration, on
// its 8-bit readings, and the points of the display where a user touches for each.
TEST_F(Board285Test, TouchReadingsFallInsideTheFirmwaresWindowsAndItsCalibrationHitsTheCrosses) {
  Make("545f");
  struct Window {
    const char* what;
    TouchPoint point;  ///< On the display as it is wired, 320 × 240.
    std::uint32_t xLow, xHigh, yLow, yHigh;
  };
  // The erase corner is listed twice with the same point, so its reading must satisfy both
  // windows: x from 180 to 240 and y from 160 to 200.
  const Window windows[] = {
      {"the middle, held at power-up", {160, 120}, 85, 140, 75, 140},
      {"the first cross", {280, 40}, 160, 240, 150, 190},
      {"the first cross, a little off", {286, 46}, 160, 240, 150, 190},
      {"the second cross", {40, 200}, 20, 55, 30, 60},
      {"the second cross, a little off", {34, 194}, 20, 55, 30, 60},
      {"the erase corner, held for 5 s", {300, 15}, 160, 240, 160, 210},
      {"the erase corner, inside the window it must leave", {300, 15}, 180, 240, 160, 200},
      {"the confirming corner", {315, 235}, 170, 240, 10, 50},
  };
  board::TouchCalibration calibration;
  // The test writes no calibration of its own; it uses the one a new board is made with, so model
  // and calibration are checked against each other.
  std::memcpy(&calibration,
              &board_->Flash().Contents()[board_->FlashLayout().touchCalibration.start],
              sizeof calibration);
  for (const Window& w : windows) {
    SCOPED_TRACE(w.what);
    board_->Touch()->Touch(w.point);
    const std::uint32_t x = Sample(board::touch::kReadX);
    const std::uint32_t y = Sample(board::touch::kReadY);
    EXPECT_GE(x, w.xLow);
    EXPECT_LE(x, w.xHigh);
    EXPECT_GE(y, w.yLow);
    EXPECT_LE(y, w.yHigh);
    // The firmware's touch scan with the board's calibration: x grows to the right, y upwards.
    const std::uint32_t scanX = x * 240 / calibration.xSpan - calibration.xOffset;
    // The display counts y downwards and the scan upwards: the first cross at y = 40 must scan
    // within 3 of 200. The arithmetic is unsigned, so an offset larger than the scaled reading
    // wraps to a huge value and fails the check.
    const std::uint32_t scanY = y * 160 / calibration.ySpan - calibration.yOffset;
    EXPECT_NEAR(double(scanX), double(w.point.x), 3);
    EXPECT_NEAR(double(scanY), double(240 - w.point.y), 3);
  }
  board_->Touch()->Release();
  EXPECT_LT(Sample(board::touch::kReadX), 2u) << "an untouched screen reads outside the range";
  // With the integer divisions, the smallest reading that passes is 57: 57 * 200 / 256 is 44, and
  // half of that is 22. A reading of 56 gives 43, then 21, and fails.
  EXPECT_GT(Sample(board::touch::kReadBattery) * 200 / 256 / 2, 21u) << "a good battery";
}

TEST_F(Board285Test, APortHearsNothingWhileItsLineSends) {
  Make("285m");
  struct Line {
    FifoUart& uart;
    std::uint32_t base;
    Port port;
    unsigned pin;
  };
  for (const Line& line : {Line{board_->Uart1(), board::uart::kUart1Base, Port::A, 7},
                           Line{board_->Uart2(), board::uart::kUart2Base, Port::B, 0}}) {
    SCOPED_TRACE(line.base);
    Write(line.base + board::uart::kIntegerDivisor, 8);
    Write(line.base + board::uart::kLineControl, 0x60);
    Write(line.base + board::uart::kControl, 0x301);
    MemoryLink peer(line.uart);
    const auto empty = [&] {
      return (Read(line.base + board::uart::kFlags) & board::uart::kReceiveEmpty) != 0;
    };
    // Low is the sending direction here. The byte 0x41 must be lost, not held back: once the pin
    // is high, the first byte read is 0x42 and nothing follows it.
    Output(line.port, line.pin, false);
    peer.Send(std::array<std::uint8_t, 1>{0x41});
    Run(Milliseconds(2));
    EXPECT_TRUE(empty()) << "sent while the line sends";
    Output(line.port, line.pin, true);
    peer.Send(std::array<std::uint8_t, 1>{0x42});
    Run(Milliseconds(2));
    ASSERT_FALSE(empty());
    EXPECT_EQ(Read(line.base + board::uart::kData) & 0xFF, 0x42u);
    EXPECT_TRUE(empty());
  }
}

TEST_F(Board285Test, TheInterruptControllerVectorsByItsSlotsAndNestsUntilTheEndOfInterrupt) {
  Make("545");
  // A lower slot number has the higher priority. The second call writes only Timer1's bit to the
  // enable register, yet Timer0 must still interrupt later: writing adds sources and does not
  // replace them.
  const auto slot = [&](unsigned n, unsigned source, std::uint32_t vector) {
    Write(board::vic::kBase + board::vic::kSlotVector + 4 * n, vector);
    Write(board::vic::kBase + board::vic::kSlotControl + 4 * n, board::vic::kSlotEnabled | source);
    Write(board::vic::kBase + board::vic::kEnable, 1u << source);
  };
  const std::uint32_t vectorAddress = board::vic::kBase + board::vic::kVectorAddress;
  Write(board::vic::kBase + board::vic::kDefaultVector, 0xD0);
  slot(0, board::source::kTimer0, 0xA0);
  slot(8, board::source::kTimer1, 0xA8);
  // The tick: 322 cycles of the divided clock, 100 µs; the 1-ms timer: 3226 cycles.
  Write(board::timer::kTimer1Base + board::timer::kLoad, 322);
  Write(board::timer::kTimer1Base + board::timer::kControl, 0xC4);
  // 99 µs and then 2 more bracket the tick's 100 µs, so a timer that runs early or late is caught.
  Run(Microseconds(99));
  EXPECT_EQ(Read(board::vic::kBase + board::vic::kIrqStatus), 0u);
  Run(Microseconds(2));
  EXPECT_EQ(Read(board::vic::kBase + board::vic::kIrqStatus), 1u << board::source::kTimer1);
  // Reading the vector address also puts the slot in service, as its handler's entry would; from
  // here on only a higher slot may interrupt.
  EXPECT_EQ(Read(vectorAddress), 0xA8u);
  Write(board::timer::kTimer0Base + board::timer::kLoad, 3226);
  Write(board::timer::kTimer0Base + board::timer::kControl, 0xC4);
  Run(Milliseconds(1) + Microseconds(5));
  EXPECT_EQ(Read(vectorAddress), 0xA0u) << "a higher slot interrupts the tick's handler";
  // The handlers end innermost first, Timer0 and then Timer1. Each timer's request is cleared
  // before the write to the vector address ends its interrupt, or the same request would ask
  // again.
  Write(board::timer::kTimer0Base + board::timer::kClear, 0);
  Write(vectorAddress, 0);
  Write(board::timer::kTimer1Base + board::timer::kClear, 0);
  Write(vectorAddress, 0);
  Write(board::timer::kTimer1Base + board::timer::kControl, 0x48);
  Write(board::timer::kTimer0Base + board::timer::kControl, 0x44);

  // Input 1's edge shows in the raw status, though its interrupt is not enabled, until cleared.
  const std::uint32_t raw = board::vic::kBase + board::vic::kRawStatus;
  // Input 1 has index 0 in the tables and shows as bit 0 of the raw status. Its level pin reads 0
  // while it is on. Clearing the latch drops the raw bit though the input stays on, so it is the
  // edge that is held.
  board_->SetDigitalInput(1, true);
  EXPECT_EQ(Read(raw) & 1u, 1u);
  EXPECT_EQ(Read(board::gpio::kRegisters[Port::H].data) >> board::line::kInputLevel[0] & 1u, 0u);
  Write(board::system::kLatchClear, board::system::kLatchBit[0]);
  EXPECT_EQ(Read(raw) & 1u, 0u);
  EXPECT_EQ(Read(vectorAddress), 0xD0u) << "nothing asks: the default vector";
}

// The 285's set-up: 4 bits a pixel on its monochrome panel, a palette of 16 levels in the red
// field. A frame of the 16 levels, 20 pixels each, must show 16 greys from black to white.
TEST_F(Board285Test, TheGreyPanelShowsItsRampAsGreysAndTheRunLampItsLine) {
  Make("285m");
  const std::uint32_t lcd = board::kLcdBase;
  const std::uint32_t frame = 0x04061000;
  Write(lcd + 0x00, 0x0505014C);
  Write(lcd + 0x04, 0x000100EF);
  Write(lcd + 0x08, 0x004F0005);
  Write(lcd + 0x10, frame);
  for (std::uint32_t entry = 0; entry < 16; entry += 2) {
    // Each 32-bit write holds two 16-bit entries, the even one in the low half. Entry 2 goes to
    // offset 0x204 as 0x00060004: level 2 stores 4 and level 3 stores 6.
    Write(lcd + 0x200 + entry * 2, (2 * entry) | (2 * (entry + 1)) << 16);
  }
  for (std::uint32_t y = 0; y < 240; ++y) {
    for (std::uint32_t byte = 0; byte < 160; ++byte) {
      // Ten bytes make a band of 20 pixels, and 16 bands fill the 160 bytes of a row. Byte 25 has
      // level 2 and is written as 0x22; with both halves equal, the order of pixels within a byte
      // does not matter.
      const std::uint32_t level = byte / 10;
      board_->Bus().Write8(frame + y * 160 + byte, std::uint8_t(level | level << 4));
    }
  }
  Write(lcd + 0x1C, 0x815);
  Output(Port::F, board::line::kBacklight, true);
  // No panel time passes between the set-up and this call, so the picture must follow from the
  // registers and memory as they stand.
  const LcdPicture picture = board_->Picture();
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 240);
  // Starts below 0, so that black itself passes the rising check.
  int previous = -1;
  for (int level = 0; level < 16; ++level) {
    SCOPED_TRACE(level);
    // Samples row 120, five pixels into the band and so clear of its edges; level 3 is pixel 38400
    // + 65.
    const raster::Rgb pixel = picture.pixels[std::size_t(120 * 320 + level * 20 + 5)];
    EXPECT_EQ(raster::RedOf(pixel), raster::GreenOf(pixel));
    EXPECT_EQ(raster::GreenOf(pixel), raster::BlueOf(pixel));
    EXPECT_GT(raster::RedOf(pixel), previous);
    previous = raster::RedOf(pixel);
  }
  EXPECT_EQ(picture.pixels.front(), raster::kBlackRgb);
  EXPECT_GE(raster::RedOf(picture.pixels.back()), 0xE0);

  EXPECT_EQ(board_->Leds(), 1u);
  EXPECT_FALSE(board_->LedLit(0)) << "a line that nothing drives";
  Output(Port::F, board::line::kRunLamp, true);
  EXPECT_TRUE(board_->LedLit(0));
  Output(Port::F, board::line::kRunLamp, false);
  EXPECT_FALSE(board_->LedLit(0));
}

}  // namespace
}  // namespace orvek::emulator::line285
