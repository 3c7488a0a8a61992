// The panel family of a product id, from which each object plug-in derives its display class and
// its colours.
#pragma once

#include <cstdint>

namespace orvek::plugins {

using ProductId = std::uint32_t;

bool IsBaseModel508(ProductId id);
bool IsBaseModel509(ProductId id);
bool IsBaseModel512(ProductId id);
bool IsBaseModel513(ProductId id);
bool IsBaseModel521(ProductId id);
bool IsBaseModel521Range(ProductId id);

/// 508, 509, 512, 513 or 521; 0 for an id of none of these families.
ProductId GetBaseModelId(ProductId id);

/// The display classes that the plug-ins draw for.
enum class PluginDisplay : std::uint8_t {
  Unknown = 0,
  Small = 50,  ///< 128 x 64, two colours.
  Large = 52,  ///< 320 x 240 and above, colour or grey. The plug-ins treat 56 as 52.
  Wide = 53,   ///< 192 x 64, two colours, which a vertical orientation turns.
};

/// The display class of a model as the keypad plug-ins know it: by its base model, and for an id
/// that no family claims, by the id itself. `Unknown` for an id that neither names.
PluginDisplay DisplayOfModel(ProductId id);

/// Numentry's normalisation: 522 is taken as 521 and 515 as 512 before the families are asked.
ProductId NormalisedKeypadModel(ProductId id);

/// The gauge plug-ins' normalisation: 515 is taken as 512, then the base model.
ProductId GaugeBaseModel(ProductId id);

/// The display class of the gauge plug-ins: that of the base model, or `host`, the one that the
/// configuration program gives, for an id of no family.
PluginDisplay GaugeDisplayOf(ProductId id, PluginDisplay host);

}  // namespace orvek::plugins
