// "Network Configuration" of the older models, whose nodes have an address but no port.
#pragma once

#include <vector>

#include <QDialog>

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/model/application.h"
#include "studio/model/plc_catalogue.h"
#include "studio/model/product_list.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace orvek::ui {
class NumericField;
}

namespace orvek::setup {

class OlderNodesDialog : public QDialog {
 public:
  OlderNodesDialog(QWidget* parent, os::Prompts& prompts, const os::Installation& installation,
                   model::Application& app);

 private:
  void FillNodeList();
  void SelectFirstRow();
  model::NodeId SelectedNode() const;
  /// The rest state: the list in use, the fields empty and closed.
  void Rest();
  void StartEditing(bool adding);
  void ChooseDriver();
  void Save();
  void Delete();

  os::Prompts& prompts_;
  const os::Installation& installation_;
  model::Application& app_;
  model::ProductList products_;
  std::vector<model::CatalogueEntry> drivers_;
  model::NodeId editing_;
  bool adding_ = false;

  QTreeWidget* list_;
  ui::NumericField* address_;
  QLineEdit* name_;
  QComboBox* plc_;
  QComboBox* model_;
  QPushButton* add_;
  QPushButton* delete_;
  QPushButton* special_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* close_;
};

}  // namespace orvek::setup
