#include "studio/setup/com_port_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/modal.h"
#include "studio/appfile/settings_files.h"
#include "studio/setup/transfer_dialog.h"

namespace orvek::setup {

void ShowComPortDialog(QWidget* parent, int& portIndex) {
  QDialog dialog(parent);
  dialog.setObjectName("comport");
  dialog.setWindowTitle("Communication Port");
  auto* layout = new QVBoxLayout(&dialog);
  auto* ports = new QListWidget;
  ports->setObjectName("ports");
  for (int index = 0; index < appfile::kPorts; ++index) ports->addItem(PortName(index));
  ports->setCurrentRow(portIndex >= 0 && portIndex < appfile::kPorts ? portIndex : 0);
  layout->addWidget(ports);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(ports, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  ports->setFocus();
  if (ui::RunModalDialog(dialog) == QDialog::Accepted && ports->currentRow() >= 0) {
    portIndex = ports->currentRow();
  }
}

}  // namespace orvek::setup
