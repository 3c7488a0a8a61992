// The installation's list of models, "..\Config\ProductList.inf": one section per family.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/os/installation.h"
#include "platform/os/profile.h"
#include "studio/model/product.h"

namespace orvek::model {

inline constexpr std::string_view kProductListFile = "..\\Config\\ProductList.inf";

/// Read once; a missing file is an empty list whose every key gives its default.
class ProductList {
 public:
  ProductList() = default;
  explicit ProductList(os::Profile profile) : profile_(std::move(profile)) {}
  static ProductList Read(const os::Installation& installation);

  /// "Model" + (index + 1) of a section, default "1"; none when the section counts no models.
  std::optional<std::string> GetProductListModelEntry(std::string_view section, int index) const;
  /// The number that a key gives, default 1.
  int Value(std::string_view section, std::string_view key) const;
  /// The number that a key gives; none where the section lacks the key.
  std::optional<int> GivenValue(std::string_view section, std::string_view key) const;
  /// "Version" + (index + 1), read like the model entries.
  std::optional<std::string> ModelVersion(std::string_view section, int index) const;
  /// A key of the installation's texts, default "1".
  std::string Text(std::string_view section, std::string_view key) const;

  /// True when the model's analog input and output counts are both 0, or it has no entry.
  bool ModelHasNoAnalogIO(ProductId id) const;
  /// The model's name in the node list: the product list's name of a variant.
  std::string VariantName(ProductId id) const;

 private:
  os::Profile profile_;
};

}  // namespace orvek::model
