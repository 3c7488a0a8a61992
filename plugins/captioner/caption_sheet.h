// The entry point of the text wizard's property sheet, apart from its page.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "plugins/captioner/text_attributes.h"
#include "plugins/common/language_layouts.h"

namespace orvek::captioner {

inline constexpr std::string_view kTextWizardCaption = "Text Wizard";

/// Runs the sheet on the working copy; true when the user closed it with OK.
using TextWizardSheet =
    std::function<bool(UnicodeTextAttributes& working, const plugins::KeyboardLayouts& layouts)>;

/// Opens the sheet on a copy of `settings` whose preview language is its edit language. On OK the
/// copy, accepted, replaces `settings`; otherwise `settings` stays as it was, not accepted. Either
/// way its model becomes its base model, the keyboard layout of before comes back, and what
/// `settings` then holds is returned.
ORVEK_PLUGIN_EXPORT UnicodeTextAttributes
DisplayCaptioner_Dlg(UnicodeTextAttributes& settings, const TextWizardSheet& sheet,
                     const plugins::KeyboardLayouts& layouts = {});

/// The OK of the sheet: "Text is not defined." for an empty first-language text.
ORVEK_PLUGIN_EXPORT std::optional<std::string_view> CheckTextDefined(
    const UnicodeTextAttributes& settings);

/// Makes the keyboard layout of `language` the one typed with where the settings ask for it, and
/// the saved one otherwise.
ORVEK_PLUGIN_EXPORT void ActivateLanguageLayout(const UnicodeTextAttributes& settings, int language,
                                                const plugins::KeyboardLayouts& layouts);

/// The character set that a font chosen in the font dialog takes: the chosen one with the bits of
/// 131 added, as the panels' text objects keep it.
ORVEK_PLUGIN_EXPORT std::uint8_t ChosenCharSet(std::uint8_t chosen);

}  // namespace orvek::captioner
