/*
 * Lists the fields of the settings once and hands that list to both the writer and the reader, so
 * that the two cannot differ in order. Reading also passes `HoldsTogether`, which checks lengths
 * and ranges.
 */
#include "plugins/captioner/text_record.h"

#include "plugins/common/settings_bytes.h"

namespace orvek::captioner {
namespace {

// The order of these calls is the order of the record, so moving, adding or dropping one changes
// how records already written are read. `Settings` is a parameter so that the list can take a
// const object as well as a mutable one.
template <typename Io, typename Settings>
void VisitSettings(Io& io, Settings& s) {
  plugins::VisitLogicalFont(io, s.textFont);
  io(s.objectText);
  io(s.languageName);
  io(s.switchLayout);
  io(s.languageCount);
  io(s.editLanguage);
  io(s.previewLanguage);
  io(s.carriedBefore);
  io(s.fontKind);
  io(s.carriedAfter);
  io(s.borderOn);
  io(s.carried);
  io(s.screenColour);
  io(s.textColour);
  io(s.backColour);
  io(s.borderColour);
  io(s.objectWidth);
  io(s.objectHeight);
  io(s.modelId);
  io(s.displayClass);
  io(s.fontPointSize);
  io(s.accepted);
}

bool IsLanguage(int language) { return plugins::InRange(language, 0, kLanguages - 1); }

bool HoldsTogether(const UnicodeTextAttributes& s) {
  using plugins::InRange;
  // Counts UTF-16 units in every language's slot, even those past `languageCount`: 150 pass, 151
  // fail.
  for (const std::u16string& text : s.objectText) {
    if (text.size() > static_cast<std::size_t>(kMaxTextLength)) return false;
  }
  // The drawing scales the font's height by the zoom.
  return InRange(s.textFont.height, -plugins::kMaxSettingsPixels, plugins::kMaxSettingsPixels) &&
         InRange(static_cast<int>(s.fontKind), 0, kLastFontKind) &&
         InRange(s.languageCount, 1, kLanguages) && IsLanguage(s.editLanguage) &&
         IsLanguage(s.previewLanguage) && plugins::IsPixelLength(s.objectWidth) &&
         plugins::IsPixelLength(s.objectHeight);
}

}  // namespace

Status WriteTextAttributes(ByteWriter& out, const UnicodeTextAttributes& settings) {
  return plugins::WriteSettingsRecord(
      out, settings, [](auto& io, auto& s) { VisitSettings(io, s); }, "a text wizard's settings");
}

bool ReadTextAttributes(ByteReader& in, UnicodeTextAttributes& settings) {
  return plugins::ReadSettingsRecord(
      in, settings, [](auto& io, auto& s) { VisitSettings(io, s); }, HoldsTogether);
}

}  // namespace orvek::captioner
