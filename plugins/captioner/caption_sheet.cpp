#include "plugins/captioner/caption_sheet.h"

#include <algorithm>

#include "platform/os/keyboard.h"
#include "plugins/common/language_layouts.h"

namespace orvek::captioner {

std::optional<std::string_view> CheckTextDefined(const UnicodeTextAttributes& settings) {
  if (settings.objectText[0].empty()) return "Text is not defined.";
  return std::nullopt;
}

void ActivateLanguageLayout(const UnicodeTextAttributes& settings, int language,
                            const std::u16string& savedLayout) {
  const auto at = static_cast<std::size_t>(std::clamp(language, 0, kLanguages - 1));
  std::u16string layout = savedLayout;
  if (settings.switchLayout[at] == 1) {
    plugins::GetKeyboardLayoutIdForLanguage(plugins::LanguageNameText(settings.languageName[at]),
                                            layout);
  }
  os::ActivateKeyboardLayout(layout);
}

bool IsNtVersion4Or5() { return false; }

std::uint8_t ChosenCharSet(std::uint8_t chosen) {
  return IsNtVersion4Or5() ? 129 : static_cast<std::uint8_t>(chosen | 0x83);
}

UnicodeTextAttributes DisplayCaptioner_Dlg(UnicodeTextAttributes& settings,
                                           const TextWizardSheet& sheet) {
  settings.modelId = TextWizardModel(settings.modelId);
  UnicodeTextAttributes working = settings;
  working.previewLanguage = working.editLanguage;
  const std::u16string savedLayout = os::ActiveKeyboardLayout();
  ActivateLanguageLayout(working, working.editLanguage, savedLayout);
  if (sheet && sheet(working, savedLayout)) {
    working.accepted = true;
    settings = working;
  } else {
    settings.accepted = false;
  }
  os::ActivateKeyboardLayout(savedLayout);
  return settings;
}

}  // namespace orvek::captioner
