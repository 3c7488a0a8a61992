// "obj_dimensions" and "animation": the place and size of a drawn shape by numbers, and the
// show/hide, flash and colour animation of any object. Both change the object itself.
#pragma once

#include <string>

#include "studio/editing/editor_state.h"
#include "studio/model/application.h"
#include "studio/placement/field_refusal.h"

namespace orvek::placement {

/// The numbers of the dimensions dialog: left, top, width (right minus left), height.
struct Dimensions {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Dimensions&) const = default;
};

Dimensions DimensionsOf(const model::ScreenObject& object);
/// The caption of the dialog for the shape's kind.
std::string DimensionsCaption(model::ObjectTypeCode kind);

/// How far the up buttons take a field: the model's bound, never past the panel's last pixel in
/// the field's direction, which is also the bound of a model that has none.
int DimensionUpperBound(const editing::EditorState& state, bool horizontal, bool position);

/// Checks the numbers and gives the object its new rectangle, a line's or polygon's points
/// scaled into it; false in `changed` when they were the object's already.
Checked ApplyDimensions(const Dimensions& typed, const editing::EditorState& state,
                        model::ScreenObject& object, bool& changed);

/// What the animation dialog holds when OK is pressed.
struct AnimationFields {
  bool showHide = false;
  model::TagId showHideTag;
  bool showWithin = true;
  std::string showHideLow;
  std::string showHideHigh;
  bool flash = false;
  model::TagId flashTag;
  bool flashWithin = true;
  std::string flashLow;
  std::string flashHigh;
  formats::BlinkRate flashSpeed = formats::BlinkRate::Slow;
  bool colour = false;
  std::string backgroundRegister;
  std::string foregroundRegister;
};

/// Which of the three animations the object's kind may have.
struct AnimationChoices {
  bool showHide = true;
  bool flash = true;
  bool colour = true;
};
AnimationChoices AvailableAnimations(const model::ScreenObject& object, model::ProductId id);

/// Whether the kind's colour fields name a fill and a line, rather than a background and a
/// foreground.
bool NamesFillAndLine(model::ObjectTypeCode kind);

/// Checks the fields and gives the object its animations; the fill animation of a shape and
/// its tag stay as they were. `changed` says whether anything differs.
Checked ApplyAnimation(const AnimationFields& fields, const model::Application& app,
                       model::ScreenObject& object, bool& changed);

}  // namespace orvek::placement
