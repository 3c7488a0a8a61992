#include "plugins/dialgauge/meter_settings.h"

namespace orvek::dialgauge {

plugins::ProductId MeterBaseModel(plugins::ProductId id) {
  return plugins::GetBaseModelId(id == 515 ? 512 : id);
}

plugins::PluginDisplay DisplayOf(const MeterAttributeRecord& record) {
  switch (MeterBaseModel(record.model)) {
    case 508:
    case 509:
      return plugins::PluginDisplay::Small;
    case 513:
    case 521:
      return plugins::PluginDisplay::Large;
    case 512:
      return plugins::PluginDisplay::Wide;
    default:
      return record.hostDisplay;
  }
}

}  // namespace orvek::dialgauge
