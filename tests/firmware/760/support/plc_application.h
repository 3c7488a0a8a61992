// Applications that talk to PLCs, built by the configuration program's own code, and the 760
// that runs them with the images the firmware build makes for them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "emulator/boards/b285/board_285.h"
#include "emulator/boards/board_760.h"
#include "emulator/boards/oki/board_oki.h"
#include "emulator/boards/panel_runner.h"
#include "emulator/boards/pty_link.h"
#include "emulator/bootloader/boot_loader.h"
#include "formats/key_records.h"
#include "formats/node_records.h"
#include "formats/panel_font.h"
#include "raster/geometry.h"
#include "raster/text.h"
#include "studio/model/application.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/support/folders.h"

namespace orvek::firmware::test {

/// A register or coil shown on screen 1, where a tag of a PLC node names it.
struct ShownValue {
  std::string address;  ///< Such as "400001" or "000003".
  std::uint8_t node = 1;
  raster::Rect rect;
  std::uint8_t bytes = 2;  ///< 4 for a double word.
};

/// A value that the power-on list writes into a PLC tag.
struct WrittenValue {
  std::string address;
  std::uint8_t bytes = 2;  ///< 1 for a coil, 4 for a double word.
  std::int64_t value = 0;
};

/// Two Modbus nodes or one on port 1 at 19200 baud, and a screen 1 that shows the values.
struct PlcApplication {
  std::vector<std::uint8_t> nodes = {1};
  /// The port of the nodes.
  formats::Port port = formats::Port::Com1;
  std::vector<ShownValue> shown;
  std::vector<WrittenValue> writes;  ///< To node 1, before screen 1 shows.
  std::uint32_t responseTimeoutMs = 100;
  std::uint8_t retries = 1;
  /// As the panel is a slave on `port` instead, at this address.
  std::uint8_t slaveAddress = 0;
  /// A popup screen of this number with the text `kPopupText` at `kPopupTextRect`; 0 for none.
  std::uint16_t popup = 0;
  /// The product: the 760 line's, unless another line's panel is to run it.
  std::uint16_t product = 523;
  formats::Orientation orientation = formats::Orientation::Horizontal;
  /// On the Ethernet port the nodes are Modbus TCP servers at this address and port.
  std::array<std::uint8_t, 4> plcAddress = {};
  std::uint16_t plcPort = 502;
};

inline constexpr raster::Rect kPopupArea = {300, 300, 499, 399};
inline constexpr raster::Rect kPopupTextRect = {320, 320, 479, 339};
inline constexpr const char* kPopupText = "POPUP";

model::Application MakeApplication(const PlcApplication& plan);

/// Gives the application the built-in screens of a new one, its numeric keypad popup among them,
/// and on screen 1 an entry of a PLC register of node 1 that takes its value through that popup.
void AddKeypadEntry(model::Application& app, const orvek::test::TemporaryHome& home,
                    const ShownValue& entry);
/// The middle of the numeric keypad popup's key of `function`.
raster::Point KeypadKey(const model::Application& app, formats::KeyFunction function);

/// The images of one application: firmware and ladder as its build links them, and the
/// application image as a download writes it.
struct ApplicationImages {
  PanelImages panel;
  std::vector<std::uint8_t> application;
  std::string board = "760tx";  ///< The emulated board of the product's build.
};
ApplicationImages BuildApplicationImages(const orvek::test::TemporaryHome& home,
                                         model::Application app);
/// Puts the images into the board's areas as a download leaves them.
void InstallApplicationImages(emulator::Board760& board, const ApplicationImages& images);
void InstallApplicationImages(emulator::NorFlash& flash, const formats::FlashMap& map,
                              const ApplicationImages& images);
/// The application image alone, compiled and written as a download writes it.
std::vector<std::uint8_t> ApplicationImage(const orvek::test::TemporaryHome& home,
                                           model::Application app);

/// The images' board with the images in its flash and port 1, or 2, on a pseudo-terminal.
class RunningPanel {
 public:
  /// `followWallClock` for peers that keep time on the wall clock themselves: panel time then
  /// runs no faster than the wall clock.
  explicit RunningPanel(const ApplicationImages& images, bool followWallClock = false,
                        int port = 1);
  ~RunningPanel();

