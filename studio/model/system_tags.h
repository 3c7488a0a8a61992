// The tags of the panel's own system registers and coils, which every application of a model has.
#pragma once

#include <span>
#include <string_view>

#include "studio/model/application.h"

namespace orvek::model {

/// Which models have a system tag.
enum class SystemTagModels : std::uint8_t {
  All,
  Graphic,
  Port3,
  NoPort3,
  Battery,
  Touch,
  Large,
  Class53,
  Keys,
  Family05,
};

/// Whether a row is made with a new application, completed in an older one, or both.
enum class SystemTagTime : std::uint8_t { Both, CreationOnly, CompletionOnly };

struct SystemTagRow {
  std::string_view address;
  std::string_view name;
  DataKind kind;
  std::uint8_t bit = 0;
  TagAccess access;
  SystemTagModels models;
  SystemTagTime time = SystemTagTime::Both;
};

std::span<const SystemTagRow> SystemTagTable();

/// The system tags of a new application of an EV3-or-later model; the reduced set on ZETA models.
void CreateSystemTags(Application& app);
/// The reduced set of the ZETA remote I/O modules.
void CreateZetaSystemTags(Application& app);
/// Adds what an application of an older system-tag revision lacks.
void EnsureSystemTags(Application& app, int revision);
/// The port-3 tags, for a project converted to a model with the third port; those it has already
/// stay as they are.
void AddComm3SystemTags(Application& app);

/// Adds a tag of the own node in a block of its own, unless a tag of the same kind is already
/// at that address. With `joinBlock`, a block of the own node that covers the address is taken.
/// The tag, or none when one was there.
Tag* AddDefaultTag(Application& app, NetworkNode& node, Tag tag, char blockFlag,
                   std::uint8_t blockSize = 1, bool joinBlock = false,
                   std::string_view blockName = "Block");

/// The tag of a node with the same kind, address, byte select and bit, if any.
Tag* FindTagByAddressWithSelect(const Application& app, const Tag& like);

/// The block of a node whose prefix letter is the address's first and whose range holds it.
PlcBlock* FindBlockContainingAddress(const NetworkNode& node, std::string_view address);

}  // namespace orvek::model
