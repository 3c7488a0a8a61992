/*
 * Runs panel-emulator as a child process and follows it by the files it makes: port links, a time
 * file and the pictures its script takes. Started() has to succeed before Wrote(), because it ties
 * clock_ to the time file by which Wrote() measures its limit. Script() has the marker picture
 * taken last, so waiting for Marker() means that the picture before it is complete. The printed
 * output is gathered in Stop() and is empty until then.
 */
#include "tests/system/panel_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QImage>
#include <QTest>

#include "platform/ui/shown_text.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"

namespace orvek::test {

namespace {
constexpr auto kScreenRegister = 5;  // The system register of the screen shown.
}  // namespace

PanelRun::PanelRun(const Path& board, const Path& com1, const std::optional<Path>& com2,
                   const std::string& script, const Path& scriptFile, std::string_view model,
                   const std::optional<Path>& usb)
    : com1_(com1), com2_(com2), usb_(usb), time_(Path(scriptFile).replace_extension(".time")) {
  // The temporary stream is closed at the end of this statement, so the whole script is on disk
  // before the process starts.
  std::ofstream(scriptFile) << script;
  QStringList arguments{"--model", QString::fromUtf8(model.data(), qsizetype(model.size())),
                        "--state", ui::FromPath(board),
                        "--com1",  ui::FromPath(com1)};
  if (com2) arguments << "--com2" << ui::FromPath(*com2);
  if (usb) arguments << "--usb" << ui::FromPath(*usb);
  arguments << "--script" << ui::FromPath(scriptFile) << "--clock" << ui::FromPath(time_);
  // Keeps error messages out of the standard output, which tests parse for peeked bytes.
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  process_.start(ui::FromPath(BuildFolder() / "bin" / "panel-emulator"), arguments);
}

testing::AssertionResult PanelRun::Started() {
  if (!process_.waitForStarted(10000)) return testing::AssertionFailure() << "did not start";
  // A port that was not asked for counts as ready. The COM ports must be symbolic links, while the
  // USB path need only exist.
  const auto linked = [&] {
    return std::filesystem::is_symlink(com1_) && (!com2_ || std::filesystem::is_symlink(*com2_)) &&
           (!usb_ || std::filesystem::exists(*usb_)) && std::filesystem::exists(time_);
  };
  if (!QTest::qWaitFor(linked, 10000)) return testing::AssertionFailure() << "made no links";
  clock_.Follow(time_);
  return testing::AssertionSuccess();
}

testing::AssertionResult PanelRun::Started(samples::PanelClock& clock) {
  testing::AssertionResult started = Started();
  // The caller's clock is left as it was if the start failed.
  if (started) clock.Follow(time_);
  return started;
}

testing::AssertionResult PanelRun::Wrote(const Path& file, int seconds) {
  // The limit is in the panel's time, so a slow machine stretches it. A panel that has ended
  // writes nothing more, so its end also stops the wait.
  const os::Duration end = clock_.Now() + std::chrono::seconds(seconds);
  while (!std::filesystem::exists(file)) {
    if (clock_.Now() >= end || process_.state() == QProcess::NotRunning) {
      return testing::AssertionFailure()
             << "wrote no " << file << ": " << process_.readAllStandardError().toStdString();
    }
    QTest::qWait(20);
  }
  return testing::AssertionSuccess();
}

void PanelRun::Stop() {
  // Makes a second call harmless, such as the destructor's after an explicit Stop(): output_ keeps
  // what the first one read.
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  EXPECT_TRUE(process_.waitForFinished(30000));
  EXPECT_EQ(process_.exitCode(), 0) << process_.readAllStandardError().toStdString();
  output_ = process_.readAllStandardOutput();
}

// "panel.png" becomes "panel.done.png" in the same folder.
Path Marker(const Path& picture) { return Path(picture).replace_extension(".done.png"); }

std::string Script(const Path& firmware, const std::optional<Path>& picture) {
  std::ostringstream file;
  if (picture) {
    const auto registers = build::test::SymbolAddress(firmware, "Sys_Reg_Arry");
    EXPECT_TRUE(registers) << firmware;
    // Registers take 2 bytes each, so register 5 lies 10 bytes past the array's start: an array at
    // 0x1000 gives "peek 100a 2".
    file << "wait 5\nscreenshot " << picture->string() << "\npeek "
         << QString::number(registers.value_or(0) + 2 * kScreenRegister, 16).toStdString()
         << " 2\nscreenshot " << Marker(*picture).string() << "\n";
  }
  // Keeps the panel running for an hour of script time, until Stop() ends it.
  file << "wait 3600\n";
  return file.str();
}

testing::AssertionResult ShowsOnly(const Path& path, int (QColor::*channel)() const) {
  const QImage picture(ui::FromPath(path));
  if (picture.isNull()) return testing::AssertionFailure() << "no picture " << path;
  const QRgb colour = picture.pixel(picture.width() / 2, picture.height() / 2);
  const QColor shown(colour);
  const int strongest = (shown.*channel)();
  // The strongest channel needs at least 192, and the other two together at most 96. Blue 0000F0
  // passes with 240 and 0; white fails, as its other two add up to 510.
  if (strongest < 0xC0 || shown.red() + shown.green() + shown.blue() - strongest > 0x60) {
    return testing::AssertionFailure() << "the middle is #" << std::hex << colour;
  }
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // Compared exactly with the middle pixel, so a single differing pixel fails the picture.
      if (picture.pixel(x, y) != colour) {
        return testing::AssertionFailure()
               << "(" << x << ", " << y << ") is not #" << std::hex << colour;
      }
    }
  }
  return testing::AssertionSuccess();
}

void KeepPicture(const Path& picture, std::string_view name) {
  // With an error code a failed copy becomes a failed expectation instead of an exception.
  std::error_code error;
  std::filesystem::copy_file(picture, PicturePath(name),
                             std::filesystem::copy_options::overwrite_existing, error);
  EXPECT_FALSE(error) << picture << ": " << error.message();
}

}  // namespace orvek::test
