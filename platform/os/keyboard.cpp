#include "platform/os/keyboard.h"

#include <QLocale>

namespace orvek::os {

KeyboardLanguage CurrentKeyboardLanguage() {
  // The desktop's input method types in the language of the session's locale.
  const QLocale locale = QLocale::system();
  if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) return {};
  KeyboardLanguage keyboard{.language = QLocale::languageToString(locale.language()).toStdString()};
  if (locale.territory() != QLocale::AnyTerritory) {
    keyboard.country = QLocale::territoryToString(locale.territory()).toStdString();
  }
  return keyboard;
}

}  // namespace orvek::os
