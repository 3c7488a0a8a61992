// A new project of a model with two register tags of the panel's own: "Level" at R0010, two
// bytes, and "Total" at R0020, four bytes.
#pragma once

#include "studio/model/system_tags.h"

namespace orvek::test {

inline model::Application ProjectWithRegisterTags(model::ProductId product) {
  model::Application app = model::NewApplication(product, formats::Orientation::Horizontal, {}, "");
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  const auto add = [&](const char* address, const char* name, std::uint8_t bytes) {
    model::AddDefaultTag(
        app, own,
        model::InitTagRecord(formats::DataKind::Register, formats::TagAccess::ReadWrite, address, 0,
                             name, bytes, 0, own, std::string(1, address[0]), {}),
        '2', 1, false, "user");
  };
  add("R0010", "Level", 2);
  add("R0020", "Total", 4);
  return app;
}

inline model::TagId TagNamed(const model::Application& app, std::string_view name) {
  for (const model::Tag& tag : app.tags) {
    if (tag.name == name) return tag.id;
  }
  return {};
}

}  // namespace orvek::test
