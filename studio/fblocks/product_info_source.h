// "Product_Info.c": the power-on texts, model name and power-on layout of a unit, its built-in I/O
// flags and the copy of the analog calibration between EEPROM and flash.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "studio/model/product.h"

namespace orvek::fblocks {

/// The nine numbers of the power-on screen's layout, in the order of "UnitParameter.txt".
using UnitLayout = std::array<int, 9>;

/// The driver texts that a port's PLC protocol shows at power-on.
struct DriverMessages {
  int count = 0;
  std::vector<std::string> texts;  ///< C string literals.
};

struct ProductInfoInputs {
  model::ProductId product = 0;
  bool vertical = false;
  int inputCount = 0;
  int outputCount = 0;
  bool inputCalibration = false;
  bool outputCalibration = false;
  /// From the product list; none where its section counts no models.
  std::optional<std::string> version;
  std::optional<std::string> modelName;
  std::string powerOnMessage = "1";
  std::string byMessage = "1";
  bool noAnalogIO = false;
  UnitLayout layout = {};
  /// Ports 1 and 2; none for a port without a node.
  std::array<std::optional<DriverMessages>, 2> drivers;
};

/// The layout of the first line of "UnitParameter.txt" that is the product's, horizontal or
/// vertical; all 0 when there is none.
UnitLayout FindUnitLayout(std::string_view unitParameters, model::ProductId product, bool vertical);

/// The driver texts of "Driver_Message.txt" for a port whose node has the protocol; the last line
/// that applies counts, and none applies when the port has no node.
std::optional<DriverMessages> FindDriverMessages(std::string_view driverMessages,
                                                 model::DisplayClass displayClass, bool vertical,
                                                 std::optional<std::uint8_t> protocol, int port);

/// The whole source. The simulation's leaves the flash and EEPROM alone.
std::string GenerateProductInfoSource(const ProductInfoInputs& inputs, bool simulation);

}  // namespace orvek::fblocks
