#include "plugins/common/base_model.h"

namespace orvek::plugins {
namespace {

constexpr bool Within(ProductId id, ProductId first, ProductId last) {
  return id >= first && id <= last;
}

struct ClassOfModel {
  ProductId id;
  PluginDisplay display;
};

// Base models first; the ids that no family claims follow.
constexpr ClassOfModel kDisplayOfModel[] = {
    {480, PluginDisplay::Small}, {500, PluginDisplay::Small}, {509, PluginDisplay::Small},
    {511, PluginDisplay::Small}, {510, PluginDisplay::Large}, {513, PluginDisplay::Large},
    {520, PluginDisplay::Large}, {521, PluginDisplay::Large}, {512, PluginDisplay::Wide},
    {514, PluginDisplay::Wide},
};

PluginDisplay Lookup(ProductId id) {
  for (const ClassOfModel& row : kDisplayOfModel) {
    if (row.id == id) return row.display;
  }
  return PluginDisplay::Unknown;
}

}  // namespace

bool IsBaseModel508(ProductId id) { return id == 508 || Within(id, 801, 820); }
bool IsBaseModel509(ProductId id) { return id == 509 || Within(id, 901, 920); }
bool IsBaseModel512(ProductId id) { return id == 512 || Within(id, 601, 620); }
bool IsBaseModel513(ProductId id) { return id == 513 || Within(id, 641, 660); }
bool IsBaseModel521(ProductId id) {
  return id == 521 || Within(id, 681, 700) || Within(id, 721, 740);
}
bool IsBaseModel521Range(ProductId id) { return Within(id, 522, 540); }

ProductId GetBaseModelId(ProductId id) {
  if (IsBaseModel508(id)) return 508;
  if (IsBaseModel509(id)) return 509;
  if (IsBaseModel512(id)) return 512;
  if (IsBaseModel513(id)) return 513;
  if (IsBaseModel521(id) || IsBaseModel521Range(id)) return 521;
  return 0;
}

PluginDisplay DisplayOfModel(ProductId id) {
  // A model outside the families (511, the touch model, among them) has a class of its own; it
  // does not inherit whatever model was drawn before it.
  const ProductId base = GetBaseModelId(id);
  const PluginDisplay byBase = Lookup(base);
  return byBase != PluginDisplay::Unknown ? byBase : Lookup(id);
}

ProductId NormalisedKeypadModel(ProductId id) {
  if (id == 522) return 521;
  if (id == 515) return 512;
  return id;
}

ProductId GaugeBaseModel(ProductId id) { return GetBaseModelId(id == 515 ? 512 : id); }

PluginDisplay GaugeDisplayOf(ProductId id, PluginDisplay host) {
  switch (GaugeBaseModel(id)) {
    case 508:
    case 509:
      return PluginDisplay::Small;
    case 513:
    case 521:
      return PluginDisplay::Large;
    case 512:
      return PluginDisplay::Wide;
    default:
      return host;
  }
}

}  // namespace orvek::plugins
