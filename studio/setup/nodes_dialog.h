// "Network Configuration" of the EV3 and later models: the PLC nodes of each port of the panel.
#pragma once

#include <vector>

#include <QDialog>

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/editing/node_rules.h"
#include "studio/model/application.h"
#include "studio/model/plc_catalogue.h"
#include "studio/model/product_list.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace orvek::ui {
class NumericField;
}

namespace orvek::setup {

class NodesDialog : public QDialog {
 public:
  NodesDialog(QWidget* parent, os::Prompts& prompts, const os::Installation& installation,
              model::Application& app);

  /// Closing shows the notes of the nodes defined.
  void reject() override;

 private:
  model::Port CurrentPort() const;
  void FillNodeList();
  void ChoosePort();
  void ChooseProtocol();
  void SelectRow();
  void ShowNode(const model::NetworkNode& node);
  /// The first node of a port: address "01" and the name "Com1 : Node1", "Com2 : Node1" or
  /// "Com3 : Node1"; another port keeps what the fields show.
  void SetDefaultNodeCaption(model::Port port);
  void ShowFields(const editing::NodeFields& fields);
  editing::NodeFields TypedFields() const;
  void EnableNodeFields(bool enable);
  /// The driver of the protocol combo's entry; none for the PC link and the printer.
  const model::CatalogueEntry* ChosenDriver() const;
  void FillModels(int driver);
  void Add();
  void Change();
  /// Refuses, with a message, an IP address of a port-3 node that is no address.
  bool CheckIpField();
  void Delete();
  void EditOwnAddresses();
  void EditPortSettings();
  void EditSpecificSettings();
  /// The universal serial driver's sheet on the record of the chosen serial port.
  void EditAsciiPortSettings();
  /// The inter-frame delay, time-out, retry count and address, as the protocol allows them.
  void EnableTimingControls(std::uint8_t protocol);
  void UpdateSettingsButtons();
  void ShowAddressRange(model::Port port, std::uint8_t protocol);

  os::Prompts& prompts_;
  const os::Installation& installation_;
  model::Application& app_;
  model::ProductList products_;
  std::vector<model::CatalogueEntry> available_;
  std::vector<model::Port> ports_;
  model::NodeId current_;

  QTreeWidget* list_;
  QComboBox* port_;
  QComboBox* protocol_;
  QComboBox* model_;
  ui::NumericField* address_;
  QLabel* range_;
  QLineEdit* name_;
  ui::NumericField* delay_;
  ui::NumericField* timeout_;
  ui::NumericField* retries_;
  QLineEdit* ip_;
  ui::NumericField* tcpPort_;
  QPushButton* add_;
  QPushButton* change_;
  QPushButton* delete_;
  QPushButton* portSettings_;
  QPushButton* specific_;
  QPushButton* driverSettings_;
};

/// Runs the dialog of the application's generation on it.
void RunNodesDialog(QWidget* parent, os::Prompts& prompts, const os::Installation& installation,
                    model::Application& app);

}  // namespace orvek::setup
