// The emulated panel of the sample: a board flashed with the sample, and panel-emulator running a
// board, with its serial ports linked where a PC program finds them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QProcess>

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/status.h"
#include "samples/tank/launch/sample_images.h"

namespace orvek::samples {

/// Makes a new board in `state` with the images in its flash, as a finished download leaves them,
/// and its clock set to `now`; without images the board is blank and waits for a download.
/// Refuses a folder that is there already, so that a board keeps what was downloaded to it.
Status FlashNewPanel(const Path& state, const SampleImages& images, const os::DateTime& now);

/// What panel-emulator is started with, besides its board.
struct PanelOptions {
  Path state;
  std::optional<Path> com1;
  std::optional<Path> com2;
  /// Runs without a window, to the script's end.
  std::optional<Path> script;
  /// The time file in which the panel keeps its time.
  std::optional<Path> clock;
  /// The process that the panel ends with, however that ends.
  std::optional<qint64> owner;
};

/// panel-emulator as a child of this program, until it is stopped or ends by itself.
class PanelRun {
 public:
  PanelRun(const Path& emulator, const PanelOptions& options);
  ~PanelRun();

  /// Started, and its port links and its time file made. Refuses, with what it said, a panel that
  /// ended before.
  Status Started();
  /// Ends it as a power cut would, so that the board keeps its state.
  Status Stop();
  /// Waits until a run with a script has ended by itself.
  Status Finished();

 private:
  Status Outcome();

  PanelOptions options_;
  QProcess process_;
};

}  // namespace orvek::samples
