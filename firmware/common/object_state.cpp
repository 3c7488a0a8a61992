#include "firmware/common/object_state.h"

#include "firmware/common/ladder.h"
#include "firmware/common/tag_values.h"

namespace orvek::firmware {

namespace {

using formats::RangeMode;

/// Models of 16 greys keep a colour's index shifted right by four in its register.
bool KeepsColoursInHighNibble(std::uint16_t productId) {
  return productId == 513 || (productId >= 641 && productId <= 660);
}

constexpr unsigned kDataRegisters = sizeof(formats::LadderMemoryMap::Data_Reg_Arry) / 2;

std::uint8_t* ColourRegister(std::uint16_t number) {
  if (number >= kDataRegisters) return nullptr;
  return &LadderMemory().Data_Reg_Arry[2 * number];
}

std::uint8_t AnimatedColour(std::uint16_t number, std::uint8_t own, bool powerUp, bool nibble) {
  std::uint8_t* reg = ColourRegister(number);
  if (reg == nullptr) return own;
  if (!powerUp) reg[0] = nibble ? static_cast<std::uint8_t>(own >> 4) : own;
  return nibble ? static_cast<std::uint8_t>(reg[0] << 4) : reg[0];
}

}  // namespace

const bool* BlinkPhases::Of(formats::BlinkRate rate) const {
  switch (rate) {
    case formats::BlinkRate::Slow:
      return &slow;
    case formats::BlinkRate::Medium:
      return &medium;
    case formats::BlinkRate::Fast:
      return &fast;
  }
  return nullptr;
}

bool ConditionHolds(const formats::ShowHideBlock& condition) {
  const TagValue read = ReadDataFromTagTable(condition.tag);
  const std::uint32_t value = read.present ? read.value : 0;  // An unread tag counts as 0.
  const bool bit = formats::IsBitOperand(condition.tag.letter);
  switch (condition.mode.Get()) {
    case RangeMode::Within:
      return bit ? value != 0 : value >= condition.low && value <= condition.high;
    case RangeMode::Outside:
      return bit ? value == 0 : value <= condition.low || value >= condition.high;
    default:
      return true;
  }
}

ObjectState EvaluateObject(const formats::ObjectRecord& record, const BlinkPhases& phases,
                           bool flash, bool powerUp, std::uint16_t productId) {
  ObjectState state{.record = &record,
                    .background = record.background,
                    .foreground = record.foreground,
                    .flash = flash};
  if (const bool* phase = phases.Of(record.OwnRate())) state.flash = *phase;

  if (const formats::ShowHideBlock* showHide = record.ShowHide()) {
    state.show = ConditionHolds(*showHide);
  }
  if (const formats::FlashBlock* blink = record.Flash()) {
    const RangeMode mode = blink->condition.mode.Get();
    if ((mode == RangeMode::Within || mode == RangeMode::Outside) &&
        ConditionHolds(blink->condition)) {
      state.blinks = true;
      if (const bool* phase = phases.Of(blink->rate.Get())) {
        state.flash = *phase;
      }
    }
  }
  if (const formats::ColourBlock* colours = record.Colours()) {
    const bool nibble = KeepsColoursInHighNibble(productId);
    state.background =
        AnimatedColour(colours->backgroundRegister, record.background, powerUp, nibble);
    state.foreground =
        AnimatedColour(colours->foregroundRegister, record.foreground, powerUp, nibble);
  }
  if (record.OwnEffect() == formats::Effect::Flash) state.blinks = true;
  return state;
}

}  // namespace orvek::firmware
