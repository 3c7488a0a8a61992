#include "plugins/fillgauge/multibar_settings.h"

namespace orvek::fillgauge {

plugins::ProductId MultibarBaseModel(plugins::ProductId id) {
  return plugins::GetBaseModelId(id == 515 ? 512 : id);
}

plugins::PluginDisplay DisplayOf(const MultibarSettings& settings) {
  switch (MultibarBaseModel(settings.model)) {
    case 508:
    case 509:
      return plugins::PluginDisplay::Small;
    case 513:
    case 521:
      return plugins::PluginDisplay::Large;
    case 512:
      return plugins::PluginDisplay::Wide;
    default:
      return settings.hostDisplay;
  }
}

}  // namespace orvek::fillgauge
