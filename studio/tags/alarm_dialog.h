// "alarms" and "alarms_History": the alarms of the application, 16 groups of 16, each group
// raised by one tag. The dialog works on a copy that OK writes into the application.
#pragma once

#include <vector>

#include <QDialog>

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/model/application.h"
#include "studio/tags/tag_dialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;

namespace orvek::ui {
class NumericField;
}

namespace orvek::tags {

class AlarmsDialog : public QDialog {
 public:
  AlarmsDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
               const os::Installation& installation, TagEditState& tagEditing);

  void accept() override;

 private:
  void FillAlarmList();
  void FillTags(model::TagId select);
  void EnableAlarmEditing(bool on);
  void ShowAlarmOptions(int number);
  void ShowAcknowledgeChoice(bool shown);
  void ChooseGroup(int group);
  void Step(int by);
  void NumberTyped();
  void NumberLeft();
  void Add(bool fromButton);
  void EditLine();
  void Accept();
  void Discard();
  void Delete();
  void OpenTagDatabase();
  bool InGroup(int number) const;
  std::uint8_t TypedOptions() const;
  model::TagId ChosenTag() const;

  model::Application& app_;
  os::Prompts& prompts_;
  const os::Installation& installation_;
  TagEditState& tagEditing_;
  const bool ev3_;
  model::AlarmTable working_;
  int group_ = 0;
  int number_ = 0;
  std::vector<model::TagId> tagIds_;

  QTreeWidget* list_;
  QComboBox* groups_;
  QLabel* range_;
  QComboBox* tags_;
  QPushButton* tagDatabase_;
  ui::NumericField* numberField_;
  QToolButton* up_;
  QToolButton* down_;
  QLabel* mark_;
  QLineEdit* text_;
  QCheckBox* print_ = nullptr;
  QCheckBox* history_ = nullptr;
  QGroupBox* acknowledge_ = nullptr;
  QRadioButton* withAcknowledge_ = nullptr;
  QRadioButton* withoutAcknowledge_ = nullptr;
  QPushButton* accept_;
  QPushButton* discard_;
  QPushButton* add_;
  QPushButton* delete_;
  QPushButton* ok_;
};

/// The alarm dialog of the application's generation. Cancel leaves the application as it was.
void RunAlarmsDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                     const os::Installation& installation, TagEditState& tagEditing);

}  // namespace orvek::tags
