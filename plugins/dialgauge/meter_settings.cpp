/*
 * Resolves a meter's product id and display class by handing both to the common gauge helpers.
 */
#include "plugins/dialgauge/meter_settings.h"

namespace orvek::dialgauge {

plugins::ProductId MeterBaseModel(plugins::ProductId id) { return plugins::GaugeBaseModel(id); }

plugins::PluginDisplay DisplayOf(const MeterAttributeRecord& record) {
  return plugins::GaugeDisplayOf(record.model, record.hostDisplay);
}

}  // namespace orvek::dialgauge
