#include "tests/system/panel_run.h"

#include <filesystem>
#include <fstream>

#include <QTest>

#include "platform/ui/shown_text.h"
#include "tests/support/folders.h"

namespace orvek::test {

PanelRun::PanelRun(const Path& board, const Path& com1, const std::optional<Path>& com2,
                   const std::string& script, const Path& scriptFile)
    : com1_(com1), com2_(com2) {
  std::ofstream(scriptFile) << script;
  QStringList arguments{"--model",           "760tx",  "--state",
                        ui::FromPath(board), "--com1", ui::FromPath(com1)};
  if (com2) arguments << "--com2" << ui::FromPath(*com2);
  arguments << "--script" << ui::FromPath(scriptFile);
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  process_.start(ui::FromPath(BuildFolder() / "bin" / "panel-emulator"), arguments);
}

testing::AssertionResult PanelRun::Started() {
  if (!process_.waitForStarted(10000)) return testing::AssertionFailure() << "did not start";
  const auto linked = [&] {
    return std::filesystem::is_symlink(com1_) && (!com2_ || std::filesystem::is_symlink(*com2_));
  };
  if (!QTest::qWaitFor(linked, 10000)) return testing::AssertionFailure() << "made no links";
  return testing::AssertionSuccess();
}

testing::AssertionResult PanelRun::Wrote(const Path& file, int seconds) {
  if (!QTest::qWaitFor([&] { return std::filesystem::exists(file); }, seconds * 1000)) {
    return testing::AssertionFailure()
           << "wrote no " << file << ": " << process_.readAllStandardError().toStdString();
  }
  return testing::AssertionSuccess();
}

void PanelRun::Stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  EXPECT_TRUE(process_.waitForFinished(30000));
  EXPECT_EQ(process_.exitCode(), 0) << process_.readAllStandardError().toStdString();
  output_ = process_.readAllStandardOutput();
}

void KeepPicture(const Path& picture, std::string_view name) {
  std::error_code error;
  std::filesystem::copy_file(picture, PicturePath(name),
                             std::filesystem::copy_options::overwrite_existing, error);
  EXPECT_FALSE(error) << picture << ": " << error.message();
}

}  // namespace orvek::test
