/*
 * Keeps the language choices of the keypad's sheet in step and finds the keyboard layout for
 * typing in a language, looked up by the language's stored name.
 */
#include "plugins/numentry/keypad_languages.h"

#include "plugins/common/language_layouts.h"

namespace orvek::numentry {

void ChooseEditLanguage(KeypadSettings& s, int language) {
  if (language < 0 || language >= kLanguages) return;
  s.editLanguage = language;
  s.previewLanguage = language;
  s.labelLanguage = language;
}

std::optional<std::u16string> LabelLayout(const KeypadSettings& s, int language) {
  if (language < 0 || language >= kLanguages) return std::nullopt;
  std::u16string layout;
  plugins::GetKeyboardLayoutIdForLanguage(
      plugins::LanguageNameText(s.languageName[static_cast<std::size_t>(language)]), layout);
  if (layout.empty()) return std::nullopt;
  return layout;
}

std::optional<std::u16string> CaptionLayout(const KeypadSettings& s, int language,
                                            std::u16string_view saved) {
  // The name is looked up even when the saved layout will be the answer, so a language without a
  // layout gives none in both cases.
  std::optional<std::u16string> own = LabelLayout(s, language);
  if (!own) return std::nullopt;
  if (s.languageLoadsLayout[static_cast<std::size_t>(language)] == 1) return own;
  return std::u16string(saved);
}

}  // namespace orvek::numentry
