#include "studio/setup/download_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"
#include "studio/resources/help_topics.h"
#include "studio/transfer/part_files.h"

namespace orvek::setup {

namespace {

using transfer::kApplicationPart;
using transfer::kFirmwarePart;
using transfer::kFontsPart;
using transfer::kLadderPart;

/// The check boxes Application, Firmware, Fonts and Ladder among the option flags.
constexpr std::size_t kPartFlags[] = {7, 6, 5, 4};
constexpr int kDownloadHelp = 5018;

/// Fonts go only to graphic models that show screens.
bool TakesFonts(model::ProductId product) {
  return model::Number(model::GetDisplayClass(product)) >= 50 && model::ModelHasScreens(product);
}

/// The worker of a download in parts over a serial port.
Status DownloadPartsSerialThread(transfer::TransferSession& session,
                                 const transfer::DownloadTarget& target,
                                 const transfer::DownloadRequest& request) {
  return transfer::DownloadParts(session, target, request);
}

/// Over USB the same parts go, the device opened again between them as the panel restarts.
Status DownloadPartsUsbThread(transfer::TransferSession& session,
                              const transfer::DownloadTarget& target,
                              const transfer::DownloadRequest& request) {
  return transfer::DownloadParts(session, target, request);
}

}  // namespace

DownloadDialog::DownloadDialog(QWidget* parent, const TransferContext& context,
                               const model::Application& app, std::size_t imageSize)
    : TransferDialog(parent, context, false), app_(app), imageSize_(imageSize) {
  setObjectName("dnld_upld_EV4");
  auto* grid = new QGridLayout;
  const char* names[] = {"Appl&ication", "&Firmware", "F&onts", "&Ladder"};
  const auto flags = transfer::UnpackByteToFlags(context.choices.downloadOptions);
  for (int part = 0; part < 4; ++part) {
    parts_[part] = new QCheckBox(names[part]);
    parts_[part]->setObjectName(QString::number(101 + part));
    parts_[part]->setChecked(flags[kPartFlags[part]]);
    grid->addWidget(parts_[part], part / 2, part % 2);
  }
  Build(grid);
  parts_[3]->setVisible(app.productId != 909);
  ShowModel(app.productId, app.orientation == formats::Orientation::Vertical);
  if (!model::ModelHasUSBPort(app.productId)) mode_->removeItem(1);
  ShowStatus(
      "The unit may contain data in it's memory.\nDownload operation will overwrite application "
      "memory in the unit. This operation is not reversible.\nIf you are sure to download press "
      "'Download' otherwise press 'Close'.");
  connect(start_, &QPushButton::clicked, this, [this] { Start(); });
  connect(help_, &QPushButton::clicked, this, [] { resources::ShowHelpTopic(kDownloadHelp); });
  RestoreTransferDialog();
}

std::uint8_t DownloadDialog::Checked() const {
  std::array<bool, 8> flags{};
  for (int part = 0; part < 4; ++part) flags[kPartFlags[part]] = parts_[part]->isChecked();
  return transfer::PackFlagsToByte(flags);
}

void DownloadDialog::StoreChoices() {
  const std::uint8_t options = Checked();
  context_.choices.downloadOptions = options == 0 ? transfer::kDefaultDownloadOptions : options;
}

void DownloadDialog::EnableParts() {
  const bool fixed = model::HasFixedDownloadParts(app_.productId);
  for (QCheckBox* part : parts_) part->setEnabled(!fixed);
  if (!fixed) parts_[2]->setEnabled(TakesFonts(app_.productId));
}

void DownloadDialog::RestoreTransferDialog() {
  TransferDialog::RestoreTransferDialog();
  EnableParts();
}

void DownloadDialog::Start() {
  const std::uint8_t before = context_.choices.downloadOptions;
  const std::uint8_t options = Checked();
  context_.choices.downloadOptions = options;
  if ((options & kApplicationPart) && model::ModelHasScreens(app_.productId) &&
      !app_.screens.HasBaseScreen()) {
    context_.prompts.Notify({"Screen is not defined, hence can not download application."});
    return;
  }
  if (options == 0) {
    context_.choices.downloadOptions = before;
    context_.prompts.Notify({"Download option is not selected.", "Error"});
    return;
  }
  HoldForStart();
  transfer::DownloadRequest request =
      transfer::ReadDownloadParts(context_.installation, app_, options, imageSize_);
  if (transfer::OffersLoggerErase(app_, options)) {
    request.eraseLogger = context_.prompts.Confirm(transfer::LoggerEraseQuestion());
  }
  StartDownload(std::move(request));
}

void DownloadDialog::EnterTransfer() {
  TransferDialog::EnterTransfer();
  for (QCheckBox* part : parts_) part->setEnabled(false);
}

// The parts go in one multi-part download, whichever are checked.
void DownloadDialog::StartDownload(transfer::DownloadRequest request) {
  const transfer::DownloadTarget target = transfer::TargetOf(app_);
  TransferPorts& ports = context_.ports;
  const int portIndex = context_.choices.portIndex;
  const bool usb = context_.choices.mode == transfer::LinkKind::Usb;
  if (usb) request.reopenUsb = [&ports] { return ports.OpenUsbDevice(); };
  StartWorker(
      [&ports, portIndex, usb, product = app_.productId] {
        return usb ? ports.OpenUsbDevice() : ports.OpenDownloadPort(portIndex, product);
      },
      [target, usb, request = std::move(request)](transfer::TransferSession& session) {
        return usb ? DownloadPartsUsbThread(session, target, request)
                   : DownloadPartsSerialThread(session, target, request);
      },
      [this](const Status& outcome) {
        // A firmware too large for the unit is told in a box; the status line is empty
        // then.
        if (!outcome && outcome.Why().caption == "Information") context_.prompts.Report(outcome);
      });
}

void ShowTransferDialogEv4(QWidget* parent, const TransferContext& context,
                           const model::Application& app, std::size_t imageSize) {
  DownloadDialog dialog(parent, context, app, imageSize);
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::setup
