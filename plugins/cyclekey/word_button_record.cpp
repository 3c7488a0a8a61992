/*
 * Stores and restores a word button's settings through one shared field walk. The writer and the
 * reader pass the same visitor, so the order of its io calls is the layout of the record.
 * VisitSettings walks the whole and hands each state to VisitState, and the reader also passes
 * HoldsTogether as the check on the numbers. Adding, dropping or moving an io line changes both
 * directions together, and records stored earlier no longer line up.
 */
#include "plugins/cyclekey/word_button_record.h"

#include "plugins/common/settings_bytes.h"

namespace orvek::cyclekey {
namespace {

// The state's type is a template parameter, so one body can serve a const state for writing and a
// mutable one for reading.
template <typename Io, typename State>
void VisitState(Io& io, State& s) {
  io(s.text);
  io(s.pictureBoxWidth);
  io(s.pictureBoxHeight);
  io(s.extra);
  io(s.languagePicture);
  io(s.lowLimit);
  io(s.highLimit);
  // Height goes before width here, the reverse of the picture box above; the order is part of the
  // layout.
  io(s.pictureHeight);
  io(s.pictureWidth);
  io(s.style);
  io(s.sizeFactor);
  io(s.fillColour);
  io(s.textOn);
  plugins::VisitEdges(io, s.textBox);
  io(s.fontSize);
  io(s.textColour);
  io(s.textBackColour);
  io(s.libraryPicture);
  io(s.savedPicture);
  io(s.savedLanguagePicture);
}

template <typename Io, typename Settings>
void VisitSettings(Io& io, Settings& s) {
  plugins::VisitLogicalFont(io, s.labelFont);
  plugins::VisitLogicalFont(io, s.stateFont);
  io(s.labelPointSize);
  io(s.statePointSize);
  io(s.labelText);
  io(s.languageName);
  io(s.languageLoadsLayout);
  io(s.model);
  io(s.edited);
  io(s.zoom);
  io(s.languageCount);
  io(s.labelOn);
  io(s.labelLanguage);
  io(s.labelFontSize);
  io(s.labelTextColour);
  io(s.labelBackColour);
  io(s.labelAtBottom);
  io(s.accepted);
  io(s.carried);
  io(s.buttonBorder);
  io(s.stateCount);
  io(s.currentState);
  // Visits all 32 slots whatever `stateCount` says, so slots past the count keep their values in
  // the record too.
  for (auto& state : s.states) VisitState(io, state);
  io(s.objectWidth);
  io(s.objectHeight);
  io(s.tagIndex);
  io(s.carriedWord);
  io(s.screenBackColour);
  io(s.editLanguage);
  plugins::VisitEdges(io, s.label);
  io(s.previewLanguage);
  io(s.hostDisplay);
}

// Tests against the capacity of the language arrays, not `languageCount`, so a language past the
// count in use still passes.
bool IsLanguage(int language) { return plugins::InRange(language, 0, kLanguages - 1); }

/// The size factors "1x" to "5x", and the highest of the older built-in picture styles, which
/// count five a picture with its size factor.
constexpr int kLastSizeFactor = 4;
constexpr int kLastOlderStyle = 255;

/// The numbers that drawing, the pages and the panel record index or divide by lie in their
/// ranges.
bool HoldsTogether(const WordButtonSettings& s) {
  using plugins::InRange;
  using plugins::IsPixelLength;
  // Slots past `stateCount` are checked as well, since AddState later takes such a slot over with
  // most of its old fields.
  for (const WordButtonState& state : s.states) {
    for (const std::int32_t picture : state.languagePicture) {
      if (!plugins::IsPictureIndex(picture, kNoPicture)) return false;
    }
    // An older built-in picture style is mapped onto the style list with its size factor.
    if (!InRange(state.style, 0, kLastOlderStyle) ||
        !InRange(state.sizeFactor, -1, kLastSizeFactor) || !IsPixelLength(state.pictureWidth) ||
        !IsPixelLength(state.pictureHeight) || !IsPixelLength(state.pictureBoxWidth) ||
        !IsPixelLength(state.pictureBoxHeight) || !InRange(state.lowLimit, 0, kHighestLimit) ||
        !InRange(state.highLimit, 0, kHighestLimit) ||
        !plugins::IsPictureIndex(state.libraryPicture, kNoPicture)) {
      return false;
    }
  }
  // The count is tested before the current state, so `stateCount - 1` is only formed from a count
  // of 1 to 32. With 3 states the current one may be 0 to 2.
  return InRange(s.stateCount, 1, kMaxStates) && InRange(s.currentState, 0, s.stateCount - 1) &&
         InRange(s.languageCount, 1, kLanguages) && IsLanguage(s.labelLanguage) &&
         IsLanguage(s.editLanguage) && IsLanguage(s.previewLanguage) && InRange(s.zoom, 0, 2) &&
         IsPixelLength(s.objectWidth) && IsPixelLength(s.objectHeight);
}

}  // namespace

Status WriteWordButtonSettings(ByteWriter& out, const WordButtonSettings& settings) {
  return plugins::WriteSettingsRecord(
      out, settings, [](auto& io, auto& s) { VisitSettings(io, s); }, "a word button's settings");
}

bool ReadWordButtonSettings(ByteReader& in, WordButtonSettings& settings) {
  return plugins::ReadSettingsRecord(
      in, settings, [](auto& io, auto& s) { VisitSettings(io, s); }, HoldsTogether);
}

}  // namespace orvek::cyclekey
