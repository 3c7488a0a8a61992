/*
 * Runs the text wizard's sheet as a transaction: the callback edits a working copy, and only a
 * true result copies it back. The saved keyboard layout is activated again on both paths.
 */
#include "plugins/captioner/caption_sheet.h"

#include <algorithm>

#include "plugins/common/language_layouts.h"

namespace orvek::captioner {

std::optional<std::string_view> CheckTextDefined(const UnicodeTextAttributes& settings) {
  if (settings.objectText[0].empty()) return "Text is not defined.";
  return std::nullopt;
}

void ActivateLanguageLayout(const UnicodeTextAttributes& settings, int language,
                            const plugins::KeyboardLayouts& layouts) {
  const auto at = static_cast<std::size_t>(std::clamp(language, 0, kLanguages - 1));
  std::u16string layout = layouts.saved;
  if (settings.switchLayout[at] == 1) {
    plugins::GetKeyboardLayoutIdForLanguage(plugins::LanguageNameText(settings.languageName[at]),
                                            layout);
  }
  layouts.activate(layout);
}

// The OR can only add bits: 0 becomes 131, and 204 (0xCC) becomes 207 (0xCF).
std::uint8_t ChosenCharSet(std::uint8_t chosen) { return static_cast<std::uint8_t>(chosen | 0x83); }

UnicodeTextAttributes DisplayCaptioner_Dlg(UnicodeTextAttributes& settings,
                                           const TextWizardSheet& sheet,
                                           const plugins::KeyboardLayouts& layouts) {
  // Done before the copy, so that the base model stays in `settings` even when the sheet is
  // cancelled.
  settings.modelId = TextWizardModel(settings.modelId);
  UnicodeTextAttributes working = settings;
  working.previewLanguage = working.editLanguage;
  ActivateLanguageLayout(working, working.editLanguage, layouts);
  if (sheet && sheet(working, layouts)) {
    working.accepted = true;
    settings = working;
  } else {
    // An empty callback ends here too, as if the user had cancelled.
    settings.accepted = false;
  }
  layouts.activate(layouts.saved);
  return settings;
}

}  // namespace orvek::captioner
