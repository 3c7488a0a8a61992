/*
 * Brings an application back from a panel and opens it as the current project. Start settles what
 * happens to the open project, locks the controls and hands over to StartUpload, which gives
 * StartWorker a job for USB or for a serial port. The job receives the data and saves it in the
 * working folder, and only its Status returns to the dialog. On success Opened reads the saved
 * image from that folder, so the file is the link between the two halves.
 */
#include "studio/setup/upload_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/modal.h"
#include "studio/resources/help_topics.h"
#include "studio/transfer/part_files.h"
#include "studio/transfer/receiver.h"

namespace orvek::setup {

namespace {

constexpr int kUploadHelp = 5019;
// Opened looks for this name in the working folder. SaveUpload is passed no name, so the file it
// writes must be called the same.
constexpr const char* kUploadImage = "upld_ovk.ovz";

/// Receives the upload and keeps it in the working folder; a failure has left its text.
Status UploadAndSave(transfer::TransferSession& session, transfer::UploadKind kind,
                     const transfer::PortOpener& open, model::ProductId pacing,
                     const os::Installation& installation) {
  const auto uploaded = transfer::UploadFromPanel(session, kind, open, pacing);
  ORVEK_TRY(uploaded);
  const Status saved = transfer::SaveUpload(installation, *uploaded);
  // The outcome callbacks in StartUpload write nothing on failure, so a failed save has to show
  // its reason here.
  if (!saved) session.View().ShowStatus(saved.Why().text);
  return saved;
}

/// The workers of the two uploads over a serial port.
Status UploadSerialThread(transfer::TransferSession& session, const transfer::PortOpener& open,
                          model::ProductId pacing, const os::Installation& installation) {
  return UploadAndSave(session, transfer::UploadKind::Application, open, pacing, installation);
}
Status UploadWithLogSerialThread(transfer::TransferSession& session,
                                 const transfer::PortOpener& open, model::ProductId pacing,
                                 const os::Installation& installation) {
  return UploadAndSave(session, transfer::UploadKind::ApplicationWithLoggedData, open, pacing,
                       installation);
}

/// The workers of the two uploads over USB, on the device that the worker opened.
Status UploadOverUsbAndSave(transfer::TransferSession& session, transfer::UploadKind kind,
                            const os::Installation& installation) {
  // No opener or pacing model is needed here: StartWorker was given the call that opens the
  // device.
  const auto uploaded = transfer::UploadOverUsb(session, kind);
  ORVEK_TRY(uploaded);
  const Status saved = transfer::SaveUpload(installation, *uploaded);
  if (!saved) session.View().ShowStatus(saved.Why().text);
  return saved;
}
Status UploadUsbThread(transfer::TransferSession& session, const os::Installation& installation) {
  return UploadOverUsbAndSave(session, transfer::UploadKind::Application, installation);
}
Status UploadWithLogUsbThread(transfer::TransferSession& session,
                              const os::Installation& installation) {
  return UploadOverUsbAndSave(session, transfer::UploadKind::ApplicationWithLoggedData,
                              installation);
}

}  // namespace

// RestoreTransferDialog runs last because it uses kind_. While the base constructor runs, a
// virtual call cannot reach this class's override, so the call has to be made here.
UploadDialog::UploadDialog(QWidget* parent, const TransferContext& context, UploadHost host)
    : TransferDialog(parent, context, true), host_(std::move(host)) {
  setObjectName("dnld_upld_EV3");
  auto* grid = new QGridLayout;
  auto* label = new QLabel("      Upload");
  kind_ = new QComboBox;
  kind_->setObjectName("801");
  // Start casts the chosen index to UploadKind, so the items must keep the order of its values:
  // the second item, index 1, has to be ApplicationWithLoggedData.
  kind_->addItems({"Application", "Application + Logged data"});
  label->setBuddy(kind_);
  grid->addWidget(label, 0, 0);
  grid->addWidget(kind_, 0, 1);
  grid->setColumnStretch(2, 1);
  Build(grid);
  ShowStatus(host_.projectOpen()
                 ? "Press 'Upload' to close the current application and upload from unit.\n\t"
                   "Otherwise Press 'Close'."
                 : "\nPress 'Upload' when ready.");
  connect(start_, &QPushButton::clicked, this, [this] { Start(); });
  connect(help_, &QPushButton::clicked, this, [] { resources::ShowHelpTopic(kUploadHelp); });
  RestoreTransferDialog();
}

// Undoes the lock that Start puts on the kind box.
void UploadDialog::RestoreTransferDialog() {
  TransferDialog::RestoreTransferDialog();
  kind_->setEnabled(true);
}

void UploadDialog::Start() {
  // closeProject is asked only if a project is open. A cancel returns before any control has
  // changed, so the dialog stays ready for another try.
  if (host_.projectOpen() && !host_.closeProject()) return;
  const auto kind = static_cast<transfer::UploadKind>(kind_->currentIndex());
  start_->setEnabled(false);
  start_->hide();
  // The start button, now hidden, can no longer hold the focus.
  close_->setFocus();
  EnterTransfer();
  kind_->setEnabled(false);

  StartUpload(kind);
}

void UploadDialog::StartUpload(transfer::UploadKind kind) {
  // The worker's jobs capture copies of the port index, pacing model and kind, so they never read
  // the dialog's fields. Ports and installation are captured by reference and must outlive the
  // worker.
  const int portIndex = context_.choices.portIndex;
  TransferPorts& ports = context_.ports;
  const os::Installation& installation = context_.installation;
  const model::ProductId pacing = host_.pacingProduct;
  const bool withLoggedData = kind == transfer::UploadKind::ApplicationWithLoggedData;
  if (context_.choices.mode == transfer::LinkKind::Usb) {
    StartWorker([&ports] { return ports.OpenUsbDevice(); },
                [=, &installation](transfer::TransferSession& session) -> Status {
                  return withLoggedData ? UploadWithLogUsbThread(session, installation)
                                        : UploadUsbThread(session, installation);
                },
                [this, withLoggedData](const Status& outcome) {
                  if (outcome) Opened(withLoggedData, transfer::LinkKind::Usb);
                });
    return;
  }
  // Every mode other than Usb comes here. The device opener is empty because the transfer opens
  // the port itself, at the baud rate it asks for.
  StartWorker(
      {},
      [=, &ports, &installation](transfer::TransferSession& session) -> Status {
        const transfer::PortOpener open = [&ports, portIndex](int baudRate) {
          return ports.OpenUploadPort(portIndex, baudRate);
        };
        return withLoggedData ? UploadWithLogSerialThread(session, open, pacing, installation)
                              : UploadSerialThread(session, open, pacing, installation);
      },
      [this, withLoggedData](const Status& outcome) {
        // A failure has left its text on the status line.
        if (outcome) Opened(withLoggedData, transfer::LinkKind::Serial);
      });
}

// The uploaded image becomes the project here, on the dialog's thread, never on the worker.
void UploadDialog::Opened(bool withLoggedData, transfer::LinkKind link) {
  const model::Application* app =
      host_.openUpload(context_.installation.WorkingFolder() / kUploadImage);
  // Start has already closed any earlier project, so a failure here does not bring it back.
  if (app == nullptr) {
    if (link == transfer::LinkKind::Usb) {
      ShowStatus("Error in creating application from uploaded data.");
    } else {
      ShowStatus(withLoggedData ? "Uploading of logger data is failed."
                                : "\nUpload is not completed succesfully.");
    }
    return;
  }
  ShowStatus(withLoggedData ? "Uploading of logged data is completed."
                            : "\nUpload is completed successfully.");
  // The upload still counts as successful; the notice only follows the status text.
  if (model::FindExecutePLCBlockTask(*app)) {
    context_.prompts.Notify({"Ladder blocks used with application can not be uploaded."});
  }
}

void ShowTransferDialogEv3(QWidget* parent, const TransferContext& context, UploadHost host) {
  UploadDialog dialog(parent, context, std::move(host));
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::setup
