// The rows of the node lists and the names of the panel models in them.
#pragma once

#include <string>

#include "studio/model/application.h"
#include "studio/model/product_list.h"

namespace orvek::model {

/// The panel's model in the own node's row; variants take their names from the product list.
std::string PanelModelText(ProductId id, const ProductList& products, bool ev3List);

/// A row of the older node dialog's list.
std::string NodeRow(const Application& app, const NetworkNode& node, const ProductList& products);
/// A row of the EV3 node dialog's list, with columns for COM1, COM2 and Ethernet.
std::string NodeRowEv3(const Application& app, const NetworkNode& node,
                       const ProductList& products);

/// "[ %03u : %s ]  ..." of the tag dialog's node list.
std::string NodeChoiceText(const NetworkNode& node);

}  // namespace orvek::model
