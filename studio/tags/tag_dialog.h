// "tagdlg": the tags of the application, and the fields in which the engineer defines, changes
// and deletes them against the register types of each node.
#pragma once

#include <array>
#include <optional>

#include <QDialog>

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/model/address_book.h"
#include "studio/model/application.h"

class QAbstractButton;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace orvek::tags {

/// What the dialog shows again when it opens next during the same run.
struct TagEditState {
  model::NodeId node;
  bool coil = false;
  int byteLength = 2;
  std::uint8_t byteSelect = 0;
};

class TagDialog : public QDialog {
 public:
  TagDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
            model::AddressBook addresses, TagEditState& state);

  /// The tag whose fields are loaded for a change; none while a new one is being defined.
  model::TagId Editing() const { return editing_; }

 private:
  void FillTagList(model::TagId select = {});
  void FillNodeCombo();
  void ChooseNode(int index);
  void ChooseRegisterType(int index);
  void ShowKind();
  void ShowAddress();
  void ShowByteLengths();
  void SelectListedTag(int row);
  void LeaveEditing();
  void Step(std::size_t part, bool up);
  void StepBit(bool up);

  const model::RegisterType* Type() const;
  model::NetworkNode* Node() const;
  /// The tag that the fields describe; a refusal when the address is wrong.
  Result<model::Tag> Draft() const;

  void Add();
  void Change();
  void Delete();
  void Import();

  model::Application& app_;
  os::Prompts& prompts_;
  model::AddressBook addresses_;
  TagEditState& state_;
  model::TagId editing_;
  bool loading_ = false;

  QListWidget* list_;
  QComboBox* nodes_;
  QComboBox* types_;
  QRadioButton* registerKind_;
  QRadioButton* coilKind_;
  QLabel* access_;
  QLabel* size_;
  std::array<QLabel*, 3> ranges_;
  QLabel* coilOrRegister_;
  QLabel* address_;
  std::array<QLineEdit*, 3> parts_;
  std::array<QPushButton*, 3> ups_;
  std::array<QPushButton*, 3> downs_;
  QLineEdit* bit_;
  QPushButton* bitUp_;
  QPushButton* bitDown_;
  QWidget* bitSlot_;
  QGridLayout* fieldGrid_;
  bool lengthChoosable_ = true;
  QLabel* bitRange_;
  QLabel* errorMark_;
  QLineEdit* name_;
  QComboBox* byteLengths_;
  QRadioButton* low_;
  QRadioButton* high_;
  QPushButton* add_;
  QPushButton* change_;
  QPushButton* cancel_;
  QPushButton* delete_;
  QPushButton* import_;
  QPushButton* slaveMapping_;
};

/// The tag editor, as the main window opens it, showing the node and kind chosen last. Closing
/// keeps every change.
void RunTagDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                  const os::Installation& installation, TagEditState& state);

/// Asks for the CSV file of a tag import or export.
std::optional<Path> SelectCsvFile(os::Prompts& prompts, os::FileRequest::Purpose purpose);

/// Writes the tag list to a CSV file that the user chooses.
void ExportTagList(const model::Application& app, os::Prompts& prompts);

}  // namespace orvek::tags
