/*
 * Serves the key dialogs: it finds a model's keypad and first key, tracks the clicked keys, and
 * keeps the key records and their legends. The key code ties these together: `KeySelection` forms
 * it, and `KeyRecordOf` and `DropIfEmpty` use it to find a record in the key list. A button's
 * picture is worked out from the stored record each time it is asked for, with a legend taking
 * precedence over the pictures of the tasks.
 */
#include "studio/editing/task_keys.h"

#include <algorithm>

#include "platform/os/text.h"

namespace orvek::editing {
namespace {

using model::TaskCode;
namespace pic = key_picture;

struct PictureText {
  int picture;
  std::string_view text;
};

// The digits are missing because `KeyPictureText` computes them. The undefined and blank pictures
// are missing so that they give empty text. The order of the entries does not matter.
constexpr PictureText kPictureTexts[] = {
    {pic::kSign, "+/-"},     {pic::kClear, "CLR"},       {pic::kEnter, "ENT"},
    {pic::kTab, "TAB"},      {pic::kAcknowledge, "ACK"}, {pic::kLeft, "\u2190"},
    {pic::kRight, "\u2192"}, {pic::kUp, "\u2191"},       {pic::kDown, "\u2193"},
    {pic::kNext, "NEXT"},    {pic::kPrevious, "PREV"},   {pic::kSelect, "SEL"},
    {pic::kEscape, "ESC"},   {pic::kData, "DATA"},       {pic::kSignAndZero, "0\u00b1"},
};

/// The picture of each key function, by its number.
constexpr int KeyFunctionPicture(int function) {
  switch (function) {
    case 0:
      return pic::kClear;
    case 1:
      return pic::kEscape;
    case 2:
      return pic::kEnter;
    case 3:
      return pic::kTab;
    case 4:
    case 6:
      return pic::kUp;
    case 5:
    case 7:
      return pic::kDown;
    case 8:
    case 9:
      return pic::kLeft;
    case 10:
      return pic::kRight;
    case 11:
      return pic::kSign;
    case 12:
      return pic::kSignAndZero;
    case 31:
      return pic::kSelect;
    case 32:
      return pic::kAcknowledge;
    default:
      // Functions 13 to 28 are the sixteen digits in order: 13 gives 600, the digit 0, and 28
      // gives 615, the digit F. The 0 for an unknown function cannot be mistaken for a picture, as
      // their numbers start at 598.
      return function >= 13 && function <= 28 ? pic::kDigit0 + function - 13 : 0;
  }
}

struct Layout {
  std::string_view name;
  std::initializer_list<model::ProductId> ids;
};

// The keypads by the model that leads each family; the family members share it.
constexpr Layout kLayouts[] = {
    {"keys_162", {10, 501}},
    {"keys_162_15", {15, 530}},
    {"keys_164", {20, 531}},
    {"keys_202", {30, 532}},
    {"keys_220", {40, 505}},
    {"keys_204", {41, 506}},
    {"keys_128x64_90", {480, 507}},
    {"keys_128x64", {500, 509}},
    {"keys_12", {502}},
    {"keys_18", {503}},
    {"keys_22", {504}},
    {"keys_Tuk_05", {508}},
    {"keys_320x240", {510, 520}},
    {"keys_760", {524}},
    {"keys_720", {688, 721}},
    {"keys_720S", {722}},
    {"KEYS_KP5", {826}},
    {"keys_18_2", {845}},
};

}  // namespace

std::string_view KeyPictureText(int picture) {
  if (picture >= pic::kDigit0 && picture < pic::kDigit0 + 16) {
    static constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                                   "8", "9", "A", "B", "C", "D", "E", "F"};
    // Picture 610 gives index 10, the text "A". The view points to a literal, so it stays valid
    // after the return.
    return kDigits[picture - pic::kDigit0];
  }
  for (const PictureText& entry : kPictureTexts) {
    if (entry.picture == picture) return entry.text;
  }
  return {};
}

std::optional<int> GetTaskKeyPicture(const model::Task& task) {
  switch (task.code) {
    case TaskCode::GoToScreen:
      if (task.subCode == 1) return pic::kNext;
      if (task.subCode == 2) return pic::kPrevious;
      return std::nullopt;
    case TaskCode::KeyFunction:
      if (const int picture = KeyFunctionPicture(task.subCode); picture != 0) return picture;
      return std::nullopt;
    case TaskCode::RunLadderBlock:
      return pic::kData;
    default:
      return std::nullopt;
  }
}

int GetKeyButtonPicture(const model::Application& app, std::uint8_t key) {
  const model::KeyTaskLists* record = model::FindKeyTaskListsByKey(app.globalKeys, key);
  if (record == nullptr) {
    // Combinations are looked at only when the key has no record of its own. An empty record would
    // end the search as undefined, so it has to be dropped before a combination can show.
    const model::KeyTaskLists* combination = model::FindKeyComboWithKey(app.globalKeys, key);
    return combination != nullptr && !combination->IsEmpty() ? pic::kBlank : pic::kUndefined;
  }
  if (record->IsEmpty()) return pic::kUndefined;
  // Tested before the tasks, so a key with a legend shows blank even if one of its tasks has a
  // picture.
  if (HasLegend(*record)) return pic::kBlank;
  for (const model::TaskList& list : record->lists) {
    for (const model::Task& task : list) {
      if (const auto picture = GetTaskKeyPicture(task)) return *picture;
    }
  }
  return pic::kBlank;
}

