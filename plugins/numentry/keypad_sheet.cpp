/*
 * Runs the keypad's property sheet on a copy of the settings and takes the copy over only when the
 * sheet reports OK. Texts are trimmed before the sheet and padded to a common length after it.
 */
#include "plugins/numentry/keypad_sheet.h"

#include <algorithm>

#include "plugins/common/plugin_canvas.h"

namespace orvek::numentry {
namespace {

constexpr raster::Point kPreviewMiddle = {195, 138};
constexpr float kPreviewHeightFactor = 0.7F;

}  // namespace

raster::Rect KeypadPreviewRect(raster::Point topLeft, raster::Point bottomRight) {
  const int width = bottomRight.x - topLeft.x;
  // The single-precision factor, multiplied without rounding to single precision: 100 high
  // gives 69.
  const int height = static_cast<int>(static_cast<double>(bottomRight.y - topLeft.y) *
                                      static_cast<double>(kPreviewHeightFactor));
  // Corners 100 apart each way give a rectangle from (145, 104) to (245, 173).
  const int left = kPreviewMiddle.x - width / 2;
  const int top = kPreviewMiddle.y - height / 2;
  return {left, top, left + width, top + height};
}

void CentreTexts(std::span<std::u16string> texts) { plugins::CentreTexts(texts); }

void DisplayKeyPad(raster::Point topLeft, raster::Point bottomRight, KeypadSettings& settings,
                   const KeypadSheet& sheet) {
  // This is done before the copy is made, so the base model stays in the settings even when the
  // sheet is cancelled.
  settings.model = plugins::GetBaseModelId(plugins::NormalisedKeypadModel(settings.model));
  KeypadSettings working = settings;
  const auto languages =
      static_cast<std::size_t>(std::clamp(settings.languageCount, 0, kLanguages));
  // Without the trimming, padding from an earlier OK would count as text and keep the common
  // length from ever shrinking.
  for (std::size_t language = 0; language < languages; ++language) {
    working.labelText[language] = plugins::Trimmed(working.labelText[language]);
    for (KeypadKey& key : working.keys) key.text[language] = plugins::Trimmed(key.text[language]);
  }
  working.allKeysTextColour = 0;
  working.previewLanguage = working.editLanguage;
  if (!sheet(working, KeypadPreviewRect(topLeft, bottomRight))) return;
  CentreTexts(std::span(working.labelText).first(languages));
  for (KeypadKey& key : working.keys) CentreTexts(std::span(key.text).first(languages));
  working.accepted = true;
  working.labelDrawnApart = true;
  settings = working;
}

}  // namespace orvek::numentry
