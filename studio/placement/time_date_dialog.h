// "time_date": the format of a time or a date object, and whether the date shows the day.
#pragma once

#include <QDialog>

#include "studio/placement/property_dialogs.h"

class QCheckBox;
class QRadioButton;

namespace orvek::placement {

class TimeDateDialog : public QDialog {
 public:
  /// For a date object when `date`, else a time object.
  TimeDateDialog(DialogContext& context, bool date, QWidget* parent);
  void accept() override;

 private:
  objects::ObjectEditBuffer& buffer_;
  QRadioButton* hoursMinutesSeconds_;
  QRadioButton* monthFirst_;
  QCheckBox* day_;
};

}  // namespace orvek::placement
