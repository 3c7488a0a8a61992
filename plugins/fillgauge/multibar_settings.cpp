/*
 * Resolves a graph's base model and display class through the gauge functions that the plug-ins
 * share.
 */
#include "plugins/fillgauge/multibar_settings.h"

namespace orvek::fillgauge {

plugins::ProductId MultibarBaseModel(plugins::ProductId id) { return plugins::GaugeBaseModel(id); }

plugins::PluginDisplay DisplayOf(const MultibarSettings& settings) {
  return plugins::GaugeDisplayOf(settings.model, settings.hostDisplay);
}

}  // namespace orvek::fillgauge
