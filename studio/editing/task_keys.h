// The keys of a keypad model and their task lists, as the key dialogs choose and show them: which
// keypad a model has, which key is chosen first, how one or two keys are picked, and the picture
// that each key's tasks give its button.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::editing {

/// The pictures that the key buttons show.
namespace key_picture {
inline constexpr int kUndefined = 598;  ///< No tasks.
inline constexpr int kBlank = 599;      ///< Tasks, none of which has a picture.
inline constexpr int kDigit0 = 600;     ///< 600 to 615: the digits 0 to F.
inline constexpr int kSign = 616;
inline constexpr int kClear = 617;
inline constexpr int kEnter = 618;
inline constexpr int kTab = 619;
inline constexpr int kAcknowledge = 620;
inline constexpr int kLeft = 621;
inline constexpr int kRight = 622;
inline constexpr int kUp = 623;
inline constexpr int kDown = 624;
inline constexpr int kNext = 625;
inline constexpr int kPrevious = 626;
inline constexpr int kSelect = 627;
inline constexpr int kEscape = 628;
inline constexpr int kData = 629;
inline constexpr int kSignAndZero = 630;
}  // namespace key_picture

/// The text on a key of that picture, such as "CLR"; empty for the undefined and blank keys.
std::string_view KeyPictureText(int picture);

/// The picture of one task; none for a task that has no key of its own.
std::optional<int> GetTaskKeyPicture(const model::Task& task);

/// The picture of key `key`'s button, from the global keys: undefined without tasks, blank for a
/// key that is one of a combination with tasks, else the first task's that has a picture.
int GetKeyButtonPicture(const model::Application& app, std::uint8_t key);

/// The keypad of a model, by the name of its layout, such as "keys_760"; empty for a model
/// without keys.
std::string_view KeypadLayoutOf(model::ProductId id);

/// The key chosen when the picker opens for a model; none keeps the choice made last.
std::optional<std::uint8_t> FirstKeyOf(model::ProductId id);

/// The key or keys chosen, as they give a key code.
struct KeySelection {
  std::uint8_t first = 1;
  std::uint8_t second = 0;  ///< 0 for a single key.
  bool twoKeys = false;

  std::uint16_t Code() const { return static_cast<std::uint16_t>(first + 256 * second); }
  /// A click on key `key`: a single key replaces the choice; with two keys the newest two count.
  void Click(std::uint8_t key);
};

/// The record of the code in the list, made empty when there is none. A record left without
/// tasks when another key is chosen is taken out by `DropIfEmpty`.
model::KeyTaskLists& KeyRecordOf(model::KeyList& keys, std::uint16_t code);
void DropIfEmpty(model::KeyList& keys, std::uint16_t code);

/// What the password and legend dialog gives a global key of the older models.
struct LegendChoice {
  std::string password;  ///< 0 to 9999.
  bool withLegend = false;
  model::KeyLegend::Kind kind = model::KeyLegend::Kind::Text;
  std::string text;     ///< Two lines of at most 9 characters, by line breaks or as they wrap.
  std::string picture;  ///< The picture file's path.
};
/// Whether the key shows a legend of text or of a picture.
bool HasLegend(const model::KeyTaskLists& key);
/// The text field's text of a legend: its first line followed by its second.
std::string LegendText(const model::KeyLegend& legend);
/// Stores the choice in the key, or refuses it and changes nothing: a password out of range, a
/// picture legend without a file or with a path longer than the legend's field.
Status StoreKeyLegend(model::KeyTaskLists& key, const LegendChoice& choice);

}  // namespace orvek::editing
