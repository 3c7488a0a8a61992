#include "studio/fblocks/product_texts.h"

#include <utility>

#include "platform/os/text.h"
#include "studio/model/product.h"

namespace orvek::fblocks {
namespace {

using model::ProductId;

constexpr std::size_t kLongestText = 79;
constexpr const char* kDefault = "1";

/// The models whose product-list section the generated product information reads; any other id
/// reads none. Their section and place there are the product list's own.
constexpr std::pair<ProductId, ProductId> kModelsWithTexts[] = {
    {501, 501}, {821, 826}, {502, 502}, {841, 845}, {503, 503}, {861, 864}, {504, 505},
    {881, 888}, {507, 509}, {801, 804}, {901, 909}, {512, 513}, {601, 605}, {641, 644},
    {646, 647}, {521, 525}, {681, 684}, {686, 688}, {721, 722},
};

struct ModelSection {
  std::string_view section;
  int variant;
};

std::string TextOr(const os::Profile& profile, std::string_view section, std::string_view key) {
  const std::optional<std::string> text = profile.Text(section, key);
  return text ? text->substr(0, kLongestText) : std::string(kDefault);
}

/// A key of a model's section, read only when the section counts its models.
std::optional<std::string> ModelKey(const os::Profile& profile, std::string_view section,
                                    std::string_view key, int index) {
  if (profile.Number(section, "ModelCount", 0) < 1) return std::nullopt;
  return TextOr(profile, section, os::Format("%.*s%d", int(key.size()), key.data(), index + 1));
}

std::optional<ModelSection> SectionOf(ProductId id) {
  for (const auto& [first, last] : kModelsWithTexts) {
    if (id < first || id > last) continue;
    const model::Product* product = model::FindProduct(id);
    if (product == nullptr || product->productListSection.empty()) return std::nullopt;
    return ModelSection{product->productListSection, static_cast<int>(model::VariantOf(id))};
  }
  return std::nullopt;
}

std::optional<std::string> ReadTable(const os::Installation& installation, std::string_view name,
                                     const char* failure, std::vector<os::Notice>& notices) {
  const auto text = os::ReadTextFile(installation.Resolve(name));
  if (!text) {
    notices.push_back({failure, "Error"});
    return std::nullopt;
  }
  return *text;
}

}  // namespace

std::optional<std::string> ReadModelVersion(const os::Profile& productList,
                                            std::string_view section, int index) {
  return ModelKey(productList, section, "Version", index);
}

std::string ReadPowerOnMessage(const os::Profile& productList, ProductId product,
                               formats::Orientation orientation) {
  const char* key = model::IsModel18Family(product)                         ? "Message18"
                    : model::IsVertical230LineDisplay(product, orientation) ? "Message_Vertical230"
                                                                            : "Message";
  return TextOr(productList, "Message", key);
}

std::string ReadByMessage(const os::Profile& productList) {
  return TextOr(productList, "ByMessage", "Message1");
}

ProductInfoInputs ProductInfoInputsFor(const model::Application& app,
                                       const os::Installation& installation,
                                       std::vector<os::Notice>& notices) {
  const os::Profile productList =
      os::Profile::Read(installation.Resolve("..\\Config\\ProductList.inf")).ValueOr({});
  const ProductId id = app.productId;
  const bool vertical = app.orientation == formats::Orientation::Vertical;
  const model::AnalogModuleConfig& analog = app.functionBlocks.analog;
  ProductInfoInputs inputs{.product = id,
                           .vertical = vertical,
                           .inputCount = analog.inputs.count,
                           .outputCount = analog.outputs.count,
                           .inputCalibration = analog.inputs.calibration == 1,
                           .outputCalibration = analog.outputs.calibration == 1,
                           .powerOnMessage = ReadPowerOnMessage(productList, id, app.orientation),
                           .byMessage = ReadByMessage(productList)};
  if (const std::optional<ModelSection> row = SectionOf(id)) {
    const int variant = row->variant;
    inputs.version = ReadModelVersion(productList, row->section, variant);
    inputs.modelName = ModelKey(productList, row->section, "Model", variant);
    const auto analogInputs = ModelKey(productList, row->section, "AnaInput", variant);
    const auto analogOutputs = ModelKey(productList, row->section, "AnaOutput", variant);
    inputs.noAnalogIO = os::LeadingInteger(analogInputs.value_or("0")) == 0 &&
                        os::LeadingInteger(analogOutputs.value_or("0")) == 0;
  }
  if (const auto table = ReadTable(installation, "..\\Config\\UnitParameter.txt",
                                   "Error in opening UnitParameter.txt file", notices)) {
    inputs.layout = FindUnitLayout(*table, id, vertical);
  }
  if (const auto table = ReadTable(installation, "..\\Config\\Driver_Message.txt",
                                   "Error in opening file", notices)) {
    for (int port = 1; port <= 2; ++port) {
      std::optional<std::uint8_t> protocol;
      for (const model::NetworkNode& node : app.nodes) {
        if (node.IsPlc() && node.port == static_cast<formats::Port>(port)) {
          protocol = node.protocol;
          break;
        }
      }
      inputs.drivers[port - 1] =
          FindDriverMessages(*table, model::GetDisplayClass(id), vertical, protocol, port);
    }
  }
  return inputs;
}

}  // namespace orvek::fblocks
