/*
 * Builds the modal sheet for one direction of transfer and runs the transfer from its run button,
 * in the thread that shows the sheet. A click reads the address and port, stores the address in
 * the caller's memory and hands the target to EthernetSteps, which was given a PageView for the
 * bar and the status line. The sheet stays open after a run, so one call can cover several
 * transfers. The view, the steps and the click handler refer to locals of ShowCommDialog, so they
 * hold only while its modal loop runs.
 */
#include "studio/setup/ethernet_dialog.h"

#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "formats/down_up.h"
#include "platform/ui/modal.h"

namespace orvek::setup {
namespace {

using transfer::DownloadChoice;
using transfer::UploadChoice;

/// The page's progress bar and status line; they are drawn at once, since the step holds the
/// thread.
class PageView final : public transfer::EthernetView {
 public:
  PageView(QProgressBar& bar, QLabel& status) : bar_(bar), status_(status) {}

  void ShowStatus(std::string_view text) override {
    // A string view need not end in a zero, so its length goes along with the pointer.
    status_.setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    status_.repaint();
  }
  void StartProgress(std::uint32_t frames) override {
    // QProgressBar shows a busy animation for the range 0 to 0, so a count of 0 frames gets the
    // range 0 to 1.
    bar_.setRange(0, int(std::max<std::uint32_t>(frames, 1)));
    bar_.setValue(0);
    bar_.repaint();
  }
  void StepProgress() override {
    // QProgressBar ignores a value outside its range, so steps beyond the announced frames leave
    // the bar full.
    bar_.setValue(bar_.value() + 1);
    bar_.repaint();
  }

 private:
  QProgressBar& bar_;
  QLabel& status_;
};

/// Blank fields count as 0; the address comes first octet first. None when a field is past 255:
/// another panel's address, which a connection would restart into its boot loader.
std::optional<std::uint32_t> AddressOf(const QLineEdit& field) {
  const QStringList parts = field.text().split('.');
  std::uint32_t address = 0;
  for (int i = 0; i < 4; ++i) {
    const unsigned octet = i < parts.size() ? parts[i].toUInt() : 0;
    if (octet > 255) return std::nullopt;
    // The shift binds tighter than the or: 192, 168, 0 and 1 become 0xC0A80001.
    address = address << 8 | octet;
  }
  return address;
}

// The reverse of AddressOf, with the highest byte printed first.
QString TextOf(std::uint32_t address) {
  return QString::asprintf("%u.%u.%u.%u", address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF,
                           address & 0xFF);
}

/// Holds the wait cursor while a step runs.
class WaitCursor {
 public:
  // Qt stacks override cursors, so each one set here needs exactly one restore, which the
  // destructor gives on every way out of the scope.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

std::uint8_t ShowCommDialog(QWidget* parent, os::Prompts& prompts, os::Clock& clock,
                            transfer::EthernetMemory& memory, EthernetMode mode,
                            const transfer::EthernetFiles& files, std::uint16_t product,
                            bool loggerDefined) {
  const bool download = mode == EthernetMode::Download;
  QDialog sheet(parent);
  sheet.setObjectName("MainPropertySheet");
  sheet.setWindowTitle(download ? "Downloading to unit over ethernet."
                                : "Uploading from unit over ethernet.");
  auto* layout = new QVBoxLayout(&sheet);
  auto* page = new QWidget;
  page->setObjectName(download ? "CPropertyDown" : "Propertypage1");
  layout->addWidget(page);
  auto* form = new QFormLayout(page);

  auto* address = new QLineEdit(TextOf(memory.address));
  address->setObjectName("address");
  // The pattern accepts blank fields and numbers up to 999, so that an address can be typed piece
  // by piece; the limit of 255 is checked by AddressOf at the click.
  address->setValidator(new QRegularExpressionValidator(
      QRegularExpression("[0-9]{0,3}(\\.[0-9]{0,3}){0,3}"), address));
  form->addRow("Unit IP Address :", address);
  // The port is not remembered: each call starts from the default, with uploads one above
  // downloads.
  auto* port = new QLineEdit(QString::number(formats::kDefaultDownloadPort + (download ? 0 : 1)));
  port->setObjectName("port");
  port->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), port));
  form->addRow(download ? "Unit download port :" : "Unit Upload Port :", port);
  auto* options = new QComboBox;
  options->setObjectName("options");
  if (download) {
    for (const char* choice : transfer::kDownloadChoices) options->addItem(choice);
    // The index is cast to and from DownloadChoice, so the entries must stand in the order of its
    // values.
    options->setCurrentIndex(int(memory.downloadChoice));
  } else {
    for (const char* choice : transfer::kUploadChoices) options->addItem(choice);
    options->setCurrentIndex(0);
  }
  form->addRow(download ? "Download Options :" : "Upload Options :", options);
  auto* progress = new QProgressBar;
  progress->setObjectName("progress");
  progress->setTextVisible(false);
  progress->setValue(0);
  form->addRow(progress);
  auto* status = new QLabel;
  status->setObjectName("status");
  form->addRow(status);
  auto* run = new QPushButton(download ? "Download " : "Upload");
  run->setObjectName("run");
  run->setDefault(true);
  form->addRow(run);

  auto* buttons = new QHBoxLayout;
  auto* cancel = new QPushButton("Cancel");
  cancel->setObjectName("cancel");
  buttons->addWidget(cancel);
  buttons->addStretch();
  layout->addLayout(buttons);
  QObject::connect(cancel, &QPushButton::clicked, &sheet, &QDialog::reject);

  PageView view(*progress, *status);
  transfer::EthernetSteps steps(prompts, view, clock);
  std::uint8_t result = 0;
  QObject::connect(run, &QPushButton::clicked, &sheet, [&] {
    status->clear();
    const std::optional<std::uint32_t> typed = AddressOf(*address);
    // This tests for a missing value, not for address 0: a blank field goes on as 0.0.0.0. A
    // refused address leaves the memory and the last result as they were.
    if (!typed) {
      prompts.Notify({"Enter the unit's address as four numbers up to 255.", "Error"});
      return;
    }
    const transfer::EthernetTarget target{*typed, port->text().toUInt()};
    // Stored before the step runs, so the address is kept even when the transfer fails.
    memory.address = target.address;
    // Set only after the address check, so that its message appears under the normal cursor.
    WaitCursor waiting;
    if (download) {
      memory.downloadChoice = DownloadChoice(options->currentIndex());
      steps.Download(memory.downloadChoice, files, target, product, loggerDefined);
    } else {
      // Each upload replaces the result: a failed run after a completed one makes the call return
      // 0.
      result = steps.Upload(UploadChoice(options->currentIndex()), files, target) ? 1 : 0;
    }
  });
  ui::RunModalDialog(sheet);
  return download ? 0 : result;
}

}  // namespace orvek::setup