  /// The 760 board that runs the images; only for the images of a 760 build.
  emulator::Board760& Board() { return dynamic_cast<emulator::Board760&>(*board_); }
  /// The board that runs the images, whatever its line.
  emulator::PanelBoard& Panel() { return *board_; }
  /// Writes bytes on the board's bus, as a script does.
  void Write(std::uint32_t address, std::span<const std::uint8_t> bytes);
  /// The terminal that a PC program opens as its serial port.
  const Path& Port1() const { return link_; }
  const Path& Link() const { return link_; }
  /// Runs for `milliseconds` of panel time. With a peer that tells how many requests it has dealt
  /// with, panel time stands still after each request until the peer has answered or dropped it,
  /// however slow the machine; without one, it waits up to two seconds of wall time for bytes.
  void Run(int milliseconds);
  void WaitForPeer(std::function<std::uint64_t()> requestsDealtWith);
  /// Waits in wall time, without running the panel, until `bytes` bytes that a program wrote to
  /// `Port1` are ready for the panel's UART, which then takes them at the line's speed: when they
  /// arrive in panel time depends on the line alone, not on the host.
  void AwaitFromPort1(std::size_t bytes);
  void PowerCycle();

  /// Whether the display shows `text` at the top left of `rect` in `font`, in any ink on the
  /// paper of the rectangle's bottom right corner.
  bool ShowsText(const raster::Rect& rect, const std::string& text,
                 formats::FontSize font = formats::FontSize::Font10x14);
  /// Saves the display as a PNG picture under build/pictures.
  void SavePicture(const std::string& name);

 private:
  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<emulator::PanelBoard> board_;
  const formats::FlashMap* flash_ = nullptr;
  std::unique_ptr<emulator::BootLoader> loader_;
  std::unique_ptr<emulator::PtyLink> pty_;
  std::unique_ptr<emulator::PanelRunner> runner_;
  emulator::SerialPort* uart_ = nullptr;
  std::function<std::uint64_t()> dealtWith_;
  std::uint64_t lastDealtWith_ = 0;
  Path link_;
};

/// A text of the firmware's own screens, at a column and a row of its font's cells.
struct CellText {
  int column;
  int row;
  formats::FontSize font;
  std::string text;
};

/// Whether a large 760's display shows exactly `texts` and nothing else, in the firmware's ink on
/// its background and in the fonts of the board's flash, on a screen turned upright when
/// `vertical`; the failure names the first pixel that differs.
testing::AssertionResult ShowsOnly(emulator::Board760& board, const std::vector<CellText>& texts,
                                   bool vertical = false);

/// The four fonts of a board's font area, in the order of their size codes, as the screen
/// objects ask for them when the editor draws them.
std::array<raster::Font, 4> BoardFonts(const std::uint8_t* fonts);

/// Whether a display shows `text` as `RunningPanel::ShowsText` finds it, in the font given.
bool ShowsText(const emulator::LcdPicture& picture, const raster::Rect& rect,
               const std::string& text, const raster::Font& font);
/// Whether a board's display shows `text` as `RunningPanel::ShowsText` finds it: in the fonts of
/// its flash, or in the one given.
bool ShowsText(emulator::Board760& board, const raster::Rect& rect, const std::string& text,
               formats::FontSize font = formats::FontSize::Font10x14);
bool ShowsText(emulator::Board760& board, const raster::Rect& rect, const std::string& text,
               const raster::Font& font);
/// Saves a board's display as a PNG picture under build/pictures.
void SaveDisplay(emulator::PanelBoard& board, const std::string& name);
/// Whether a board's display is the picture of a baseline file, pixel for pixel; the failure
/// names the first pixel that differs.
testing::AssertionResult MatchesBaseline(const emulator::PanelBoard& board, const Path& baseline);
/// The same within `area` of the display alone.
testing::AssertionResult MatchesBaseline(const emulator::PanelBoard& board, const Path& baseline,
                                         const raster::Rect& area);

/// The panel's terminal opened as a PC program opens a serial port, for frames written by hand.
class RawLine {
 public:
  explicit RawLine(const Path& port);
  ~RawLine();
  RawLine(const RawLine&) = delete;
  RawLine& operator=(const RawLine&) = delete;

  /// The frame with its Modbus checksum after it.
  static std::vector<std::uint8_t> WithCrc(std::vector<std::uint8_t> frame);
  /// Sends the bytes, and once the panel's line has them, runs the panel for `milliseconds` and
  /// returns what it sent back since.
  std::vector<std::uint8_t> Ask(RunningPanel& panel, const std::vector<std::uint8_t>& bytes,
                                int milliseconds = 300);

 private:
  int descriptor_ = -1;
};

}  // namespace orvek::firmware::test
