// The data logger's commands: its settings, and the logged data that an upload brought, shown
// as text.
#include <filesystem>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/os/files.h"
#include "platform/os/text.h"
#include "platform/ui/modal.h"
#include "studio/setup/logger_dialog.h"
#include "studio/shell/main_window.h"
#include "studio/transfer/logged_data.h"

namespace orvek::studio {

namespace {

/// A text below this size is shown; a larger one is only named.
constexpr std::uintmax_t kLargestOpenedMiB = 3;

/// The text as a plain editor shows it, read only, in a fixed-pitch font so that its columns
/// line up.
void ShowText(QWidget* parent, const QString& title, const QString& text) {
  QDialog viewer(parent);
  viewer.setObjectName("logged_data");
  viewer.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&viewer);
  auto* shown = new QPlainTextEdit(text);
  shown->setObjectName("text");
  shown->setReadOnly(true);
  shown->setLineWrapMode(QPlainTextEdit::NoWrap);
  shown->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(shown);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &viewer, &QDialog::reject);
  layout->addWidget(buttons);
  viewer.setMinimumSize(560, 360);
  ui::RunModalDialog(viewer);
}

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
  if (!error && size / (1024 * 1024) < kLargestOpenedMiB) {
    const Result<Bytes> contents = os::ReadFile(text);
    if (!prompts_.Report(contents)) return;
    ShowText(this, transfer::kLoggedDataText,
             QString::fromLatin1(reinterpret_cast<const char*>(contents->data()),
                                 static_cast<qsizetype>(contents->size())));
    return;
  }
  prompts_.Notify(
      {os::Format("This file is too large to open with notepad. Please use wordpad to "
                  "open it.\n Uploaded data File ( LoggedData.txt ) is saved at "
                  "following path :-\n%s\\LoggedData.txt",
                  folder.string().c_str())});
}

}  // namespace orvek::studio
