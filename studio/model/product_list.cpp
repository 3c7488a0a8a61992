/*
 * Turns section names and product ids into keys of the product list profile and reads them with
 * fixed defaults. Callers pass an index from 0 while the keys count from 1, so index 0 reads
 * "Model1". The questions about a product id first find its row with FindProduct, take the section
 * from that row and the entry from VariantOf. The profile is not changed after Read has filled it.
 */
#include "studio/model/product_list.h"

#include <algorithm>

#include "platform/os/text.h"

namespace orvek::model {

namespace {

constexpr std::string_view kDefault = "1";

}  // namespace

ProductList ProductList::Read(const os::Installation& installation) {
  Result<os::Profile> profile = os::Profile::Read(installation.Resolve(kProductListFile));
  return profile ? ProductList(*std::move(profile)) : ProductList();
}

std::optional<std::string> ProductList::GetProductListModelEntry(std::string_view section,
                                                                 int index) const {
  // A missing count reads as 0 and gives none, which keeps a section without models apart from one
  // that only lacks this entry and yields "1".
  if (profile_.Number(section, "ModelCount", 0) < 1) return std::nullopt;
  return Text(section, "Model" + std::to_string(index + 1));
}

std::optional<std::string> ProductList::ModelVersion(std::string_view section, int index) const {
  if (profile_.Number(section, "ModelCount", 0) < 1) return std::nullopt;
  return Text(section, "Version" + std::to_string(index + 1));
}

int ProductList::Value(std::string_view section, std::string_view key) const {
  return profile_.Number(section, key, 1);
}

std::optional<int> ProductList::GivenValue(std::string_view section, std::string_view key) const {
  // Number alone would return 1 both for a missing key and for a key set to 1, so presence is
  // tested first.
  if (!profile_.Text(section, key)) return std::nullopt;
  return profile_.Number(section, key, 1);
}

std::string ProductList::Text(std::string_view section, std::string_view key) const {
  // Longer texts are cut to 79 characters, without notice to the caller.
  return profile_.Text(section, key).value_or(std::string(kDefault)).substr(0, 79);
}

namespace {

/// The models that the product list gives analog channels, by range of ids.
constexpr std::pair<ProductId, ProductId> kAnalogEntries[] = {
    {501, 501}, {821, 825}, {508, 508}, {801, 804}, {512, 512}, {601, 605},
    {641, 644}, {681, 684}, {841, 844}, {845, 845}, {861, 864}, {881, 888},
    {901, 908}, {701, 701}, {703, 710}, {921, 924}, {931, 932},
};

}  // namespace

bool ProductList::ModelHasNoAnalogIO(ProductId id) const {
  const Product* product = FindProduct(id);
  const bool listed =
      std::any_of(std::begin(kAnalogEntries), std::end(kAnalogEntries),
                  [&](const auto& range) { return id >= range.first && id <= range.second; });
  if (product == nullptr || !listed) return true;
  // The MURA boards share one entry, and 845 is read with the entry before its own.
  unsigned entry = VariantOf(id) + 1;
  if (product->family == Family::Mura) entry = 1;
  if (id == 845) entry = 5;
  const std::string section(product->productListSection);
  const std::string suffix = std::to_string(entry);
  // Variant 2 reads AnaInput3 and AnaOutput3. Missing keys count as 0, and one non-zero count is
  // enough for the answer false.
  return profile_.Number(section, "AnaInput" + suffix, 0) == 0 &&
         profile_.Number(section, "AnaOutput" + suffix, 0) == 0;
}

std::string ProductList::VariantName(ProductId id) const {
  const Product* product = FindProduct(id);
  if (product == nullptr || product->productListSection.empty()) return {};
  return GetProductListModelEntry(product->productListSection, static_cast<int>(VariantOf(id)))
      .value_or("");
}

}  // namespace orvek::model
