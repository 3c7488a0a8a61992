// A project of the 760 line that logs: the firmware build then links the data logger's objects.
#pragma once

#include <string>

#include "studio/model/application.h"
#include "studio/model/product.h"

namespace orvek::firmware::test {

/// A register tag of the panel's own node, Dn, in `block`.
model::TagId AddDataTag(model::Application& app, model::BlockId block, int n, std::string name);

/// A continuous group of "Level" (D0000) and "Speed" (D0001) each second, printed under "Tank"; a
/// second group logs "Speed" on each rising edge of s0032; the power-on tasks show screen 1 and
/// print the first group on COM2.
model::Application LoggingApplication(model::ProductId product);

}  // namespace orvek::firmware::test
