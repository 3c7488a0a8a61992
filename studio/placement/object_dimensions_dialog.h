// The windows of "obj_dimensions" and "animation", over the rules of object_dimensions.h.
#pragma once

#include <array>

#include <QDialog>

#include "studio/placement/dialog_parts.h"
#include "studio/placement/object_dimensions.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace orvek::placement {

// Keeps references to the context and the object, so both must outlive the dialog.
class ObjectDimensionsDialog : public QDialog {
 public:
  ObjectDimensionsDialog(DialogContext& context, model::ScreenObject& object, QWidget* parent);
  void accept() override;
  /// Whether OK changed the object.
  bool Changed() const { return changed_; }

 private:
  // Moves fields_[field] by `by`, held between the bounds of a position or a size.
  void Step(int field, int by);

  DialogContext& context_;
  model::ScreenObject& object_;
  // In the order x, y, width, height.
  std::array<RuledField*, 4> fields_;
  bool changed_ = false;
};

// Like the dimensions dialog, writes the object only from accept().
class AnimationDialog : public QDialog {
 public:
  AnimationDialog(DialogContext& context, model::ScreenObject& object, QWidget* parent);
  void accept() override;
  bool Changed() const { return changed_; }

 private:
  /// One of the show/hide and flash groups.
  struct Group {
    // None of these pointers owns its widget; the dialog's widget tree does.
    QCheckBox* on;
    QWidget* controls;
    TagChooser* tags;
    QRadioButton* within;
    QRadioButton* outside;
    QLabel* withinText;
    RuledField* low;
    RuledField* high;
    QWidget* range;
  };
  Group MakeGroup(QVBoxLayout& layout, const QString& check, const char* name, const QString& when,
                  const QString& within, const QString& outside);
  // Fills the group from `animation`, or empties it when `on` is false.
  void OpenGroup(Group& group, const model::Animation& animation, bool on);
  // Fits captions and range to the chosen tag.
  void FollowTag(Group& group, const model::Animation& animation);
  void OpenColour(bool on);

  DialogContext& context_;
  model::ScreenObject& object_;
  // Signal handlers hold the addresses of these two members and compare them to tell the groups
  // apart.
  Group showHide_;
  Group flash_;
  QComboBox* speeds_;
  QCheckBox* colour_;
  QWidget* colourFields_;
  RuledField* background_;
  RuledField* foreground_;
  bool changed_ = false;
};

}  // namespace orvek::placement
