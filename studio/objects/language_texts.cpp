/*
 * Exports the texts that screen objects hold in several languages to a binary file, and imports
 * them again. `TextsOf` describes an object as an ordered list of pointers into its settings, and
 * `ForEachObject` hands that list to both directions, so the order there is also the order of
 * items in the file. Export copies the sets into items. Import parses the whole file first, pairs
 * languages by name, then seeks for each object a run of unused items with its screen, kind and
 * first-language texts, and writes through the pointers. A change to the order or number of sets
 * breaks the match with files already written.
 */
#include "studio/objects/language_texts.h"

#include <algorithm>

#include "studio/objects/button_object.h"
#include "studio/objects/gauge_objects.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/trend_objects.h"
#include "studio/objects/word_button_objects.h"

namespace orvek::objects {
namespace {

using Texts = std::array<std::u16string, kLanguageSlots>;

/// How an object's text is compared with an item's first-language text to match the item.
enum class Match : std::uint8_t {
  Required,     ///< Present, and equal.
  AbsentEmpty,  ///< Equal, where an absent text is an empty one.
  NotCompared,
};

// The pointers lead into the object's own settings: writing through `texts` changes the object,
// and they hold only while the object lives and its states, bars or keys stay in place.
struct TextSet {
  Texts* texts;
  std::uint32_t textColour;
  std::uint32_t backColour;
  const plugins::LogicalFont* font;
  Match match = Match::Required;
};

/// An object's text sets in the file's order, with its kind's text limit; none for a kind that
/// takes no part.
struct ObjectTexts {
  std::uint8_t kind = 0;
  std::size_t limit = 20;
  std::vector<TextSet> sets;
};

constexpr std::size_t kTextWizardLimit = 150;
constexpr std::size_t kTextLimit = 20;

// Gives each kind it knows at least one set, which the import relies on when it looks at the first
// item of a run. The limits must agree with those in `ReadLanguageTextFile`, or an exported text
// could be refused when it is read back.
std::optional<ObjectTexts> TextsOf(model::ScreenObject& object) {
  ObjectTexts found{.kind = static_cast<std::uint8_t>(object.Kind())};
  if (auto* text = dynamic_cast<TextWizardObject*>(&object)) {
    captioner::UnicodeTextAttributes& s = text->settings;
    found.limit = kTextWizardLimit;
    found.sets.push_back({&s.objectText, s.textColour, s.backColour, &s.textFont});
  } else if (auto* button = dynamic_cast<ButtonObject*>(&object)) {
    for (CaptionSet* set : {&button->on, &button->off, &button->label}) {
      found.sets.push_back({&set->text, set->textColour, set->background, &set->font});
    }
  } else if (auto* word = dynamic_cast<WordButtonObject*>(&object)) {
    cyclekey::WordButtonSettings& s = word->settings;
    for (cyclekey::WordButtonState& state : s.states) {
      found.sets.push_back({&state.text, state.textColour, state.textBackColour, &s.stateFont});
    }
    found.sets.push_back({&s.labelText, s.labelTextColour, s.labelBackColour, &s.labelFont});
  } else if (auto* meter = dynamic_cast<MeterObject*>(&object)) {
    dialgauge::MeterAttributeRecord& s = meter->settings;
    found.sets.push_back({&s.labelText, s.labelTextColour, s.labelBackColour, &s.labelFont});
  } else if (auto* bars = dynamic_cast<MultibarObject*>(&object)) {
    fillgauge::MultibarSettings& s = bars->settings;
    for (fillgauge::Bar& bar : s.bars) {
      found.sets.push_back({&bar.label, bar.labelColour, bar.labelBackColour, &s.labelFont});
    }
    found.sets.push_back({&s.axisLabel, s.axisLabelColour, s.axisLabelBackColour, &s.secondFont});
    found.sets.push_back({&s.objectLabel, s.labelTextColour, s.labelBackColour, &s.labelFont});
  } else if (auto* keypad = dynamic_cast<KeypadObject*>(&object)) {
    numentry::KeypadSettings& s = keypad->settings;
    for (numentry::KeypadKey& key : s.keys) {
      // Every key gives a set, whether or not it has a text, so the run has the same length on
      // export and import. A blank key is read back as an absent text, hence the looser
      // comparison.
      found.sets.push_back(
          {&key.text, key.textColour, key.colour, &s.labelFont, Match::AbsentEmpty});
    }
    found.sets.push_back(
        {&s.labelText, s.labelTextColour, s.labelBackColour, &s.labelFont, Match::NotCompared});
  } else if (auto* trend = dynamic_cast<TrendObject*>(&object)) {
    TrendSettings& s = trend->settings;
    found.sets.push_back({&s.caption, s.captionColour, s.windowColour, &s.captionFont});
  } else if (auto* history = dynamic_cast<HistoryTrendObject*>(&object)) {
    HistoryTrendSettings& s = history->settings;
    found.sets.push_back({&s.caption, s.captionColour, s.windowColour, &s.captionFont});
  } else {
    return std::nullopt;
  }
  return found;
}

/// The 92 bytes of a Windows logical font of `font`.
std::array<std::uint8_t, 92> LogFontBytes(const plugins::LogicalFont& font) {
  // The fields before the face name take 4 + 12 + 4 + 3 + 1 + 4 = 28 bytes, and the 32 units of
  // the name another 64, which makes 92.
  ByteWriter out;
  out.U32(static_cast<std::uint32_t>(font.height));
  out.Fill(12);  // width, escapement, orientation
  out.U32(static_cast<std::uint32_t>(font.weight));
  out.Fill(3);  // italic, underline, strike-out
  out.U8(font.charSet);
  out.Fill(4);  // precisions, quality, pitch and family
  // At most 31 units of the name are written, so the last of the 32 is zero and ends it.
  for (std::size_t i = 0; i < 32; ++i) out.U16(i < 31 && i < font.face.size() ? font.face[i] : 0);
  std::array<std::uint8_t, 92> bytes = {};
  std::copy_n(out.Data().begin(), bytes.size(), bytes.begin());
  return bytes;
}

// Visits only objects that have text sets. Export and import share this walk, so objects with
// equal texts come in the same order as their items.
template <typename Visit>
void ForEachObject(model::Application& app, Visit visit) {
  for (auto it = model::GetScreenList(app, false); it != app.screens.end(); ++it) {
    for (const auto& object : it->objects) {
      if (std::optional<ObjectTexts> texts = TextsOf(*object)) visit(*it, *texts);
    }
  }
}

/// Whether the items from `first` on are the object's: their texts in the project's first
/// language, at `slot` in the file, against the object's.
bool Matches(const ObjectTexts& object, const std::vector<LanguageTextItem>& items,
             std::size_t first, std::size_t slot) {
  // The caller makes sure that `first` plus the number of sets does not pass the end of `items`.
  for (std::size_t i = 0; i < object.sets.size(); ++i) {
    const TextSet& set = object.sets[i];
    const std::optional<std::u16string>& text = items[first + i].texts[slot];
    const std::u16string& own = (*set.texts)[0];
    switch (set.match) {
      case Match::Required:
        if (!text || *text != own) return false;
        break;
      case Match::AbsentEmpty:
        // An absent text equals only an empty own text: absent against "" passes, absent against
        // "7" fails.
        if (text ? *text != own : !own.empty()) return false;
        break;
      case Match::NotCompared:
        break;
    }
  }
  return true;
}

constexpr std::size_t kSignatureBytes = 50;
constexpr std::size_t kNameBytes = 50;

}  // namespace

// Leaves the paths of the request for the caller to fill in.
TextExchangeRequest ProjectLanguages(const model::Application& app) {
  TextExchangeRequest request;
  request.languageCount = std::clamp(app.unit.languageCount, 0, kFileLanguages);
  for (int i = 0; i < request.languageCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    request.languageNames[at] = app.unit.languageNames[at];
    // The first language counts as editable whatever its flag says; for the others any flag but
    // zero becomes 1, so that the import can compare flags by value.
    request.allowEdit[at] = i == 0 || app.languageFlags[at] != 0 ? 1 : 0;
  }
  return request;
}

Bytes WriteLanguageTextFile(const TextExchangeRequest& request,
                            const std::vector<LanguageTextItem>& items) {
  // The layout is the signature, the language count, 54 bytes for each language, the item count
  // and the items. With three languages the items start at byte 50 + 4 + 3 * 54 + 4 = 220.
  // `ReadLanguageTextFile` must read the same fields in the same order.
  ByteWriter out;
  out.PaddedText(kLanguageTextSignature, kSignatureBytes);
  const int count = std::clamp(request.languageCount, 0, kFileLanguages);
  out.U32(static_cast<std::uint32_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Cutting the name to 49 bytes leaves at least one byte of padding in its field.
    out.PaddedText(request.languageNames[at].substr(0, kNameBytes - 1), kNameBytes);
    out.U32(static_cast<std::uint32_t>(request.allowEdit[at]));
  }
  out.U32(static_cast<std::uint32_t>(items.size()));
  for (const LanguageTextItem& item : items) {
    out.U32(static_cast<std::uint32_t>(item.number));
    out.U8(item.kind);
    // All nine slots are written, however many languages the request has. Each is a length in
    // UTF-16 units and then the units, with no terminator; an absent text is just a length of
    // zero.
    for (const std::optional<std::u16string>& text : item.texts) {
      const std::u16string shown = text.value_or(u"");
      out.U16(static_cast<std::uint16_t>(shown.size()));
      for (const char16_t unit : shown) out.U16(unit);
    }
    out.U32(item.textColour);
    out.U32(item.backColour);
    out.Put(item.font);
    out.U32(static_cast<std::uint32_t>(item.screen));
    out.U8(item.used);
  }
  return out.Finish();
}

std::optional<LanguageTextFile> ReadLanguageTextFile(ByteView bytes) {
  ByteReader in(bytes);
  if (in.PaddedText(kSignatureBytes) != kLanguageTextSignature) return std::nullopt;
  LanguageTextFile file;
  const std::uint32_t languages = in.U32();
  if (!in.Ok() || languages > kFileLanguages) return std::nullopt;
  // At most nine rounds, so a file that ends here costs little; the check after the item count
  // deals with it.
  for (std::uint32_t i = 0; i < languages; ++i) {
    file.languageNames.push_back(in.PaddedText(kNameBytes));
    file.allowEdit.push_back(in.I32());
  }
  const std::uint32_t count = in.U32();
  // Each item takes at least its fixed fields and nine lengths: a count beyond what the rest of
  // the file can hold is a damaged file, whatever it would allocate.
  constexpr std::size_t kLeastItem = 4 + 1 + 9 * 2 + 4 + 4 + 92 + 4 + 1;
  // The least item is 128 bytes, so 1280 remaining bytes allow a count of up to 10. Dividing,
  // rather than multiplying the count, cannot overflow.
  if (!in.Ok() || count > in.Remaining() / kLeastItem) return std::nullopt;
  file.items.resize(count);
  for (LanguageTextItem& item : file.items) {
    item.number = in.I32();
    item.kind = in.U8();
    const std::size_t limit = item.kind == static_cast<std::uint8_t>(ObjectTypeCode::UnicodeText)
                                  ? kTextWizardLimit
                                  : kTextLimit;
    for (std::optional<std::u16string>& text : item.texts) {
      const std::uint16_t length = in.U16();
      // Checked before any unit is read, so a damaged length is refused at once.
      if (length > limit) return std::nullopt;
      // The slot stays absent, just as `CollectObjectTexts` leaves it for an empty text.
      if (length == 0) continue;
      std::u16string read;
      for (std::uint16_t unit = 0; unit < length; ++unit) read.push_back(in.U16());
      text = std::move(read);
    }
    item.textColour = in.U32();
    item.backColour = in.U32();
    const ByteView font = in.Take(item.font.size());
    if (font.size() == item.font.size()) std::copy(font.begin(), font.end(), item.font.begin());
    item.screen = in.I32();
    item.used = in.U8();
    if (!in.Ok()) return std::nullopt;
  }
  return file;
}

LanguageConversion::LanguageConversion(model::Application& app) : app_(app) {}

// Gives one item for each text set, so an object's items stand next to each other; the import
// depends on that.
std::vector<LanguageTextItem> LanguageConversion::CollectObjectTexts() const {
  std::vector<LanguageTextItem> items;
  ForEachObject(app_, [&items](const model::Screen& screen, const ObjectTexts& object) {
    for (const TextSet& set : object.sets) {
      LanguageTextItem item;
      // Numbers run from 0 over the whole project, not per screen. The import does not use them;
      // it goes by position and content.
      item.number = static_cast<std::int32_t>(items.size());
      item.kind = object.kind;
      for (std::size_t slot = 0; slot < kFileLanguages; ++slot) {
        const std::u16string& text = (*set.texts)[slot];
        if (!text.empty()) item.texts[slot] = text.substr(0, object.limit);
      }
      item.textColour = set.textColour;
      item.backColour = set.backColour;
      item.font = LogFontBytes(*set.font);
      item.screen = screen.number;
      items.push_back(std::move(item));
    }
  });
  return items;
}

int LanguageConversion::ExportTexts(const TextExchangeRequest& request) {
  const Bytes file = WriteLanguageTextFile(request, CollectObjectTexts());
  return os::ReplaceFile(request.outputPath, file) ? kTextsExchanged : kTextFileFailed;
}

int LanguageConversion::ImportTexts(const TextExchangeRequest& request) {
  // Cleared first, so that an import that fails early does not report the changes of an earlier
  // one.
  changed_ = false;
  // `outputPath` names the text file in both directions; here it is the one to read.
  const Result<Bytes> bytes = os::ReadFile(request.outputPath);
  if (!bytes) return kTextFileFailed;
  std::optional<LanguageTextFile> file = ReadLanguageTextFile(*bytes);
  if (!file) return kNotALanguageTextFile;

  // Each language of the request whose flag the file keeps: where its texts stand in the file,
  // and where in the project they go.
  int result = kTextsExchanged;
  struct Imported {
    std::size_t project;
    std::size_t file;
  };
  std::vector<Imported> languages;
  const int count = std::clamp(request.languageCount, 0, kFileLanguages);
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // The language as the file names it, with the flag that it had when the file was written.
    const auto named = std::find(file->languageNames.begin(), file->languageNames.end(),
                                 request.languageNames[at]);
    // A language that the file does not name is passed over and does not alter the result.
    if (named == file->languageNames.end()) continue;
    const auto position = static_cast<std::size_t>(named - file->languageNames.begin());
    // A differing flag leaves out this language only; the others are still imported.
    if (file->allowEdit[position] != request.allowEdit[at]) {
      result = kLanguagesDiffer;
      continue;
    }
    // With a project of A, B and a file of B, A, the pairs are {0, 1} and {1, 0}.
    languages.push_back({at, position});
  }

