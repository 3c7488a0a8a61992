// The texts that a unit shows at power-on, from the installation's "..\Config\ProductList.inf",
// "..\Config\UnitParameter.txt" and "..\Config\Driver_Message.txt".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/installation.h"
#include "platform/os/profile.h"
#include "platform/os/prompts.h"
#include "studio/fblocks/product_info_source.h"
#include "studio/model/application.h"

namespace orvek::fblocks {

/// "Version" + (index + 1) of a model section, "1" when missing; none when the section counts no
/// models. At most 79 characters.
std::optional<std::string> ReadModelVersion(const os::Profile& productList,
                                            std::string_view section, int index);
/// The power-on message of the model's family and display.
std::string ReadPowerOnMessage(const os::Profile& productList, model::ProductId product,
                               formats::Orientation orientation);
std::string ReadByMessage(const os::Profile& productList);

/// Everything "Product_Info.c" takes of a project and the installation. A table file that cannot
/// be read is reported and then left out.
ProductInfoInputs ProductInfoInputsFor(const model::Application& app,
                                       const os::Installation& installation,
                                       std::vector<os::Notice>& notices);

}  // namespace orvek::fblocks
