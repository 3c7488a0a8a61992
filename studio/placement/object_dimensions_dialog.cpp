/*
 * Builds two dialogs that edit a screen object held by reference: one sets its place and size by
 * numbers, the other its show/hide, flash and colour animation. The constructors fill the widgets
 * from the object, and the step and toggle handlers then touch widgets alone. accept() gathers
 * what is typed and passes it to ApplyDimensions or ApplyAnimation, which check it and write the
 * object. A refused entry leaves the dialog open. In the animation dialog a group's check box
 * leads through OpenGroup to FollowTag, which fits the captions and the range to the kind of the
 * chosen tag.
 */
#include "studio/placement/object_dimensions_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "studio/objects/panel_object.h"
#include "studio/resources/help_topics.h"

namespace orvek::placement {
namespace {

// The button gets its parent later, from the layout it is put in. Auto-repeat makes a held button
// send clicked again and again, so holding an arrow runs through the values.
QToolButton* Arrow(Qt::ArrowType type, const QString& name) {
  auto* button = new QToolButton;
  button->setArrowType(type);
  button->setObjectName(name);
  button->setAutoRepeat(true);
  return button;
}

}  // namespace

ObjectDimensionsDialog::ObjectDimensionsDialog(DialogContext& context, model::ScreenObject& object,
                                               QWidget* parent)
    : QDialog(parent), context_(context), object_(object) {
  setObjectName("obj_dimensions");
  setWindowTitle(QString::fromStdString(DimensionsCaption(object.Kind())));
  auto* layout = new QVBoxLayout(this);
  // Ties the window to its size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* group = new QGroupBox;
  auto* form = new QFormLayout(group);
  form->addRow(BlueLabel("Dimensions"));
  const Dimensions shown = DimensionsOf(object);
  // The four arrays and fields_ share one index: 0 is x, 1 is y, 2 is width and 3 is height. Step
  // and accept() count on the same order.
  const int values[] = {shown.x, shown.y, shown.width, shown.height};
  const char* const names[] = {"x", "y", "width", "height"};
  const QString labels[] = {"&X", "&Y", "&Width", "&Height"};
  const QString headings[] = {"Top-Left Point", "Top-Left Point", "", ""};
  const editing::EditorState& state = context.state;
  for (int i = 0; i < 4; ++i) {
    const bool horizontal = i == 0 || i == 2;
    // Pixels count from 0, so a panel 320 wide has 319 as its last column. The same number is the
    // upper limit in the rule of the position and of the size along that axis.
    const int last = (horizontal ? state.geometry.width : state.geometry.height) - 1;
    fields_[i] = new RuledField(names[i], 3);
    fields_[i]->SetRule(FieldRule{os::NumberKind::Decimal, {"000", std::to_string(last)}});
    fields_[i]->setText(QString::number(values[i]));
    fields_[i]->setMaximumWidth(60);
    auto* row = new QHBoxLayout;
    row->addWidget(fields_[i]);
    QToolButton* up = Arrow(Qt::UpArrow, QString("%1Up").arg(names[i]));
    QToolButton* down = Arrow(Qt::DownArrow, QString("%1Down").arg(names[i]));
    row->addWidget(up);
    row->addWidget(down);
    row->addStretch();
    // The index is captured by value because `i` is gone by the time a button is clicked.
    connect(up, &QToolButton::clicked, this, [this, i] { Step(i, 1); });
    connect(down, &QToolButton::clicked, this, [this, i] { Step(i, -1); });
    if (!headings[i].isEmpty()) form->addRow(RedLabel(headings[i]));
    form->addRow(RedLabel(labels[i], fields_[i]), row);
  }
  layout->addWidget(group);
  layout->addWidget(OkCancelButtons(*this));
}

// Reads the field afresh on each click, so a typed number is the starting point. Text that is no
// number reads as 0: an empty x goes to 1 by the up button and stays at 0 by the down button.
void ObjectDimensionsDialog::Step(int field, int by) {
  const bool horizontal = field == 0 || field == 2;
  const bool position = field < 2;
  const int value = fields_[field]->text().toInt() + by;
  // A position may be 0, but a size stops at 1: a width of 1 stepped down gives 0 and is put back
  // to 1.
  const int low = position ? 0 : 1;
  const int high = DimensionUpperBound(context_.state, horizontal, position);
  // std::clamp is undefined when its lower bound exceeds its upper one. Should the upper bound
  // come out as 0 for a size, std::max raises it to 1 and the field stays at 1.
  fields_[field]->setText(QString::number(std::clamp(value, low, std::max(low, high))));
}

// The object is first written here, so Cancel leaves it untouched. A refusal returns before
// QDialog::accept(), which keeps the window open with the typed numbers.
void ObjectDimensionsDialog::accept() {
  const Dimensions typed{fields_[0]->text().toInt(), fields_[1]->text().toInt(),
                         fields_[2]->text().toInt(), fields_[3]->text().toInt()};
  if (!Report(*this, context_.prompts, ApplyDimensions(typed, context_.state, object_, changed_))) {
    return;
  }
  QDialog::accept();
}

// Builds one group and returns pointers to its parts; the widgets themselves are owned by the
// dialog once their layouts are in place. `name` is the prefix of the object names, so "flash"
// gives "flashTag", "flashLow" and "flashWithin". It also picks between the two variants of the
// tag label and of the range rule.
AnimationDialog::Group AnimationDialog::MakeGroup(QVBoxLayout& layout, const QString& check,
                                                  const char* name, const QString& when,
                                                  const QString& within, const QString& outside) {
  Group group{};
  auto* box = new QGroupBox;
  auto* rows = new QVBoxLayout(box);
  group.on = new QCheckBox(check);
  group.on->setObjectName(name);
  rows->addWidget(group.on);
  group.controls = new QWidget;
  auto* form = new QFormLayout(group.controls);
  form->setContentsMargins(16, 0, 0, 0);
  group.tags = new TagChooser(context_.app, (std::string(name) + "Tag").c_str());
  // Both groups sit in one window, so their tag labels need different shortcut letters, T and G.
  form->addRow(RedLabel(std::string(name) == "showHide" ? "&Tag" : "Ta&g", group.tags), group.tags);
  auto* radios = new QHBoxLayout;
  // Radio buttons exclude each other among the children of one parent. Each pair ends up under its
  // own group's controls widget, so a choice in one group does not clear the other's.
  group.within = new QRadioButton(within);
  group.within->setObjectName(QString("%1Within").arg(name));
  group.outside = new QRadioButton(outside);
  group.outside->setObjectName(QString("%1Outside").arg(name));
  radios->addWidget(group.within);
  radios->addWidget(group.outside);
  radios->addStretch();
  group.withinText = RedLabel(when, group.within);
  form->addRow(group.withinText, radios);
  group.range = new QWidget;
  auto* range = new QHBoxLayout(group.range);
  range->setContentsMargins(0, 0, 0, 0);
  group.low = new RuledField((std::string(name) + "Low").c_str(), 5);
  group.high = new RuledField((std::string(name) + "High").c_str(), 5);
  const FieldRule rule{os::NumberKind::Decimal,
                       {std::string(name) == "flash" ? "00000" : "0000", "65535"}};
  group.low->SetRule(rule);
  group.high->SetRule(rule);
  group.low->setMaximumWidth(70);
  group.high->setMaximumWidth(70);
  range->addWidget(new QLabel("Low"));
  range->addWidget(group.low);
  range->addWidget(BlueLabel("0 <= Low <= High"));
  range->addWidget(new QLabel("High"));
  range->addWidget(group.high);
  range->addWidget(BlueLabel("Low <= High <= 65535"));
  form->addRow(RedLabel("Range"), group.range);
  rows->addWidget(group.controls);
  layout.addWidget(box);
  // Matches the check box, which starts unchecked. The box stays outside `controls`, or it would
  // be disabled along with them and could not open the group.
  group.controls->setEnabled(false);
  return group;
}

AnimationDialog::AnimationDialog(DialogContext& context, model::ScreenObject& object,
                                 QWidget* parent)
    : QDialog(parent), context_(context), object_(object) {
  setObjectName("animation");
  setWindowTitle("Animation Properties");
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  showHide_ =
      MakeGroup(*layout, "Show / &Hide", "showHide", "Show when", "&Within Range", "&Outof Range");
  flash_ = MakeGroup(*layout, "F&lash", "flash", "&Flash when", "W&ithin Range", "O&utof Range");
  speeds_ = new QComboBox;
  speeds_->setObjectName("flashSpeed");
  // The index in this list is cast to and from formats::BlinkRate, so the items must keep the
  // order of that enumeration's values.
  speeds_->addItems({"Slow", "Medium", "Fast"});
  // The cast holds because MakeGroup gives `controls` a QFormLayout. Row 0 puts the speed above
  // the tag.
  static_cast<QFormLayout*>(flash_.controls->layout())->insertRow(0, "Speed", speeds_);

  auto* colourBox = new QGroupBox;
  auto* colourRows = new QVBoxLayout(colourBox);
  colour_ = new QCheckBox("Color animation");
  colour_->setObjectName("colour");
  colourRows->addWidget(colour_);
  colourFields_ = new QGroupBox("Tag");
  auto* registers = new QFormLayout(colourFields_);
  const bool fillAndLine = NamesFillAndLine(object.Kind());
  background_ = new RuledField("backgroundRegister", 3);
  foreground_ = new RuledField("foregroundRegister", 3);
  for (RuledField* field : {background_, foreground_}) {
    field->SetRule(FieldRule{os::NumberKind::Decimal, {"0", "999"}});
    field->setMaximumWidth(60);
  }
  const auto registerRow = [](RuledField* field) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("D"));
    row->addWidget(field);
    row->addWidget(BlueLabel("( 0 to 999 )"));
    row->addStretch();
    return row;
  };
  registers->addRow(new QLabel(fillAndLine ? "Fill color" : "Background color"),
                    registerRow(background_));
  registers->addRow(new QLabel(fillAndLine ? "Line color" : "Forground color"),
                    registerRow(foreground_));
  colourRows->addWidget(colourFields_);
  layout->addWidget(colourBox);

  QDialogButtonBox* buttons = OkCancelButtons(*this, resources::kHelpAlphanumericObjects);
  auto* newTag = NewTagButton();
  buttons->addButton(newTag, QDialogButtonBox::ActionRole);
  layout->addWidget(buttons);

  const AnimationChoices choices = AvailableAnimations(object, context.app.productId);
  showHide_.on->setEnabled(choices.showHide);
  flash_.on->setEnabled(choices.flash);
  colour_->setEnabled(choices.colour);
  // The handlers capture a pointer to the member showHide_ or flash_, not to a copy, so it stays
  // valid as long as the dialog. Comparing that address tells which animation of the object
  // belongs to the group.
  for (Group* group : {&showHide_, &flash_}) {
    group->tags->Fill(model::KindFilter::Any, model::AccessFilter::Readable);
    const model::Animation& animation = group == &showHide_ ? object.showHide : object.flash;
    connect(group->on, &QCheckBox::toggled, this, [this, group](bool on) {
      const model::Animation& now = group == &showHide_ ? object_.showHide : object_.flash;
      OpenGroup(*group, now, on);
    });
    // `activated` comes from a choice by the user and not from setCurrentIndex, so filling or
    // clearing the list in code does not run this handler.
    connect(group->tags, &QComboBox::activated, this, [this, group] {
      FollowTag(*group, group == &showHide_ ? object_.showHide : object_.flash);
    });
    group->on->setChecked(animation.IsOn());
    // Needed although toggled is connected already: setting an unchecked box to unchecked sends no
    // signal, and a group that is off would keep whatever tag Fill left selected.
    OpenGroup(*group, animation, animation.IsOn());
  }
  // Must follow the loop. Adding items to an empty combo box selects the first one, so OpenGroup
  // finds an index of 0 rather than -1 and leaves it. This line puts in the object's own rate, or
  // no choice when flash is off.
  speeds_->setCurrentIndex(object.flash.IsOn() ? static_cast<int>(object.flashRate) : -1);
  const auto* panel = objects::AsPanelObject(object);
  // An object that is not a panel object has no colour animation to show, so the fields take the
  // default one.
  const objects::ColourAnimation colourNow =
      panel != nullptr ? panel->colourAnimation : objects::ColourAnimation{};
  background_->setText(QString::number(colourNow.backgroundRegister));
  foreground_->setText(QString::number(colourNow.foregroundRegister));
  colour_->setChecked(colourNow.on);
  // Called directly because the toggled signal is connected only on the next line.
  OpenColour(colourNow.on);
  connect(colour_, &QCheckBox::toggled, this, [this](bool on) { OpenColour(on); });
  connect(newTag, &QToolButton::clicked, this, [this] {
    // The flash choice is read before the tag editor opens, since the flash list is filled anew
    // afterwards and is given this tag to select again.
    const model::TagId flashTag = flash_.tags->Chosen();
    OpenTagEditor(*this, context_, *showHide_.tags);
    flash_.tags->Fill(model::KindFilter::Any, model::AccessFilter::Readable, flashTag);
    // A group that is off shows no tag, so a selection left by the refill is taken away again.
    if (!showHide_.on->isChecked()) showHide_.tags->setCurrentIndex(-1);
    if (!flash_.on->isChecked()) flash_.tags->setCurrentIndex(-1);
  });
}

