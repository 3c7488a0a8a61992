// panel-emulator run on a board of a state folder beside Orvek32, as the system tests run it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QProcess>

#include "platform/os/files.h"

namespace orvek::test {

/// panel-emulator of the 760 touch model on the board of a state folder, its COM1 and maybe its
/// COM2 linked, running a script until it is stopped. Stopping it saves the board, as a power cut
/// would.
class PanelRun {
 public:
  PanelRun(const Path& board, const Path& com1, const std::optional<Path>& com2,
           const std::string& script, const Path& scriptFile);
  ~PanelRun() { Stop(); }

  /// Whether it started and made its links.
  testing::AssertionResult Started();
  /// Waits until the script has written this file.
  testing::AssertionResult Wrote(const Path& file, int seconds = 120);
  void Stop();
  /// What the script printed, once the run has been stopped.
  const QByteArray& Output() const { return output_; }

 private:
  Path com1_;
  std::optional<Path> com2_;
  QProcess process_;
  QByteArray output_;
};

/// Keeps a picture that a panel's script took as build/pictures/NAME.png, for a person to look at.
void KeepPicture(const Path& picture, std::string_view name);

}  // namespace orvek::test
