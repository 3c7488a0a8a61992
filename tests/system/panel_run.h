// What the system tests share: panel-emulator run on a board of a state folder beside Orvek32,
// and Orvek32's Download command driven through its dialog.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QProcess>
#include <QString>

#include "platform/os/files.h"

class QWidget;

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

/// Runs Orvek32's Download by its button, with exactly the check boxes of `parts` checked, and
/// waits until the transfer has ended well; the dialog's picture is saved under that name.
void Download(QWidget& window, const QString& button, const std::set<QString>& parts,
              std::string_view picture);

}  // namespace orvek::test