// Switching off empties the group; switching on fills it from `animation`, which is the object's
// stored state. Numbers typed before a box was unchecked therefore do not come back when it is
// checked again.
void AnimationDialog::OpenGroup(Group& group, const model::Animation& animation, bool on) {
  group.controls->setEnabled(on);
  if (!on) {
    group.low->clear();
    group.high->clear();
    group.tags->setCurrentIndex(-1);
    if (&group == &flash_) speeds_->setCurrentIndex(-1);
    return;
  }
  group.tags->Select(animation.tag);
  (animation.mode == formats::RangeMode::Outside ? group.outside : group.within)->setChecked(true);
  // The speed is taken from the object only when none is selected, which is the state that
  // switching flash off leaves behind.
  if (&group == &flash_ && speeds_->currentIndex() < 0) {
    speeds_->setCurrentIndex(static_cast<int>(object_.flashRate));
  }
  // Comes after Select, because the captions and the range depend on the tag that is now chosen.
  FollowTag(group, animation);
}

// Three cases: no tag, a register, and any other kind, which counts as a bit. A bit is either on
// or off, so the buttons read "On" and "Off" and the range is emptied and disabled. In the other
// two cases the range is refilled from `animation`, replacing what was typed.
void AnimationDialog::FollowTag(Group& group, const model::Animation& animation) {
  const model::Tag* tag = group.tags->ChosenTag();
  const bool bit = tag != nullptr && tag->kind != formats::DataKind::Register;
  const bool flash = &group == &flash_;
  // Without a tag the buttons keep their first captions; a register's read as ranges do.
  const bool value = tag != nullptr && !bit;
  group.within->setText(bit ? "On" : flash ? "W&ithin Range" : "&Within Range");
  group.outside->setText(bit     ? "Off"
                         : value ? (flash ? "O&ut of Range" : "&Out of Range")
                         : flash ? "O&utof Range"
                                 : "&Outof Range");
  group.range->setEnabled(!bit);
  if (bit) {
    group.low->clear();
    group.high->clear();
    return;
  }
  group.low->setText(QString::number(animation.low));
  group.high->setText(QString::number(animation.high));
}

