// "tags_blocks": the blocks of a node, each a run of registers of one register type that the
// panel reads in one request. Blocks without tags can be changed and deleted here.
#pragma once

#include <array>
#include <vector>

#include <QDialog>

#include "platform/os/prompts.h"
#include "studio/editing/tag_blocks.h"
#include "studio/model/address_book.h"
#include "studio/model/application.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace orvek::ui {
class NumericField;
}

namespace orvek::tags {

class TagBlocksDialog : public QDialog {
 public:
  TagBlocksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                  model::AddressBook addresses, model::NodeId node);

 private:
  model::NetworkNode* Node() const;
  const model::RegisterType* Type() const;
  void FillBlockListControl();
  void FillTypes();
  void ChooseType(int index);
  void EnableBlockEditFields(bool on);
  void StartAdding();
  void StartChanging();
  void StepPart(std::size_t field, bool up);
  void StepSize(bool up);
  void UpdateLimit();
  model::AddressParts TypedParts() const;
  void Save();
  void EndEditing();
  void DeleteSelected();

  model::Application& app_;
  os::Prompts& prompts_;
  model::AddressBook addresses_;
  std::vector<model::NodeId> nodeIds_;
  model::BlockId changing_;
  int limit_ = 1;

  QComboBox* nodes_;
  QTreeWidget* list_;
  QPushButton* add_;
  QComboBox* types_;
  QLabel* description_;
  QLabel* prefix_;
  std::array<QLineEdit*, 2> parts_;
  std::array<QLabel*, 2> ranges_;
  std::array<QToolButton*, 4> partSteps_;
  ui::NumericField* size_;
  std::array<QToolButton*, 2> sizeSteps_;
  QLabel* limitText_;
  QLineEdit* name_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* close_;
};

/// The blocks of a node, opened on `node` or the panel's own node.
void RunTagBlocksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                        const os::Installation& installation, model::NodeId node = {});

}  // namespace orvek::tags
