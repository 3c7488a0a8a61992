#include "studio/fblocks/product_texts.h"

#include "platform/os/text.h"

namespace orvek::fblocks {
namespace {

using model::ProductId;

constexpr std::size_t kLongestText = 79;
constexpr const char* kDefault = "1";

struct ModelSection {
  ProductId first, last;
  const char* section;
  int variant;  ///< Of the first id; the others count on from it.
};

// The product list's section of each model and its place there.
constexpr ModelSection kSections[] = {
    {501, 501, "10", 0},   {821, 824, "10", 1},   {825, 826, "10", 5},  {502, 502, "12", 0},
    {841, 844, "12", 1},   {503, 503, "18", 0},   {861, 864, "18", 1},  {845, 845, "18", 5},
    {504, 504, "22", 0},   {505, 505, "50", 0},   {881, 888, "50", 1},  {507, 507, "120", 0},
    {508, 508, "5", 0},    {801, 804, "5", 1},    {509, 509, "140", 0}, {901, 909, "140", 1},
    {512, 512, "230", 0},  {601, 605, "230", 1},  {513, 513, "285", 0}, {641, 644, "285", 1},
    {646, 646, "290v", 0}, {647, 647, "290D", 0}, {521, 521, "545", 0}, {681, 684, "545", 1},
    {686, 686, "550d", 0}, {687, 687, "550E", 0}, {721, 721, "720", 0}, {688, 688, "720", 1},
    {722, 722, "720", 2},  {523, 523, "760", 0},  {522, 522, "760", 1}, {524, 524, "760", 2},
    {525, 525, "760", 3},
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

const ModelSection* SectionOf(ProductId id) {
  for (const ModelSection& row : kSections) {
    if (id >= row.first && id <= row.last) return &row;
  }
  return nullptr;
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
  if (const ModelSection* row = SectionOf(id)) {
    const int variant = row->variant + static_cast<int>(id - row->first);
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