// Switching off only disables the fields and keeps their text. Switching on reloads the registers
// from the object, if it is a panel object.
void AnimationDialog::OpenColour(bool on) {
  colourFields_->setEnabled(on);
  if (!on) return;
  const auto* panel = objects::AsPanelObject(object_);
  if (panel == nullptr) return;
  background_->setText(QString::number(panel->colourAnimation.backgroundRegister));
  foreground_->setText(QString::number(panel->colourAnimation.foregroundRegister));
}

void AnimationDialog::accept() {
  AnimationFields fields;
  fields.showHide = showHide_.on->isChecked();
  fields.showHideTag = showHide_.tags->Chosen();
  // Reads the "outside" button negated, so a group that was never opened, with neither button
  // checked, counts as within.
  fields.showWithin = !showHide_.outside->isChecked();
  fields.showHideLow = showHide_.low->Text();
  fields.showHideHigh = showHide_.high->Text();
  fields.flash = flash_.on->isChecked();
  fields.flashTag = flash_.tags->Chosen();
  fields.flashWithin = !flash_.outside->isChecked();
  fields.flashLow = flash_.low->Text();
  fields.flashHigh = flash_.high->Text();
  // The index is -1 while flash is off; std::max turns it into 0, the first item, so that no
  // negative number is cast to the enumeration.
  fields.flashSpeed = static_cast<formats::BlinkRate>(std::max(0, speeds_->currentIndex()));
  fields.colour = colour_->isChecked();
  fields.backgroundRegister = background_->Text();
  fields.foregroundRegister = foreground_->Text();
  if (!Report(*this, context_.prompts, ApplyAnimation(fields, context_.app, object_, changed_))) {
    return;
  }
  QDialog::accept();
}

}  // namespace orvek::placement
