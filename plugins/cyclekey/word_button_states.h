// The rules of the word button's states page, below its window: the limits that select each
// state, adding and deleting states, the table's pages of five states, and what leaving the page
// asks for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plugins/common/plugin_exports.h"
#include "plugins/cyclekey/word_button_settings.h"

namespace orvek::cyclekey {

inline constexpr int kRowsPerPage = 5;

/// The messages of the states page, under the caption "Word Button".
inline constexpr std::string_view kLowBelowPrevious =
    "Invalid Low Limit.\nLow limit must be greater than High limit of Previous state.";
inline constexpr std::string_view kLowAboveHigh =
    "Invalid Low Limit.\nLow limit must be smaller than or equal to High limit of the state.";
inline constexpr std::string_view kHighAboveNext =
    "Invalid High Limit.\nHigh limit must be smaller than Low limit of the next state.";
inline constexpr std::string_view kHighBelowLow =
    "Invalid High Limit.\nHigh limit must be greater than or equal to Low limit of the state.";
inline constexpr std::string_view kLimitTooLarge =
    "Invalid Limit.\nA limit must not be greater than 65535.";
inline constexpr std::string_view kCannotAdd = "Cannot add more states";
inline constexpr std::string_view kCannotAddPastLimit =
    "Cannot add more states: the last state reaches the highest limit, 65535.";
inline constexpr std::string_view kCannotDelete = "Cannot delete this state";
inline constexpr std::string_view kConfirmDelete =
    "The current state will be deleted.\nWould you like to continue ?";

/// The texts of the style list, by style.
inline constexpr std::string_view kStyleNames[] = {
    "Generic square",   "Generic circle",       "Generic rounded rectangle",
    "Invisible button", "From Picture Library", "User defined image"};

/// A low limit typed for `state`: stored, or the message that refuses it.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> AcceptLowLimit(WordButtonSettings& s, int state,
                                                                   long long value);
/// The same for a high limit.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> AcceptHighLimit(WordButtonSettings& s,
                                                                    int state, long long value);

/// A new last state, made current, whose range follows the last one's by 100 values (cut at
/// 65535), with the style and size factor given; its other fields keep what its slot holds. The
/// message that refuses it at 32 states, or when the last state ends at 65535.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> AddState(WordButtonSettings& s,
                                                             std::int32_t style,
                                                             std::int32_t sizeFactor);

/// Deletes the current state: every later state moves down whole, its captions, look, limits and
/// pictures with it; the freed last slot keeps its values. The state before becomes current when
/// the last one went. The message that refuses it for the only state.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> DeleteState(WordButtonSettings& s);

/// The last page of the state table, 0 for fewer than six states.
ORVEK_PLUGIN_EXPORT int LastPage(int stateCount);

/// The number of a picture state without a picture, from 1, which keeps the page open; none when
/// every one has its picture.
ORVEK_PLUGIN_EXPORT std::optional<int> StateWithoutPicture(const WordButtonSettings& s);
/// "Picture is not defined for state number %02d" for that state.
ORVEK_PLUGIN_EXPORT std::string PictureMissingText(int number);

/// The entry that the style list shows for a style, an older built-in picture style mapped onto
/// the list as the page shows it.
ORVEK_PLUGIN_EXPORT int StyleListEntry(const WordButtonState& state,
                                       plugins::PluginDisplay display);

/// A new style for the current state: its caption shows for the shapes alone, its picture box is
/// dropped; the picture of a picture style is asked for by the caller.
ORVEK_PLUGIN_EXPORT void ChangeStyle(WordButtonSettings& s, std::int32_t style,
                                     std::int32_t sizeFactor);

}  // namespace orvek::cyclekey
