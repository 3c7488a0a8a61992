#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/os/files.h"
#include "studio/editor/screen_editor.h"
#include "studio/shell/main_window.h"
#include "studio/shell/print_selection_dialog.h"
#include "studio/shell/printer_surface.h"
#include "studio/transfer/logged_data.h"

namespace orvek::studio {

namespace {

/// The common print dialog; none when the user cancels it.
std::unique_ptr<QPrinter> ChoosePrinter(QWidget* parent) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer.get(), parent);
  dialog.setMinMax(1, 65535);
  dialog.setFromTo(1, 65535);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  return printer;
}

/// "Orvek : Print": stands over the other windows while the printing runs, which stops at its
/// button.
class PrintAbortWindow final : public QWidget {
 public:
  explicit PrintAbortWindow(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName("Abort");
    setWindowTitle("Orvek : Print");
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Printing the application..."));
    auto* cancel = new QPushButton("&Cancel");
    cancel->setObjectName("cancel");
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] {
      aborted_ = true;
      close();
    });
  }
  bool Aborted() const { return aborted_; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    aborted_ = aborted_ || !finished_;
    QWidget::closeEvent(event);
  }

 public:
  /// The printing ended by itself: closing the window now stops nothing.
  void Finished() { finished_ = true; }

 private:
  bool aborted_ = false;
  bool finished_ = false;
};

}  // namespace

void MainWindow::PrintApplication() {
  if (editor_ != nullptr) {
    prompts_.Notify(
        {"You must close screen session for printing orvek application.", "Information"});
    editor_->setFocus();
    return;
  }
  const model::Application& app = *session_.App();
  if (!RunPrintSelectionDialog(this, prompts_, app, printSelection_)) return;
  if (printSelection_.loggedData && !app.logger.AnyGroupHasPrintTags()) {
    prompts_.Notify({"No tags are defined for printing.\nHence can not proceed.", "Error"});
    return;
  }
  std::unique_ptr<QPrinter> printer = choosePrinter_ ? choosePrinter_(this) : ChoosePrinter(this);
  if (!printer) return;

  // The window holds every other one while the printing runs, and its button stops it.
  PrintAbortWindow abort(this);
  abort.show();
  bool printedLogged = false;
  std::optional<os::Notice> damaged;
  {
    PrinterSurface surface(*printer, app, installation_.WorkingFolder(),
                           [&abort] { return abort.Aborted(); });
    ReportPrinter report(app, surface, printedPages_);
    const bool finished = report.PrintSections(printSelection_);
    if (finished && printSelection_.loggedData) {
      const Result<Bytes> logged =
          os::ReadFile(installation_.WorkingFolder() / transfer::kLoggedDataFile);
      printedLogged = report.PrintLoggedData(logged.ValueOr({}), printSelection_.from,
                                             printSelection_.to, damaged);
    }
    surface.Finish();
  }
  const bool aborted = abort.Aborted();
  abort.Finished();
  abort.close();
  printSelection_.chosenScreens.clear();
  if (aborted) return;
  // What was printed ends where the logged data are damaged; the user is told so.
  if (damaged) prompts_.Notify(*damaged);
  if (printSelection_.loggedData && !printedLogged) {
    prompts_.Notify({"No logged data found for selected printing date.", "Information"});
  }
}

}  // namespace orvek::studio
