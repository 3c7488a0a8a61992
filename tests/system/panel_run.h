// panel-emulator run on a board of a state folder beside Orvek32, as the system tests run it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QColor>
#include <QProcess>

#include "platform/os/files.h"
#include "samples/tank/launch/panel_clock.h"

namespace orvek::test {

/// panel-emulator of a 760 touch model (by default fw760tx's) on the board of a state folder, its
/// COM1, maybe its COM2 and maybe its USB device linked, running a script until it is stopped.
/// Stopping it saves the board, as a power cut would. It keeps its time in a file beside the
/// script's, so that the test and Orvek32 can wait by the panel's clock.
class PanelRun {
 public:
  PanelRun(const Path& board, const Path& com1, const std::optional<Path>& com2,
           const std::string& script, const Path& scriptFile, std::string_view model = "760tx",
           const std::optional<Path>& usb = std::nullopt);
  ~PanelRun() { Stop(); }

  /// Whether it started and made its links and its time file.
  testing::AssertionResult Started();
  /// The same, and from then on `clock` follows this panel's time: given to Orvek32 for its
  /// transfers, it makes their waits last as long as beside a real panel, however busy the
  /// machine is.
  testing::AssertionResult Started(samples::PanelClock& clock);
  /// Waits until the script has written this file, for at most `seconds` of the panel's time.
  testing::AssertionResult Wrote(const Path& file, int seconds = 120);
  void Stop();
  /// What the script printed, once the run has been stopped.
  const QByteArray& Output() const { return output_; }

 private:
  Path com1_;
  std::optional<Path> com2_;
  std::optional<Path> usb_;
  Path time_;
  samples::PanelClock clock_;
  QProcess process_;
  QByteArray output_;
};

/// The second picture of a script, taken once the first is written.
Path Marker(const Path& picture);

/// A script that leaves the panel running; with a picture, one taken once it has been powered
/// for 5 s, followed by the screen register and a second picture, which says that the first is
/// written.
std::string Script(const Path& firmware, const std::optional<Path>& picture);

/// Whether the whole picture is of one colour whose strongest channel is `channel`, a screen
/// without objects, so that no message of the firmware or the boot loader is on it.
testing::AssertionResult ShowsOnly(const Path& path, int (QColor::*channel)() const);

/// Keeps a picture that a panel's script took as build/pictures/NAME.png, for a person to look at.
void KeepPicture(const Path& picture, std::string_view name);

}  // namespace orvek::test