std::string_view KeypadLayoutOf(model::ProductId id) {
  // The members of an I/O family share the keypad of the family's first model.
  const model::ProductId base = model::GetIOFamilyBaseProductId(id);
  // 722, 826 and 845 have rows of their own in the table, so they skip the family step, which
  // could lead them to another keypad. A base of 0 stands for a model without a family.
  const model::ProductId own = id == 722 || id == 826 || id == 845 || base == 0 ? id : base;
  for (const Layout& layout : kLayouts) {
    if (std::find(layout.ids.begin(), layout.ids.end(), own) != layout.ids.end()) {
      return layout.name;
    }
  }
  return {};
}

// Matches the exact model with no family step, unlike `KeypadLayoutOf`. A model can therefore have
// a keypad and still get none here, as 826 and 845 do.
std::optional<std::uint8_t> FirstKeyOf(model::ProductId id) {
  switch (id) {
    case 10:
    case 501:
      return 4;
    case 480:
    case 500:
    case 507:
    case 509:
      return 9;
    case 15:
    case 20:
    case 30:
    case 40:
    case 41:
    case 502:
    case 503:
    case 504:
    case 505:
    case 506:
    case 508:
    case 510:
    case 520:
    case 524:
    case 530:
    case 531:
    case 532:
    case 688:
    case 721:
    case 722:
      return 1;
    default:
      return std::nullopt;
  }
}

// With two keys chosen as 1 and 5, a click on 7 leaves 5 and 7: the older key drops out. In
// single-key mode `second` is cleared, so that `Code` gives the plain key number; keys 1 and 2
// together give 1 + 256 * 2 = 513.
void KeySelection::Click(std::uint8_t key) {
  if (!twoKeys) {
    first = key;
    second = 0;
  } else if (second != 0) {
    first = second;
    second = key;
  } else {
    second = key;
  }
}

// The reference points into the list, so it must not be kept across a later call that adds or
// drops a record.
model::KeyTaskLists& KeyRecordOf(model::KeyList& keys, std::uint16_t code) {
  if (model::KeyTaskLists* found = model::FindKeyTaskListsByKey(keys, code)) return *found;
  keys.push_back({.keyCode = code});
  return keys.back();
}

void DropIfEmpty(model::KeyList& keys, std::uint16_t code) {
  const model::KeyTaskLists* found = model::FindKeyTaskListsByKey(keys, code);
  // The pointer difference is the record's index, which holds because the lookup returns a pointer
  // into this same list.
  if (found != nullptr && found->IsEmpty()) keys.erase(keys.begin() + (found - keys.data()));
}

bool HasLegend(const model::KeyTaskLists& key) {
  return key.legend.kind == model::KeyLegend::Kind::Text ||
         key.legend.kind == model::KeyLegend::Kind::Picture;
}

// No separator goes between the lines. A full first line of nine characters is split at the same
// place when `StoreKeyLegend` wraps the text again.
std::string LegendText(const model::KeyLegend& legend) {
  return legend.firstLine + legend.secondLine;
}

Status StoreKeyLegend(model::KeyTaskLists& key, const LegendChoice& choice) {
  using model::KeyLegend;
  const auto password = os::ParseInteger(os::Trim(choice.password));
  if (!password || *password < 0 || *password > 9999) {
    return Refusal{"The password must lie from 0 to 9999.", "Error"};
  }
  // Built apart from the key, which is written only after the last check, so a refusal leaves it
  // as it was. Without `withLegend` this default legend replaces the one the key had.
  KeyLegend legend;
  if (choice.withLegend) {
    legend.kind = choice.kind;
    if (choice.kind == KeyLegend::Kind::Text) {
      // Lines are as the user broke them, or as they wrap in the field of nine characters.
      std::string text = choice.text;
      // Leaves "\n" as the only line break, so that a carriage return does not take up one of the
      // nine places.
      std::erase(text, '\r');
      const std::size_t line = text.find('\n');
      std::string first = line == std::string::npos ? text : text.substr(0, line);
      std::string second = line == std::string::npos ? "" : text.substr(line + 1);
      // Wraps only text without a break: "ABCDEFGHIJK" becomes "ABCDEFGHI" and "JK". The rest must
      // be taken before `first` is shortened. With a break, an overlong first line is cut instead
      // of running into the second.
      if (line == std::string::npos && first.size() > KeyLegend::kMaxLineLength) {
        second = first.substr(KeyLegend::kMaxLineLength);
        first.resize(KeyLegend::kMaxLineLength);
      }
      // Drops a third and later lines: "A\nB\nC" keeps "A" and "B". Without another break `find`
      // gives npos and the whole text stays.
      second = second.substr(0, second.find('\n'));
      legend.firstLine = first.substr(0, KeyLegend::kMaxLineLength);
      legend.secondLine = second.substr(0, KeyLegend::kMaxLineLength);
    } else {
      if (choice.picture.empty()) return Refusal{"No picture file is chosen.", "Error"};
      // The panel's field holds 80 bytes with the end mark: a longer path would be cut to
      // another file.
      if (choice.picture.size() >= KeyLegend::kMaxPictureFileLength) {
        return Refusal{"The path of the picture file is longer than 79 characters.", "Error"};
      }
      legend.pictureFile = choice.picture;
    }
  }
  // The range check above has already limited the value to 0 to 9999, so the cast loses nothing.
  key.option = static_cast<std::int32_t>(*password);
  key.legend = std::move(legend);
  return {};
}

}  // namespace orvek::editing
