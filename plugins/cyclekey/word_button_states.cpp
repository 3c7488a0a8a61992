/*
 * Keeps a button's states as a run of value ranges in rising order, and edits them. The limit
 * functions compare a typed value with the neighbouring state and with the state's other limit,
 * and AddState continues from the last range. A refused edit returns its message before anything
 * is changed; an empty result means that the edit was stored.
 */
#include "plugins/cyclekey/word_button_states.h"

#include <algorithm>

#include "platform/os/text.h"

namespace orvek::cyclekey {

std::optional<std::string_view> AcceptLowLimit(WordButtonSettings& s, int state, long long value) {
  // The panel compares the states' limits in 16 bits.
  if (value > kHighestLimit) return kLimitTooLarge;
  // With a previous high limit of 100 and an own one of 200, 101 to 200 are accepted. Typing 150
  // leaves 101 to 149 to no state.
  if (state > 0 && value <= s.State(state - 1).highLimit) return kLowBelowPrevious;
  if (value > s.State(state).highLimit) return kLowAboveHigh;
  s.State(state).lowLimit = static_cast<std::int32_t>(value);
  return std::nullopt;
}

std::optional<std::string_view> AcceptHighLimit(WordButtonSettings& s, int state, long long value) {
  if (value > kHighestLimit) return kLimitTooLarge;
  // The last state skips this test, since the slot after it may still hold the limits of a deleted
  // state.
  if (state < s.stateCount - 1 && value >= s.State(state + 1).lowLimit) return kHighAboveNext;
  if (value < s.State(state).lowLimit) return kHighBelowLow;
  s.State(state).highLimit = static_cast<std::int32_t>(value);
  return std::nullopt;
}

std::optional<std::string_view> AddState(WordButtonSettings& s, std::int32_t style,
                                         std::int32_t sizeFactor) {
  if (s.stateCount >= kMaxStates) return kCannotAdd;
  const std::int32_t low = s.State(s.stateCount - 1).highLimit + 1;
  if (low > kHighestLimit) return kCannotAddPastLimit;
  const int n = s.stateCount++;
  WordButtonState& added = s.State(n);
  added.lowLimit = low;
  // After a last high limit of 65500 the new state runs from 65501 to 65535 rather than to 65600.
  added.highLimit = std::min(low + 99, kHighestLimit);
  // A zero size marks the picture as not yet given, so StateWithoutPicture reports a new picture
  // state until it has one.
  added.pictureWidth = added.pictureHeight = 0;
  added.style = style;
  added.sizeFactor = sizeFactor;
  s.currentState = n;
  return std::nullopt;
}

std::optional<std::string_view> DeleteState(WordButtonSettings& s) {
  if (s.stateCount <= 1) return kCannotDelete;
  const int deleted = std::clamp(s.currentState, 0, s.stateCount - 1);
  const int oldCount = s.stateCount;
  // Copies upwards, so each slot is read before it is overwritten. Deleting state 1 of 4 moves 2
  // to 1 and 3 to 2, and `currentState` stays 1, now the former state 2.
  for (int state = deleted; state + 1 < oldCount; ++state) s.State(state) = s.State(state + 1);
  --s.stateCount;
  if (deleted >= s.stateCount) s.currentState = s.stateCount - 1;
  return std::nullopt;
}

int LastPage(int stateCount) {
  if (stateCount < kRowsPerPage + 1) return 0;
  // Rounds up to whole pages and counts from 0: 10 states give 1, 11 give 2.
  return stateCount / kRowsPerPage + (stateCount % kRowsPerPage != 0 ? 1 : 0) - 1;
}

std::optional<int> StateWithoutPicture(const WordButtonSettings& s) {
  for (int state = 0; state < std::clamp(s.stateCount, 0, kMaxStates); ++state) {
    const WordButtonState& st = s.State(state);
    if (IsPictureStyle(st.style) && (st.pictureWidth == 0 || st.pictureHeight == 0)) {
      return state + 1;
    }
  }
  return std::nullopt;
}

std::string PictureMissingText(int number) {
  return os::Format("Picture is not defined for state number %02d", number);
}

int StyleListEntry(const WordButtonState& state, plugins::PluginDisplay display) {
  if (state.style <= kLastStyle) return std::max(0, state.style);
  // Style 72 with size factor 2 gives entry 14, which stays 14 on a large display and becomes 6 on
  // the others.
  int entry = (state.style - state.sizeFactor) / 5;
  const int first = display == plugins::PluginDisplay::Large ? 16 : 13;
  if (entry >= first) entry -= 8;
  return entry;
}

void ChangeStyle(WordButtonSettings& s, std::int32_t style, std::int32_t sizeFactor) {
  WordButtonState& st = s.Current();
  st.textOn = style <= 3;
  st.sizeFactor = sizeFactor;
  st.style = style;
  // A box left from the former picture would otherwise still set where the preview places the new
  // one.
  st.pictureBoxWidth = st.pictureBoxHeight = 0;
}

}  // namespace orvek::cyclekey
