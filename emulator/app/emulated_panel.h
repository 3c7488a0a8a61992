// One emulated panel as the program runs it: the board, its boot loader, its links and its
// clock, set up from the command line. The board is a panel of the 760 or the 285/545 line, or an
// I/O unit of the Oki family, whose face shows its inputs, outputs and LEDs.
#pragma once

#include <bitset>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include <QImage>
#include <QPoint>

#include "emulator/app/options.h"
#include "emulator/boards/b285/board_285.h"
#include "emulator/boards/board_760.h"
#include "emulator/boards/oki/board_oki.h"
#include "emulator/boards/panel_runner.h"
#include "emulator/boards/pty_link.h"
#include "emulator/boards/tap_link.h"
#include "emulator/boards/time_file.h"
#include "emulator/bootloader/boot_loader.h"

namespace orvek::emulator {

class EmulatedPanel {
 public:
  /// Throws `std::runtime_error` with a one-line message when the options cannot be carried out.
  explicit EmulatedPanel(const EmulatorOptions& options, bool window);
  /// Switches the board off without a word if `Close` was not called.
  ~EmulatedPanel();

  /// Switches the board off, which writes its state folder, and removes the links. Throws
  /// `std::runtime_error` when the state cannot be written.
  void Close();

  PanelBoard& Board() { return *board_; }
  /// The model's name, as the command line gave it.
  std::string_view Id() const { return id_; }
  /// The touch screen of a panel that has one; null for the others.
  TouchController* TouchScreen() { return panel_ ? panel_->Touch() : nullptr; }
  /// The Oki board of a unit; null for a panel.
  oki::BoardOki* Unit() { return unit_.get(); }
  /// The functions of the images that have an ELF file beside them (F.elf for F.bin).
  const SymbolTable& Symbols() const { return symbols_; }
  PanelRunner& Runner() { return *runner_; }
  bool HasLinks() const { return !links_.empty() || ethernet_ || usb_; }

  /// The panel as it is mounted: turned upright with --vertical. An I/O unit shows its face.
  QImage Picture() const;
  int ViewWidth() const;
  int ViewHeight() const;

  /// A finger's touch lasts at least this long, so that a quick click or a tap, released at
  /// once, is still measured by the touch controller.
  static constexpr PanelTime kShortestTouch = Milliseconds(50);
  /// The 230's scan reads X and Y on alternate 10-ms slots and takes a place that two readings
  /// agree on: a touch lasts at least two of its rounds.
  static constexpr PanelTime kShortestUnitTouch = Milliseconds(80);
  /// A key clicked and let go at once stays down this long, so that the scans that take a key only
  /// once four of them in a row have seen it still take it.
  static constexpr PanelTime kShortestKey = Milliseconds(60);
  /// A second click that comes while the first is still held waits for it: the finger or the key
  /// is then up at least this long, so that the scan sees the release and takes the second click
  /// as a press of its own.
  static constexpr PanelTime kShortestLift = Milliseconds(60);

  /// Points in the view's coordinates. On an I/O unit a touch of an input's lamp switches that
  /// input on or off, and on a 230 a touch of its glass touches its screen there. False for a
  /// board without touch or inputs there.
  bool Touch(int x, int y);
  /// Lifts the finger, once the touch has lasted `kShortestTouch` of panel time.
  void Release();
  /// Keys pressed together give the keypad's code of both; a key clicked while another click is
  /// still held waits for its turn, as a touch does.
  bool PressKey(int key);
  /// Lets the keys go, once they have been down `kShortestKey` of panel time.
  void ReleaseKeys();
  /// The keypad, or null.
  Keypad* Keys() { return panel_ ? panel_->Keys() : nullptr; }

  /// The LEDs beside the screen, or the unit's own.
  std::size_t Leds() const;
  bool LedLit(std::size_t led) const;
  bool HasBuzzer() const { return panel_ && panel_->HasBuzzer(); }
  /// An I/O unit's face has a lamp for each input, which a touch switches.
  bool HasInputLamps() const { return unit_ != nullptr; }
  bool BuzzerSounding() const { return panel_ && panel_->BuzzerSounding(); }

  void PowerCycle();
  void SetPower(bool on);

  /// An I/O unit's face: a row of lamps each for its inputs, outputs and LEDs, in groups of four,
  /// and below them the unit's graphic display, where it has one, at twice its size.
  struct Face {
    static constexpr int kDisplayScale = 2;
    static constexpr int kDisplayMargin = 14;
    static constexpr int kWidth = 16 * 20 + 3 * 10 + 2 * 14;
    static constexpr int kHeight = 3 * 28 + 14;
    static constexpr int kLamp = 14;
    static constexpr int kInputsRow = 14, kOutputsRow = 42, kLedsRow = 70;  ///< Lamps' tops.
    /// The left of lamp `n` of a row.
    static constexpr int LampLeft(unsigned n) { return 17 + int(n) * 20 + int(n / 4) * 10; }
  };

 private:
  void InstallImages(const EmulatorOptions& options);
  QImage Screen() const;
  QImage UnitFace() const;
  /// The unit's glass in its pixels; empty without a display.
  QSize GlassSize() const;
  static constexpr int kCellWidth = 6, kCellHeight = 8;
  int FaceWidth() const;
  int FaceHeight() const;

  bool vertical_;
  std::string_view id_;
  SymbolTable symbols_;
  /// A panel with a display, of the 760 or the 285/545 line.
  std::unique_ptr<PanelBoard> panel_;
  std::unique_ptr<oki::BoardOki> unit_;
  PanelBoard* board_ = nullptr;
  std::unique_ptr<BootLoader> bootLoader_;
  std::vector<std::unique_ptr<PtyLink>> links_;
  std::unique_ptr<TapLink> ethernet_;
  std::unique_ptr<UsbSocketLink> usb_;
  std::unique_ptr<TimeFile> time_;
  std::unique_ptr<PanelRunner> runner_;
  /// A click that waits for the one before it to be held and let go: a touch at a point of the
  /// view, or keys held together.
  struct QueuedClick {
    int x = 0, y = 0;
    std::set<int> keys;
    bool released = false;
  };
  bool TouchNow(int x, int y);
  void ReleaseNow();
  /// Lifts the finger, and puts the next waiting touch down after `kShortestLift`.
  void Lift();
  void PressQueued();
  void ReleaseKeysNow();
  void LiftKeys();
  void PressQueuedKey();

  PanelTime touchedAt_ = 0;
  Event lift_{[this] { Lift(); }};
  /// The place on a 230's glass under a point of its face, if any.
  std::optional<QPoint> GlassPixel(int column, int line) const;
  /// A 230's glass, touched where the face shows it.
  bool TouchGlass(int column, int line);
  Event unitLift_{[this] { Lift(); }};
  std::deque<QueuedClick> queuedTouches_;
  Event press_{[this] { PressQueued(); }};
  PanelTime keyPressedAt_ = 0;
  std::deque<QueuedClick> queuedKeys_;
  Event keyLift_{[this] { LiftKeys(); }};
  Event keyPress_{[this] { PressQueuedKey(); }};
  /// The unit's inputs that are held on.
  std::bitset<formats::oki::board_data::kInputs> inputs_;
  bool pressing_ = false;
};

}  // namespace orvek::emulator
