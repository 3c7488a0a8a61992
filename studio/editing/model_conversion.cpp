#include "studio/editing/model_conversion.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/os/text.h"
#include "studio/appfile/upgrades.h"
#include "studio/fblocks/analog_section.h"
#include "studio/model/system_tags.h"

namespace orvek::editing {

namespace {

using model::ProductId;

constexpr std::string_view kConfirmation =
    "Are you sure you want to convert this application to selected model?";
constexpr std::string_view kKeypadConfirmation =
    "Note: With this application conversion all touch key objects namely buttons,keypads will be "
    "deleted from application. Are you sure you want to convert this application to selected "
    "model?";
constexpr std::string_view kLadderTaskRefusal =
    "Application has ladder logic block task defined. Remove ladder logic task before application "
    "conversion.";
constexpr std::string_view kEthernetNodeRefusal =
    "PLC node is defined on Ethernet port, hence can not convert this application.\nAll nodes on "
    "Ethernet port must be removed before application conversion";

/// A family whose variants the product list numbers, with the id of each variant number.
struct VariantRow {
  bool (*inFamily)(ProductId);
  std::string_view section;
  std::array<ProductId, 10> ids;  ///< By variant number; 0 past the family's last.
};

// Tested in this order, as a model could answer to more than one.
constexpr VariantRow kVariantRows[] = {
    {model::IsModel05Family, "5", {508, 801, 802, 803, 804}},
    {model::IsModel10Family, "10", {501, 821, 822, 823, 824, 825}},
    {model::IsModel12Family, "12", {502, 841, 842, 843, 844}},
    {model::IsModel18Family, "18", {503, 861, 862, 863, 864, 845}},
    {model::IsModel50Family, "50", {505, 881, 882, 883, 884, 885, 886, 887, 888}},
    {model::IsModel140Family, "140", {509, 901, 902, 903, 904, 905, 906, 907, 908, 909}},
    {model::IsModel230Family, "230", {512, 601, 602, 603, 604, 605}},
    {model::IsModel285Family, "285", {513, 641, 642, 643, 644, 646, 647}},
    {model::IsModel545Family, "545", {521, 681, 682, 683, 684, 686, 687}},
    {model::IsZeta1612Model, "1612", {921, 922, 923, 924}},
    {model::IsZeta0808Model, "808", {931, 932, 933}},
};

const VariantRow* VariantRowOf(ProductId id) {
  const auto* row = std::find_if(std::begin(kVariantRows), std::end(kVariantRows),
                                 [id](const VariantRow& r) { return r.inFamily(id); });
  return row == std::end(kVariantRows) ? nullptr : row;
}

/// The big graphic panels that the list of a 285 or 545 project offers beside its variants. They
/// are known by name: the product list numbers them in sections of their own.
struct GroupPanel {
  std::string_view name;
  ProductId id;
};
constexpr GroupPanel k290Panels[] = {{"Orvek290N", 646}, {"Orvek290E", 647}};
constexpr GroupPanel k550Panels[] = {{"Orvek550N", 686}, {"Orvek550E", 687}};

std::span<const GroupPanel> GroupPanelsOf(ProductId id) {
  if (model::IsModel545Family(id)) return k550Panels;
  if (model::IsModel285Family(id)) return k290Panels;
  return {};
}

/// The product list section of the project's family.
std::string SectionOf(ProductId id) {
  if (model::IsModel05Family(id)) return "5";
  return std::string(model::GetModelCodeString(id));
}

bool HasNodeOnEthernetPort(const model::Application& app) {
  return std::any_of(app.nodes.begin(), app.nodes.end(), [](const model::NetworkNode& node) {
    return node.type != model::NodeType::Own && node.port == model::Port::Ethernet;
  });
}

bool Confirmed(os::Prompts& prompts, std::string_view text) {
  return prompts.Confirm({std::string(text), "Confirmation"});
}

/// The target's menus follow from its id; what the project itself gains is done here.
ConversionResult Converted(model::Application& app, ProductId target, bool serialOnly) {
  ChangeProductId(app, target);
  return {
      .closeDialog = true, .converted = true, .markChanged = true, .serialModeOnly = serialOnly};
}

/// The panel groups' dialog closed on the model in use: the project counts as changed all the
/// same.
constexpr ConversionResult kClosedUnconverted{.closeDialog = true, .markChanged = true};

}  // namespace

ConversionForm ConversionFormOf(ProductId id) {
  // 722 is a big graphic panel too, but no group of the dialog holds it.
  if (model::IsModel760Family(id) || (model::IsBigGraphicBase(id) && id != 722)) {
    return ConversionForm::Panel760;
  }
  return ConversionForm::Tuk;
}

ConversionChoices FillConversionModelList(const model::Application& app,
                                          const model::ProductList& list) {
  const ProductId id = app.productId;
  ConversionChoices choices;
  if (ConversionFormOf(id) == ConversionForm::Panel760) {
    if (model::IsModel760Family(id)) {
      choices.names = {"Orvek760", "Orvek760N", "Orvek760E"};
    } else if (id == 646 || id == 647) {
      choices.names = {"Orvek290N", "Orvek290E"};
    } else if (id == 686 || id == 687) {
      choices.names = {"Orvek550N", "Orvek550E"};
    } else {
      choices.names = {"Orvek720", "Orvek720N"};
    }
    choices.selected = 0;
    return choices;
  }
  const std::string section = SectionOf(id);
  const int count = list.Value(section, "ModelCount");
  for (int n = 1; n <= count; ++n) {
    const std::string suffix = std::to_string(n);
    if (list.Text(section, "Status" + suffix) == "Release") {
      choices.names.push_back(list.Text(section, "Model" + suffix));
    }
  }
  for (const GroupPanel& panel : GroupPanelsOf(id)) choices.names.emplace_back(panel.name);
  // The list opens on its second entry; a one-entry list has none, and opens with nothing chosen.
  if (choices.names.size() > 1) choices.selected = 1;
  return choices;
}

ConversionResult ConvertToTukVariant(model::Application& app, const model::ProductList& list,
                                     const std::optional<std::string>& chosen,
                                     os::Prompts& prompts) {
  if (!chosen) return {};
  if (!Confirmed(prompts, kConfirmation)) return {};
  const ConversionResult unchanged{.closeDialog = true};
  const VariantRow* row = VariantRowOf(app.productId);
  if (row == nullptr) return unchanged;
  std::optional<ProductId> target;
  for (const GroupPanel& panel : GroupPanelsOf(app.productId)) {
    if (*chosen == panel.name) target = panel.id;
  }
  if (!target) {
    const std::optional<int> variant = list.GetProductListValue(row->section, *chosen);
    if (!variant || *variant < 0 || *variant >= int(row->ids.size()) || row->ids[*variant] == 0) {
      return unchanged;
    }
    target = row->ids[*variant];
  }
  if (*target == 909 && model::FindExecutePLCBlockTask(app)) {
    prompts.Notify({std::string(kLadderTaskRefusal), "Information"});
    return unchanged;
  }
  if (*target == app.productId) return unchanged;
  fblocks::ClearAnalogModuleConfig(app.functionBlocks.analog);
  return Converted(app, *target, false);
}

std::optional<ProductId> PanelGroupTarget(ProductId current, int chosen) {
  if (model::IsModel760Family(current)) {
    constexpr ProductId k760Targets[] = {523, 522, 525, 524};
    if (chosen < 0 || chosen >= int(std::size(k760Targets))) return std::nullopt;
    return k760Targets[chosen];
  }
  if (chosen != 0 && chosen != 1) return std::nullopt;
  if (current == 646 || current == 647) return chosen == 0 ? 646 : 647;
  if (current == 686 || current == 687) return chosen == 0 ? 686 : 687;
  if (current == 688 || current == 721) return chosen == 0 ? 721 : 688;
  return std::nullopt;
}

ConversionResult ConvertWithinPanelGroup(model::Application& app, int chosen,
                                         os::Prompts& prompts) {
  const ProductId current = app.productId;
  const std::optional<ProductId> target = PanelGroupTarget(current, chosen);
  if (!target) return {};
  if (current == 524 && !prompts.Report(CheckNoKeysForConversion(app))) return {};
  // The plain 760 and the 720 have no Ethernet port: nodes there would be kept for nothing.
  const bool losesEthernet =
      !model::ModelHasEthernetPort(*target) && model::ModelHasEthernetPort(current);
  if (losesEthernet && HasNodeOnEthernetPort(app)) {
    prompts.Notify({std::string(kEthernetNodeRefusal), "Information"});
    return {};
  }
  const bool serialOnly = *target == 523 || *target == 646 || *target == 686 || *target == 721;
  if (model::IsModel760Family(current)) {
    if (!Confirmed(prompts, *target == 524 ? kKeypadConfirmation : kConfirmation)) return {};
    if (*target == current) return kClosedUnconverted;
    return Converted(app, *target, serialOnly);
  }
  if (*target == current || !Confirmed(prompts, kConfirmation)) return kClosedUnconverted;
  return Converted(app, *target, serialOnly);
}

Status CheckNoKeysForConversion(const model::Application& app) {
  if (!app.globalKeys.empty()) {
    return Refusal{
        "Global keys are defined with this application. Hence can not convert this application.",
        "Information"};
  }
  for (const model::Screen& screen : app.screens) {
    if (screen.CountLocalKeys() != 0) {
      return Refusal{os::Format("Screen number %05d has local keys defined. Hence can not convert "
                                "this application.",
                                int(screen.number)),
                     "Information"};
    }
  }
  return {};
}

void ChangeProductId(model::Application& app, ProductId target) {
  if (target == 524 && app.productId != 524) appfile::StripTouchData(app);
  app.productId = target;
  if (model::ModelHasEthernetPort(target)) model::AddComm3SystemTags(app);
}

}  // namespace orvek::editing
