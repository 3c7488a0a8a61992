#include "plugins/cyclekey/word_button_settings.h"

namespace orvek::cyclekey {

plugins::ProductId WordButtonModel(plugins::ProductId id) {
  return plugins::GetBaseModelId(id == 522 ? 521 : id);
}

plugins::PluginDisplay DisplayOf(const WordButtonSettings& settings) {
  switch (WordButtonModel(settings.model)) {
    case 508:
    case 509:
      return plugins::PluginDisplay::Small;
    case 512:
      return plugins::PluginDisplay::Wide;
    case 513:
    case 521:
      return plugins::PluginDisplay::Large;
    default:
      // An id that no family claims takes the class that the program gives it, never the class
      // of whichever button was drawn before.
      return settings.hostDisplay;
  }
}

Rgb DefaultBackground(bool largeScreen) { return largeScreen ? 0xF0F0F0 : 0xFFFFFF; }

}  // namespace orvek::cyclekey
