// The data logger's commands: its settings, and the logged data that an upload brought, shown
// as text.
#include <filesystem>

#include <QDesktopServices>
#include <QUrl>

#include "platform/os/text.h"
#include "studio/setup/logger_dialog.h"
#include "studio/shell/main_window.h"
#include "studio/transfer/logged_data.h"

namespace orvek::studio {

namespace {

/// The viewer of the desktop opens texts below this size; a larger one is only named.
constexpr std::uintmax_t kLargestOpenedMiB = 3;

}  // namespace

void MainWindow::EditDataLogger() {
  if (setup::RunLoggerDialog(this, prompts_, *session_.App())) session_.MarkChanged();
}

void MainWindow::DisplayLoggedData() {
  const model::Application& app = *session_.App();
  if (!app.logger.AnyGroupHasChannels()) {
    prompts_.Notify({"No tags are logged in this application, hence can not display logged data."});
    return;
  }
  const Path folder = installation_.WorkingFolder();
  if (!prompts_.Report(transfer::ConvertLoggedData(app, folder, prompts_))) return;
  const Path text = folder / transfer::kLoggedDataText;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(text, error);
  const bool small = !error && size / (1024 * 1024) < kLargestOpenedMiB;
  if (small && QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(text)))) {
    return;
  }
  prompts_.Notify(
      {os::Format("This file is too large to open with notepad. Please use wordpad to "
                  "open it.\n Uploaded data File ( LoggedData.txt ) is saved at "
                  "following path :-\n%s\\LoggedData.txt",
                  folder.string().c_str())});
}

}  // namespace orvek::studio
