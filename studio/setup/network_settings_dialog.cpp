#include "studio/setup/network_settings_dialog.h"

#include <string>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "formats/down_up.h"
#include "formats/network_settings.h"
#include "platform/ui/modal.h"
#include "studio/transfer/network_settings_sender.h"

namespace orvek::setup {
namespace {

/// What the dialog proposes; settings of ours, not the addresses of any network.
constexpr const char* kProposedAddress = "192.168.0.100";
constexpr const char* kProposedMask = "255.255.255.0";
constexpr const char* kProposedGateway = "192.168.0.1";

QLineEdit* AddressField(const char* name, const char* text) {
  auto* field = new QLineEdit(text);
  field->setObjectName(name);
  field->setValidator(new QRegularExpressionValidator(
      QRegularExpression("[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}"), field));
  return field;
}

std::string TextOf(const QLineEdit& field) { return field.text().toStdString(); }

class StatusLine final : public transfer::TransferView {
 public:
  explicit StatusLine(QLabel& label) : label_(label) {}
  void ShowStatus(std::string_view text) override {
    label_.setText(QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed());
    label_.repaint();
  }
  void ShowProgress(unsigned, unsigned, bool) override {}
  void ClearProgress() override {}

 private:
  QLabel& label_;
};

}  // namespace

void ShowNetprefsDlg(QWidget* parent, os::Prompts& prompts, os::Clock& clock, TransferPorts& ports,
                     int portIndex) {
  QDialog dialog(parent);
  dialog.setObjectName("netprefs");
  dialog.setWindowTitle("Ethernet Settings");
  auto* form = new QFormLayout(&dialog);
  auto* address = AddressField("address", kProposedAddress);
  auto* mask = AddressField("mask", kProposedMask);
  auto* gateway = AddressField("gateway", kProposedGateway);
  auto* port = new QLineEdit(QString::number(formats::kDefaultDownloadPort));
  port->setObjectName("port");
  port->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{1,5}"), port));
  auto* mode = new QComboBox;
  mode->setObjectName("mode");
  mode->addItems({"Fixed address", "DHCP"});
  form->addRow("IP Address :", address);
  form->addRow("Subnet Mask :", mask);
  form->addRow("Default Gateway :", gateway);
  form->addRow("Download port :", port);
  form->addRow("Address :", mode);
  auto* status = new QLabel;
  status->setObjectName("status");
  form->addRow(status);
  auto* buttons = new QHBoxLayout;
  auto* send = new QPushButton("Send");
  send->setObjectName("send");
  send->setDefault(true);
  auto* close = new QPushButton("Close");
  close->setObjectName("close");
  buttons->addStretch();
  buttons->addWidget(send);
  buttons->addWidget(close);
  form->addRow(buttons);
  QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);

  QObject::connect(send, &QPushButton::clicked, &dialog, [&] {
    const std::optional<formats::NetworkSettingsBlock> block = transfer::ParseNetworkSettings(
        TextOf(*address), TextOf(*mask), TextOf(*gateway), TextOf(*port),
        mode->currentIndex() == 1 ? formats::AddressMode::Dhcp : formats::AddressMode::Fixed);
    if (!block) {
      prompts.Notify(
          {"Enter each address as four numbers up to 255, and a port from 1 to 65534.", "Error"});
      return;
    }
    Result<std::unique_ptr<transfer::Link>> link =
        ports.OpenUploadPort(portIndex, int(formats::kPcLinkBaudRate));
    if (!prompts.Report(link)) return;
    StatusLine line(*status);
    transfer::TransferSession session(**link, clock, line);
    line.ShowStatus("Sending Ethernet settings...");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status sent = transfer::SendNetworkSettings(session, *block);
    QApplication::restoreOverrideCursor();
    line.ShowStatus(sent ? "Ethernet settings sent." : "");
    prompts.Report(sent);
  });
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::setup
