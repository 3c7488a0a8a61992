// "fillgauge" and "fillgauge_ev3": a bar graph's tag, limits and fill direction, and on EV3 and
// later models the data type of its value. One class serves both.
#pragma once

#include <QDialog>

#include "studio/placement/bar_graph_rules.h"
#include "studio/placement/dialog_parts.h"

class QButtonGroup;

namespace orvek::placement {

class BarGraphDialog : public QDialog {
 public:
  /// `typed` for the EV3 form; `isNew` shows the limits of a new bar.
  BarGraphDialog(DialogContext& context, bool typed, bool isNew, QWidget* parent);
  void accept() override;

 private:
  void ShowRanges();
  formats::NumberType Type() const;

  DialogContext& context_;
  const bool typed_;
  TagChooser* tags_;
  QComboBox* types_ = nullptr;
  RuledField* minimum_;
  RuledField* maximum_;
  QLabel* minimumRange_;
  QLabel* maximumRange_;
  QButtonGroup* directions_;
};

}  // namespace orvek::placement
