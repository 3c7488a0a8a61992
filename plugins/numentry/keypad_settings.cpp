/*
 * Gives the key grid of a style and the display class that picks between its flat and upright
 * forms.
 */
#include "plugins/numentry/keypad_settings.h"

namespace orvek::numentry {
namespace {

struct StyleGrid {
  Grid grid;
  Grid upright;
};

// Indexed by style minus 1, flat form first. Only styles 2, 6 and 8 differ when upright: style 2
// goes from 3 by 4 to 2 by 6, keeping its 12 keys.
constexpr StyleGrid kStyleGrids[] = {
    {{4, 4}, {4, 4}}, {{3, 4}, {2, 6}}, {{5, 4}, {5, 4}}, {{5, 5}, {5, 5}},
    {{5, 3}, {5, 3}}, {{5, 1}, {1, 5}}, {{4, 2}, {4, 2}}, {{3, 1}, {1, 3}},
};

}  // namespace

Grid GridOf(int style, plugins::PluginDisplay display, bool vertical) {
  if (style < 1 || style > 8) return {};
  const StyleGrid& grids = kStyleGrids[style - 1];
  return display == plugins::PluginDisplay::Wide && vertical ? grids.upright : grids.grid;
}

plugins::PluginDisplay DisplayOf(const KeypadSettings& settings) {
  // Drawing leaves the model as its base model, 0 for one of no family.
  const plugins::PluginDisplay display =
      plugins::DisplayOfModel(plugins::NormalisedKeypadModel(settings.model));
  return display != plugins::PluginDisplay::Unknown ? display : settings.hostDisplay;
}

}  // namespace orvek::numentry
