// The checks of a bar graph's OK, for the dialog of the models before the EV3 generation
// ("fillgauge", whole limits) and of the later ones ("fillgauge_ev3", limits of a data type).
#pragma once

#include <string>

#include "studio/objects/object_edit_buffer.h"
#include "studio/placement/field_refusal.h"

namespace orvek::placement {

struct BarGraphFields {
  model::TagId tag;
  std::string minimum;
  std::string maximum;
  formats::FillDirection direction = formats::FillDirection::LeftToRight;
  formats::NumberType type = formats::NumberType::Unsigned;  ///< The EV3 form's only.
};

/// `typed` for the EV3 form, whose limits follow the data type.
Checked AcceptBarGraph(const BarGraphFields& fields, bool typed, const model::Application& app,
                       objects::ObjectEditBuffer& buffer);

/// A limit as the EV3 form shows it for its data type.
std::string BarLimitText(formats::NumberType type, double value);

}  // namespace orvek::placement
