#include "studio/placement/bar_graph_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/os/text.h"
#include "plugins/common/numeric_entry.h"

namespace orvek::placement {
namespace {

using formats::NumberType;

double ReadTypedLimit(NumberType type, const std::string& text) {
  // BCD digits are read as hexadecimal ones: the register holds them so.
  if (type == NumberType::Hexadecimal || type == NumberType::Bcd) {
    return static_cast<double>(static_cast<std::uint32_t>(plugins::HexTextToNumber(text)));
  }
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

std::string BarLimitText(NumberType type, double value) {
  // A limit typed for another type may lie outside this one's range: it shows at the range's end.
  const auto whole = [value](double low, double high) { return std::clamp(value, low, high); };
  constexpr double kWord = std::numeric_limits<std::uint32_t>::max();
  switch (type) {
    case NumberType::Hexadecimal:
    case NumberType::Bcd:
      return os::Format("%X", static_cast<unsigned>(whole(0, kWord)));
    case NumberType::Float:
      // The limit is kept as a double: shown in single precision, Ok would store another value.
      return plugins::FormatTrimmedDecimal(value);
    case NumberType::Signed:
      return os::Format("%d", static_cast<int>(whole(std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max())));
    default:
      return os::Format("%u", static_cast<unsigned>(whole(0, kWord)));
  }
}

Checked AcceptBarGraph(const BarGraphFields& fields, bool typed, const model::Application& app,
                       objects::ObjectEditBuffer& buffer) {
  const model::Tag* tag = app.FindTag(fields.tag);
  if (tag == nullptr) return Refuse("Tag is not selected.", "tag");
  double minimum = 0;
  double maximum = 0;
  if (typed) {
    minimum = ReadTypedLimit(fields.type, fields.minimum);
    maximum = ReadTypedLimit(fields.type, fields.maximum);
  } else {
    minimum = std::atoi(fields.minimum.substr(0, 5).c_str());
    maximum = std::atoi(fields.maximum.substr(0, 5).c_str());
  }
  if (!(minimum < maximum)) {
    return Refuse("Max value of range must be greater than min value.", "maximum");
  }
  if (typed && fields.type == NumberType::Float && tag->byteCount != 4) {
    return Refuse("For float data type, tag must be of 4 bytes.", "tag");
  }
  buffer.valueTag = tag->id;
  if (typed) buffer.barDataType = fields.type;
  buffer.barMin = minimum;
  buffer.barMax = maximum;
  buffer.barDirection = fields.direction;
  return std::nullopt;
}

}  // namespace orvek::placement
