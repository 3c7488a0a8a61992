/*
 * Runs a property sheet on a copy of the settings and takes the copy over only when the sheet
 * returns true. The preview rectangle handed to it is built around a fixed middle point, which
 * PreviewInFrame later subtracts to move the same rectangle into another frame. Corners and
 * keyboard layout are put back after the sheet, whatever it returned.
 */
#include "plugins/cyclekey/word_button_sheet.h"

#include <algorithm>
#include <span>

#include "plugins/common/language_layouts.h"

namespace orvek::cyclekey {
namespace {

constexpr raster::Point kPreviewMiddle = {508, 147};
constexpr raster::Size kLargestPreview = {320, 240};

// Division truncates, so an odd coordinate comes back from Halve and Double one nearer to zero:
// 101 becomes 50, then 100.
void Halve(raster::Point& point) { point = {point.x / 2, point.y / 2}; }
void Double(raster::Point& point) { point = {point.x * 2, point.y * 2}; }

}  // namespace

EdgeRect WordButtonPreviewRect(raster::Point topLeft, raster::Point bottomRight) {
  // Corners (0, 0) and (400, 100) give a width cut to 320 and a height of 100, hence the rectangle
  // 348, 97 to 668, 197.
  const int w = std::min(bottomRight.x - topLeft.x, kLargestPreview.width);
  const int h = std::min(bottomRight.y - topLeft.y, kLargestPreview.height);
  const int left = kPreviewMiddle.x - w / 2;
  const int top = kPreviewMiddle.y - h / 2;
  return {left, top, left + w, top + h};
}

EdgeRect PreviewInFrame(const EdgeRect& preview, const EdgeRect& frame) {
  // For a frame 0, 0 to 400, 300 the shift is -308 and 3, so a preview at 348, 97 moves to 40, 100
  // with its size unchanged.
  const int dx = (frame.left + frame.right) / 2 - kPreviewMiddle.x;
  const int dy = (frame.top + frame.bottom) / 2 - kPreviewMiddle.y;
  return {preview.left + dx, preview.top + dy, preview.right + dx, preview.bottom + dy};
}

void ActivateLanguageLayout(const WordButtonSettings& settings, int language,
                            const WordButtonSession& session) {
  const auto at = static_cast<std::size_t>(std::clamp(language, 0, kLanguages - 1));
  // The saved layout is the starting value, so it is what gets activated unless the language's
  // flag is exactly 1.
  std::u16string layout = session.layouts.saved;
  if (settings.languageLoadsLayout[at] == 1) {
    plugins::GetKeyboardLayoutIdForLanguage(plugins::LanguageNameText(settings.languageName[at]),
                                            layout);
  }
  session.layouts.activate(layout);
}

void DisplayMultiState(raster::Point& topLeft, raster::Point& bottomRight,
                       WordButtonSettings& settings, WordButtonSession& session,
                       const WordButtonSheet& sheet) {
  settings.model = WordButtonModel(settings.model);
  // Remembered before the sheet runs, because taking the copy over may bring another zoom, and the
  // doubling must match the halving done here.
  const bool halved = settings.zoom == 2;
  if (halved) {
    Halve(topLeft);
    Halve(bottomRight);
  }
  const EdgeRect preview = WordButtonPreviewRect(topLeft, bottomRight);
  WordButtonSettings working = settings;
  const int languages = settings.Languages();
  const int states = std::clamp(settings.stateCount, 1, kMaxStates);
  for (int language = 0; language < languages; ++language) {
    auto& label = working.labelText[static_cast<std::size_t>(language)];
    label = plugins::Trimmed(label);
    for (int state = 0; state < states; ++state) {
      auto& text = working.State(state).text[static_cast<std::size_t>(language)];
      text = plugins::Trimmed(text);
    }
  }
  working.previewLanguage = working.editLanguage;
  working.labelLanguage = working.editLanguage;
  if (sheet && sheet(working, session, preview)) {
    plugins::CentreTexts(std::span(working.labelText).first(static_cast<std::size_t>(languages)));
    // The count is read again from the copy, as the sheet may have added or deleted states.
    for (int state = 0; state < std::clamp(working.stateCount, 1, kMaxStates); ++state) {
      plugins::CentreTexts(
          std::span(working.State(state).text).first(static_cast<std::size_t>(languages)));
    }
    working.accepted = true;
    working.edited = true;
    settings = working;
  }
  if (halved) {
    Double(topLeft);
    Double(bottomRight);
  }
  session.layouts.activate(session.layouts.saved);
}

}  // namespace orvek::cyclekey
