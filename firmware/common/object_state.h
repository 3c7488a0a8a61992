// What the screen engine decides for an object before its renderer draws it: its rectangle and
// colours, whether it is shown, and whether it blinks, from its head and its animation blocks.
#pragma once

#include <cstdint>

#include "formats/object_record.h"

namespace orvek::firmware {

/// The phases of the three blinkers, which the tick toggles.
struct BlinkPhases {
  bool slow = false;
  bool medium = false;
  bool fast = false;

  /// The phase of a rate; empty for a value that names none.
  const bool* Of(formats::BlinkRate rate) const;
};

struct ObjectState {
  const formats::ObjectRecord* record = nullptr;
  std::uint8_t background = 0;
  std::uint8_t foreground = 0;
  bool show = true;
  bool blinks = false;  ///< The object blinks: it is blank while `flash` is set.
  bool flash = false;   ///< The phase of the object's blinker.

  bool Blank() const { return !show || (blinks && flash); }
};

/// Evaluates an object's head. `flash` carries the phase from the object before, which an object
/// whose own rate names no blinker keeps. Until the first screen has been drawn (`powerUp` false)
/// a colour-animated object puts its own colours into its registers; afterwards the registers
/// rule. Models whose registers hold colours in the high nibble are told by `productId`.
ObjectState EvaluateObject(const formats::ObjectRecord& record, const BlinkPhases& phases,
                           bool flash, bool powerUp, std::uint16_t productId);

/// Whether a range condition holds for a tag's present value (0 when it has not been read).
bool ConditionHolds(const formats::ShowHideBlock& condition);

}  // namespace orvek::firmware
