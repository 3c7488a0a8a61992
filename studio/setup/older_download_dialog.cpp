/*
 * Offers a choice between two images, application or firmware, and sends the chosen one to the
 * panel on a worker. The constructor adds two radio buttons to the shared transfer form and fixes
 * the mode to its first entry. Start turns the choice into a download description, gives the
 * worker a way to open the port, and leaves a shared slot through which the worker's message comes
 * back to the dialog. The application is held by reference and must outlive the dialog.
 */
#include "studio/setup/older_download_dialog.h"

#include <memory>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/modal.h"
#include "studio/resources/help_topics.h"
#include "studio/transfer/older_download.h"
#include "studio/transfer/part_files.h"

namespace orvek::setup {

namespace {

constexpr int kDownloadHelp = 5018;
constexpr const char* kApplicationText =
    "The unit may contain data in it's memory.\nDownload operation will overwrite application "
    "memory in the unit. This operation is not reversible.\nIf you are sure to download press "
    "'Download' otherwise press 'Close'.";
constexpr const char* kFirmwareText =
    "The download operation will overwrite the firmware in the unit.This operation is not "
    "reversible.\nIf you are sure to download press 'Download' otherwise press 'Close'.";

}  // namespace

OlderDownloadDialog::OlderDownloadDialog(QWidget* parent, const TransferContext& context,
                                         const model::Application& app, std::size_t imageSize)
    : TransferDialog(parent, context, false), app_(app), imageSize_(imageSize) {
  setObjectName("dnld_upld");
  auto* grid = new QGridLayout;
  firmware_ = new QRadioButton("&Firmware");
  firmware_->setObjectName("809");
  application_ = new QRadioButton("Appl&ication");
  application_->setObjectName("810");
  // Checked before the toggled signal is connected, so the matching status text has to be shown
  // explicitly further down.
  application_->setChecked(true);
  grid->addWidget(application_, 0, 0);
  grid->addWidget(firmware_, 1, 0);
  Build(grid);
  // These panels are reached over the serial port alone.
  modeLabel_->hide();
  mode_->hide();
  mode_->setCurrentIndex(0);
  ShowModel(app.productId, false);
  ShowStatus(kApplicationText);
  // One connection serves both buttons: they exclude each other, so choosing the application
  // switches the firmware button off and brings its text back.
  connect(firmware_, &QRadioButton::toggled, this,
          [this](bool on) { ShowStatus(on ? kFirmwareText : kApplicationText); });
  connect(start_, &QPushButton::clicked, this, [this] { Start(); });
  connect(help_, &QPushButton::clicked, this, [] { resources::ShowHelpTopic(kDownloadHelp); });
  // Called from a constructor, this reaches the override of this class, which also closes the mode
  // controls.
  RestoreTransferDialog();
}

// The base version runs first; closing the mode controls before it could be undone by what it
// restores.
void OlderDownloadDialog::RestoreTransferDialog() {
  TransferDialog::RestoreTransferDialog();
  modeLabel_->setEnabled(false);
  mode_->setEnabled(false);
}

void OlderDownloadDialog::Start() {
  HoldForStart();
  // The button labelled Firmware stands for the Driver image.
  const transfer::OlderImage image =
      application_->isChecked() ? transfer::OlderImage::Application : transfer::OlderImage::Driver;
  const transfer::OlderDownload download =
      transfer::OlderDownloadOf(context_.installation, app_, image, imageSize_);
  TransferPorts& ports = context_.ports;
  const int portIndex = context_.choices.portIndex;
  // The port index and product are copied at the moment of the start, so a later change of the
  // choices does not affect this download. The ports object is held by reference and must last as
  // long as the worker.
  const transfer::DownloadPortOpener open = [&ports, portIndex, product = app_.productId] {
    return ports.OpenDownloadPort(portIndex, product);
  };
  // The worker's message box is shown here once it has ended.
  auto notice = std::make_shared<std::optional<os::Notice>>();
  // Both closures share ownership of the notice, because Start returns while they are still
  // needed. The worker fills it before handing back its status, and the closing handler reads it
  // afterwards; an empty slot means there is nothing to show.
  StartWorker(
      nullptr,
      [download, open, notice](transfer::TransferSession& session) {
        transfer::OlderDownloadOutcome outcome =
            model::IsLargeScreenModel(download.product)
                ? transfer::DownloadThread(session, download, open)
                : transfer::DownloadOlderModelThread(session, download, open);
        *notice = std::move(outcome.notice);
        return outcome.status;
      },
      [this, notice](const Status&) {
        if (*notice) context_.prompts.Notify(**notice);
      });
}

void ShowTransferDialog(QWidget* parent, const TransferContext& context,
                        const model::Application& app, std::size_t imageSize) {
  OlderDownloadDialog dialog(parent, context, app, imageSize);
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::setup
