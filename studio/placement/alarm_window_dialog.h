// "alarmwin" and "alarmwin_HIS": the columns of an alarm window or a historical alarm window,
// their order and options. One class serves both; it works on a copy of the buffer's settings,
// which OK writes back.
#pragma once

#include <QDialog>

#include "studio/placement/alarm_window_rules.h"
#include "studio/placement/dialog_parts.h"

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace orvek::placement {

class AlarmWindowDialog : public QDialog {
 public:
  /// `bordered` says that the window being edited has a border, which takes from its width.
  AlarmWindowDialog(DialogContext& context, bool history, bool bordered, QWidget* parent);
  void accept() override;

 private:
  QGroupBox* YesNoGroup(const QString& title, const char* name, QButtonGroup*& choice);
  void FillColumns(int select);
  void ListAlarmFieldChoices();
  void ShowAlarmFieldOptions();
  void Add();
  void Delete();
  void Move(int by);
  int Selected() const;
  void StoreFormat(std::uint8_t format);

  DialogContext& context_;
  const AlarmWindowForm form_;
  const bool bordered_;
  AlarmWindowSettings working_;
  std::vector<formats::AlarmField> choices_;

  QListWidget* from_;
  QListWidget* selected_;
  QPushButton* add_;
  QPushButton* delete_;
  QPushButton* up_;
  QPushButton* down_;
  QLabel* lengthLabel_;
  RuledField* length_;
  QComboBox* timeFormats_;
  QGroupBox* active_;
  QGroupBox* acknowledged_;
  QGroupBox* print_;
  QButtonGroup* activeChoice_ = nullptr;
  QButtonGroup* acknowledgedChoice_ = nullptr;
  QButtonGroup* printChoice_ = nullptr;
  QRadioButton* realTime_ = nullptr;
  QRadioButton* historical_ = nullptr;
  bool showing_ = false;
};

}  // namespace orvek::placement
