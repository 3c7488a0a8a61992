// The register types of the application's nodes, read from their definition files once.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/os/installation.h"
#include "studio/model/address.h"
#include "studio/model/application.h"
#include "studio/model/plc_definition.h"

namespace orvek::model {

class AddressBook {
 public:
  AddressBook() = default;
  /// Reads the definition of every node; a node whose file cannot be read has no register types.
  AddressBook(const Application& app, const os::Installation& installation);

  /// Adds or replaces what a node's addresses follow.
  void Set(NodeId node, std::vector<RegisterType> types);

  /// The register types of the node's PLC model; empty when unknown.
  const std::vector<RegisterType>& TypesOf(NodeId node) const;
  /// The type that holds a block's start address.
  const RegisterType* TypeOfBlock(NodeId node, const PlcBlock& block) const;

  /// The tag's position in its block in words, as the operand encoder counts it; -1 for a tag
  /// that does not lie in its block.
  int PositionInBlock(const Application& app, const Tag& tag) const;
  /// The address of the register at a word position of a node's block.
  std::string AddressInBlock(const NetworkNode& node, const PlcBlock& block, int position) const;

 private:
  std::map<std::uint32_t, std::vector<RegisterType>> types_;
};

/// The register types of a node's model in its definition; the panel's own node on older small
/// models offers only its first two, the lookups see all.
std::vector<RegisterType> RegisterTypesOf(const PlcDefinition& definition, const NetworkNode& node,
                                          ProductId id);
/// What the register type lists of the tag dialogs offer.
std::size_t OfferedRegisterTypeCount(const NetworkNode& node, ProductId id, std::size_t all);

}  // namespace orvek::model
