// A new project with tags of the panel's own, as the placement tests use them: "Level" at R0010
// (two bytes), "Total" at R0020 (four bytes) and the bit "Pump" at B0001.
#pragma once

#include <string_view>

#include "studio/model/system_tags.h"

namespace orvek::test {

/// Adds a read-write tag of the panel's own node; a register tag of `bytes` bytes, else a bit.
inline model::TagId AddOwnTag(model::Application& app, formats::DataKind kind, const char* address,
                              std::string_view name, std::uint8_t bytes) {
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  return model::AddDefaultTag(
             app, own,
             model::InitTagRecord(kind, formats::TagAccess::ReadWrite, address, 0,
                                  std::string(name), bytes, 0, own, std::string(1, address[0]), {}),
             kind == formats::DataKind::Coil ? '1' : '2', 1, false, "user")
      ->id;
}

inline model::Application ProjectWithTags(model::ProductId product = 686) {
  model::Application app = model::NewApplication(product, formats::Orientation::Horizontal, {}, "");
  AddOwnTag(app, formats::DataKind::Register, "R0010", "Level", 2);
  AddOwnTag(app, formats::DataKind::Register, "R0020", "Total", 4);
  AddOwnTag(app, formats::DataKind::Coil, "B0001", "Pump", 0);
  return app;
}

inline model::TagId TagNamed(const model::Application& app, std::string_view name) {
  for (const model::Tag& tag : app.tags) {
    if (tag.name == name) return tag.id;
  }
  return {};
}

}  // namespace orvek::test
