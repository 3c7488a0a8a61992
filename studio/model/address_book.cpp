#include "studio/model/address_book.h"

#include "studio/model/drivers.h"

namespace orvek::model {

namespace {

const std::vector<RegisterType> kNoTypes;

bool IsByteAddressedWord(const NetworkNode& node, const PlcBlock& block) {
  // Their word registers are counted in bytes: the positions are halved.
  return node.protocol == drivers::kS7 &&
         (block.registerPrefix == "MW" || block.registerPrefix == "IW" ||
          block.registerPrefix == "QW");
}

}  // namespace

std::vector<RegisterType> RegisterTypesOf(const PlcDefinition& definition, const NetworkNode& node,
                                          ProductId id) {
  const PlcModel* model = definition.Model(node.modelIndex);
  if (model == nullptr) return {};
  std::vector<RegisterType> types = model->registerTypes;
  // The panel's memory on the older models is smaller than the file says.
  if (node.IsOwn() && !IsEV3OrLaterModel(id)) {
    for (RegisterType& type : types) {
      if (type.parts.size() != 1 || type.prefix.empty()) continue;
      if (type.prefix.front() == 'R') type.parts[0].last = "999";
      if (type.prefix.front() == 'D') type.parts[0].last = "127";
    }
  }
  return types;
}

std::size_t OfferedRegisterTypeCount(const NetworkNode& node, ProductId id, std::size_t all) {
  if (node.IsOwn() && !IsLargeScreenModel(id) && !IsEV3OrLaterModel(id))
    return std::min<std::size_t>(all, 2);
  return all;
}

AddressBook::AddressBook(const Application& app, const os::Installation& installation) {
  for (const NetworkNode& node : app.nodes) {
    const Result<PlcDefinition> definition = ReadPlcDefinition(installation, node.definitionFile);
    if (definition) Set(node.id, RegisterTypesOf(*definition, node, app.productId));
  }
}

void AddressBook::Set(NodeId node, std::vector<RegisterType> types) {
  types_[node.value] = std::move(types);
}

const std::vector<RegisterType>& AddressBook::TypesOf(NodeId node) const {
  const auto found = types_.find(node.value);
  return found == types_.end() ? kNoTypes : found->second;
}

const RegisterType* AddressBook::TypeOfBlock(NodeId node, const PlcBlock& block) const {
  const std::vector<RegisterType>& types = TypesOf(node);
  if (const std::optional<std::size_t> at =
          FindRegisterTypeOfAddress(types, block.registerPrefix, block.start)) {
    return &types[*at];
  }
  // A block read from a file may lack its prefix: take the type that its address fits.
  for (const RegisterType& type : types) {
    if (IsAddressOfType(type, block.start)) return &type;
  }
  return nullptr;
}

int AddressBook::PositionInBlock(const Application& app, const Tag& tag) const {
  const PlcBlock* block = app.GetTagBlock(tag);
  const NetworkNode* node = app.GetTagNode(tag);
  if (block == nullptr || node == nullptr) return -1;
  const RegisterType* type = TypeOfBlock(node->id, *block);
  if (type == nullptr) return tag.address == block->start ? 0 : -1;
  const std::optional<int> offset = OffsetOfAddress(*type, block->start, block->size, tag.address);
  if (!offset) return -1;
  return IsByteAddressedWord(*node, *block) ? *offset / 2 : *offset;
}

std::string AddressBook::AddressInBlock(const NetworkNode& node, const PlcBlock& block,
                                        int position) const {
  const RegisterType* type = TypeOfBlock(node.id, block);
  if (type == nullptr) return position == 0 ? block.start : std::string();
  return AddressAtOffset(*type, block.start,
                         IsByteAddressedWord(node, block) ? position * 2 : position);
}

}  // namespace orvek::model
