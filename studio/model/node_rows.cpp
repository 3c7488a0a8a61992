#include "studio/model/node_rows.h"

#include <algorithm>

#include "platform/os/text.h"

namespace orvek::model {

namespace {

/// The ids whose fixed name the older node list shows too.
constexpr ProductId kOlderListIds[] = {10,  15,  20,  30,  40,  41,  480, 500, 501, 503, 504, 505,
                                       506, 507, 509, 510, 511, 512, 513, 520, 521, 530, 531, 532};

std::string PlcText(const NetworkNode& node) {
  return node.plcName + "  ( " + std::string(node.ModelName()) + " )";
}

}  // namespace

std::string PanelModelText(ProductId id, const ProductList& products, bool ev3List) {
  if (!ev3List) {
    if (std::find(std::begin(kOlderListIds), std::end(kOlderListIds), id) ==
        std::end(kOlderListIds)) {
      return {};
    }
    if (id == 512) return "Orvek 230";
  }
  const Product* product = FindProduct(id);
  if (product == nullptr) return {};
  if (!product->panelName.empty()) return std::string(product->panelName);
  return products.VariantName(id);
}

std::string NodeRow(const Application& app, const NetworkNode& node, const ProductList& products) {
  if (node.IsOwn()) {
    return os::Format("%03u\t%s\t%s\t%05u", node.address, node.name.c_str(),
                      PanelModelText(app.productId, products, false).c_str(),
                      static_cast<unsigned>(node.blocks.size()));
  }
  return os::Format("%03u\t%s\t%s\t%05u\t\t%02u", node.address, node.name.c_str(),
                    PlcText(node).c_str(), static_cast<unsigned>(node.blocks.size()),
                    static_cast<unsigned>(node.port));
}

std::string NodeRowEv3(const Application& app, const NetworkNode& node,
                       const ProductList& products) {
  const unsigned blocks = static_cast<unsigned>(node.blocks.size());
  if (node.IsOwn()) {
    std::string model = PanelModelText(app.productId, products, true);
    if (IsLargeScreenModel(app.productId) || app.Display() == DisplayClass::Graphic192x64) {
      model +=
          app.orientation == formats::Orientation::Vertical ? " ( Vertical )" : " ( Horizontal )";
    }
    if (app.Display() == DisplayClass::Graphic800x600) {
      return os::Format("%03u\t%03u\t%03u\t%s\t%s\t%05u", node.address, node.special[0],
                        node.special[1], node.name.c_str(), model.c_str(), blocks);
    }
    return os::Format("%03u\t%03u\t%s\t%s\t%s\t%05u", node.address, node.special[0], "-----",
                      node.name.c_str(), model.c_str(), blocks);
  }
  const std::string address = os::Format("%03u", node.address);
  std::string columns[3] = {"-----", "-----", "-----"};
  const int column = std::clamp(static_cast<int>(node.port) - 1, 0, 2);
  columns[column] = address;
  return os::Format("%s\t%s\t%s\t%s\t%s\t%05u", columns[0].c_str(), columns[1].c_str(),
                    columns[2].c_str(), node.name.c_str(), PlcText(node).c_str(), blocks);
}

std::string NodeChoiceText(const NetworkNode& node) {
  const char* port = "";
  switch (node.port) {
    case Port::Own:
      port = "Orvek";
      break;
    case Port::Com1:
      port = "COM1";
      break;
    case Port::Com2:
      port = "COM2";
      break;
    case Port::Ethernet:
      port = "Ethernet";
      break;
  }
  if (node.IsOwn()) return os::Format("[ %03u : %s ]  %s", node.address, port, "Orvek-unit");
  return os::Format("[ %03u : %s ]  %s", node.address, port, PlcText(node).c_str());
}

}  // namespace orvek::model
