// A board in memory for the shared firmware: flash, serial lines, clock chip and screen, with the
// time advancing by one 10-ms step on every wait and every poll of an empty line.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "firmware/common/board.h"
#include "firmware/common/plc_comm.h"
#include "firmware/common/variant.h"
#include "raster/frame_surface.h"

namespace orvek::firmware::test {

/// What `board::EnterBootLoader` throws, so that a test sees the hand-over.
struct HandedOver {
  std::uint32_t request;
  formats::HandOverPort port;
};

/// What the flash throws when `FakeBoard::cutStopsEverything` is set and the power goes.
struct PowerCut {};

struct FakeBoard {
  using LineSettings = board::LineSettings;

  FakeBoard();

  Variant variant;
  std::vector<std::uint8_t> flash;
  std::vector<std::uint8_t> loggerRam;
  std::vector<std::uint8_t> loggerState = std::vector<std::uint8_t>(0x1000, 0);
  std::vector<std::uint8_t> alarmHistory = std::vector<std::uint8_t>(40 * 1024, 0xA5);
  std::size_t alarmHistoryRoom = 40 * 1024;  ///< How much of `alarmHistory` the board offers.
  std::vector<std::uint8_t> printMemory = std::vector<std::uint8_t>(100 * 100);
  std::uint32_t time = 0;
  std::uint8_t blinkers = 0;
  std::uint8_t deviceCode = 0x4D;
  std::vector<std::uint32_t> erasedBlocks;
  /// When not 0, an erase fills the block of this size with 0xFF.
  std::uint32_t eraseBlockSize = 0;
  /// The bytes that programming writes before the power goes; the rest of the call fails.
  std::size_t bytesBeforePowerCut = SIZE_MAX;
  /// The erases that finish before the power goes.
  std::size_t erasesBeforePowerCut = SIZE_MAX;
  /// A cut throws `PowerCut`, so that nothing after it runs.
  bool cutStopsEverything = false;
  bool powerGood = true;
  std::deque<std::uint8_t> received[2];  ///< What the PC sends, taken by `TakeReceived`.
  std::vector<std::uint8_t> sent[2];
  /// A dead end of start-up has asked for downloads over Ethernet, on a build that takes them.
  bool listensOnNetwork = false;
  /// Between `BeginFrame` and `EndFrame`: an RS-485 line would be turned to sending.
  bool inFrame[2] = {};
  /// Bytes sent with `SendNow` outside a frame, which an RS-485 line would lose.
  std::size_t sentOutsideFrames[2] = {};
  bool silenced[2] = {};
  bool pcLinkMode[2] = {true, true};  ///< As the ports were last opened.
  LineSettings lines[2];
  bool transmitInterrupt[2] = {};
  /// As the 285/545 boards: `Load_1st_byte` sends the byte itself.
  bool firmwareSendsFirstByte = false;
  std::uint32_t interruptsHeld = 0;                    ///< How deep the holds nest now.
  std::map<int, std::deque<std::uint8_t>> clockReads;  ///< Read before `clock`.
  std::uint8_t clock[7] = {};                          ///< Packed BCD, as the chip holds it.
  std::vector<std::uint16_t> frame;
  raster::FrameSurface<std::uint16_t> surface{nullptr, {1, 1}};
  bool backlight = false;
  bool buzzer = false;
  std::vector<std::uint8_t> eeprom = std::vector<std::uint8_t>(8192, 0xFF);
  std::uint16_t eepromPage = 128;
  /// Each write's first address and length, so that a test sees how a write was split.
  std::vector<std::pair<std::uint16_t, std::size_t>> eepromWrites;
  /// EEPROM reads and writes made while the interrupts were held.
  std::size_t eepromAccessesHeld = 0;
  /// Each PLC port's tables, as small as a test needs them.
  struct PortStorage {
    std::vector<std::uint16_t> tagTable = std::vector<std::uint16_t>(128);
    std::vector<std::uint8_t> tagStatus = std::vector<std::uint8_t>(16);
    std::vector<std::uint32_t> blockList = std::vector<std::uint32_t>(8);
  } ports[3];
  PlcNode nodes[3][8];
  std::uint8_t melsec[3][1280] = {};
  EthernetNode ethernetNodes[256] = {};
  std::uint8_t ethernetAddresses[8] = {};
  formats::EthernetHandOver ethernetHandOver = {};

  /// Runs on every wait, as an interrupt would: a test's PLC port serves its requests here.
  std::function<void()> onIdle;

  /// Puts `bytes` at `address` of the flash.
  void Write(std::uint32_t address, const std::vector<std::uint8_t>& bytes);
  /// Stores a download in an area, with its trailer.
  void Download(const formats::FlashArea& area, const std::vector<std::uint8_t>& bytes);
  /// The screen's text at a row of a font, as far as the firmware's fonts show it.
  bool AnyInk() const;
};

/// The board that the functions of `board.h` act on during a test.
FakeBoard& Board();
/// Makes a new board for the next test.
void ResetBoard();

}  // namespace orvek::firmware::test
