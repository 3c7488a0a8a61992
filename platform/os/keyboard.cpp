/*
 * Reports the language of the session's locale and remembers which layout was last activated. The
 * two are independent: activating a layout doesn't change the language reported.
 */
#include "platform/os/keyboard.h"

#include <QLocale>

namespace orvek::os {
namespace {

// The one string that both setter and getter use, created on first use and shared by the whole
// process.
std::u16string& ActiveLayout() {
  static std::u16string layout = u"00000409";
  return layout;
}

}  // namespace

KeyboardLanguage CurrentKeyboardLanguage() {
  // The desktop's input method types in the language of the session's locale.
  const QLocale locale = QLocale::system();
  // The C locale names no real language, so the result stays empty.
  if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) return {};
  KeyboardLanguage keyboard{.language = QLocale::languageToString(locale.language()).toStdString()};
  if (locale.territory() != QLocale::AnyTerritory) {
    keyboard.country = QLocale::territoryToString(locale.territory()).toStdString();
  }
  return keyboard;
}

void ActivateKeyboardLayout(std::u16string_view layout) { ActiveLayout() = layout; }

std::u16string ActiveKeyboardLayout() { return ActiveLayout(); }

}  // namespace orvek::os
