// One emulated panel as the program runs it: the board, its boot loader, its links and its
// clock, set up from the command line.
#pragma once

#include <memory>
#include <vector>

#include <QImage>

#include "emulator/app/options.h"
#include "emulator/boards/board_760.h"
#include "emulator/boards/panel_runner.h"
#include "emulator/boards/pty_link.h"
#include "emulator/boards/tap_link.h"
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

  Board760& Board() { return *board_; }
  /// The functions of the images that have an ELF file beside them (F.elf for F.bin).
  const SymbolTable& Symbols() const { return symbols_; }
  PanelRunner& Runner() { return *runner_; }
  bool HasLinks() const { return !links_.empty() || ethernet_; }

  /// The panel as it is mounted: turned upright with --vertical.
  QImage Picture() const;
  int ViewWidth() const;
  int ViewHeight() const;

  /// A finger's touch lasts at least this long, so that a quick click or a tap, released at
  /// once, is still measured by the touch controller.
  static constexpr PanelTime kShortestTouch = Milliseconds(50);

  /// Points in the view's coordinates. False for a board without touch or keys.
  bool Touch(int x, int y);
  /// Lifts the finger, once the touch has lasted `kShortestTouch` of panel time.
  void Release();
  bool PressKey(int key);
  void ReleaseKeys();

  void PowerCycle();
  void SetPower(bool on);

 private:
  void InstallImages(const EmulatorOptions& options);

  bool vertical_;
  SymbolTable symbols_;
  std::unique_ptr<Board760> board_;
  std::unique_ptr<BootLoader> bootLoader_;
  std::vector<std::unique_ptr<PtyLink>> links_;
  std::unique_ptr<TapLink> ethernet_;
  std::unique_ptr<PanelRunner> runner_;
  PanelTime touchedAt_ = 0;
  Event lift_{[this] { board_->Touch()->Release(); }};
};

}  // namespace orvek::emulator