  // The objects are matched by their texts in the project's first language, where the file has
  // it; in its first language otherwise.
  const auto firstLanguage =
      std::find(file->languageNames.begin(), file->languageNames.end(), request.languageNames[0]);
  // The text at this slot is the key for finding an object, so it has to stay as exported; only a
  // keypad's own label may differ.
  const std::size_t matchSlot =
      firstLanguage == file->languageNames.end()
          ? 0
          : static_cast<std::size_t>(firstLanguage - file->languageNames.begin());

  std::vector<LanguageTextItem>& items = file->items;
  ForEachObject(app_, [&](const model::Screen& screen, const ObjectTexts& object) {
    const std::size_t size = object.sets.size();
    // Adding to `first`, rather than subtracting from the item count, keeps the unsigned bound
    // right when the file has fewer items than the object has sets. The search moves one item at a
    // time, because runs differ in length.
    for (std::size_t first = 0; first + size <= items.size(); ++first) {
      const LanguageTextItem& head = items[first];
      if (head.used != 0 || head.screen != screen.number || head.kind != object.kind ||
          !Matches(object, items, first, matchSlot)) {
        continue;
      }
      for (std::size_t i = 0; i < size; ++i) {
        LanguageTextItem& item = items[first + i];
        if (item.used != 0) continue;
        for (const Imported& language : languages) {
          const std::optional<std::u16string>& text = item.texts[language.file];
          // An absent text leaves the project's text alone, so emptying a text in the file does
          // not erase it.
          if (!text) continue;
          std::u16string& own = (*object.sets[i].texts)[language.project];
          const std::u16string taken = text->substr(0, object.limit);
          // Only a real difference counts as a change: importing an unedited export leaves
          // `changed_` false.
          if (own != taken) {
            own = taken;
            changed_ = true;
          }
        }
        item.used = 1;
      }
      // One object takes one run. If two objects on a screen both read "Pump", the first marks its
      // item used and the second goes on to the next.
      return;
    }
  });
  // Outranks `kLanguagesDiffer`, and the texts of matched objects stay written. An item that the
  // file already marks as used is neither imported nor counted here.
  if (std::any_of(items.begin(), items.end(),
                  [](const LanguageTextItem& item) { return item.used == 0; })) {
    return kTextsUnmatched;
  }
  return result;
}

}  // namespace orvek::objects
