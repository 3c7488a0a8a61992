// What the section writers and readers of the application file share while one file is written
// or read. Only this folder sees it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "formats/older_records.h"
#include "formats/tag_reference.h"
#include "platform/os/bytes.h"
#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "platform/os/status.h"
#include "studio/appfile/object_records.h"
#include "studio/model/application.h"
#include "studio/model/tag_numbering.h"
#include "studio/model/tag_operand.h"

namespace orvek::appfile {

/// The record forms that a model's files use.
struct Generation {
  model::ProductId id = 0;
  bool ev3 = false;       ///< The EV3 generation and later: ports, `TagReference`s, extensions.
  bool newerIds = false;  ///< Product ids above 500: even records, two-byte record lengths.
  bool touch = false;

  static Generation Of(model::ProductId id);
  std::size_t HeaderSize() const;
};

/// Which sections a model's image has.
bool HasSection(const Generation& generation, formats::Section section);

/// The fields that are too small for what they must hold. A field that the file itself needs
/// stops every write; one that only the panel reads stops the download and the simulation.
class FieldLimits {
 public:
  enum class Need : std::uint8_t { File, Panel };

  /// The value, cut to the field, after noting a value that does not fit.
  std::uint32_t Fit(std::uint64_t value, unsigned bytes, Need need, std::string_view what);
  std::uint8_t Byte(std::uint64_t value, Need need, std::string_view what) {
    return static_cast<std::uint8_t>(Fit(value, 1, need, what));
  }
  std::uint16_t Word(std::uint64_t value, Need need, std::string_view what) {
    return static_cast<std::uint16_t>(Fit(value, 2, need, what));
  }

  /// Notes a failure that stops every write, such as a file that could not be read.
  void Refuse(Refusal refusal) {
    if (!file_) file_ = std::move(refusal);
  }

  /// The first field that is too big for a write for that purpose.
  Status Check(bool forPanel) const;

 private:
  std::optional<Refusal> file_;
  std::optional<Refusal> panel_;
};

struct WriteContext {
  const model::Application& app;
  Generation generation;
  const model::TagNumbering& numbering;
  model::TagOperands& operands;
  ObjectRecords& objects;
  FieldLimits& limits;
  const os::Installation& installation;

  /// All zeros for a tag that is not set.
  formats::StoredTagReference Stored(model::TagId tag) const;
  formats::TagReference Operand(model::TagId tag, const model::Screen* screen) const;
  formats::TagParameter Parameter(model::TagId tag, const model::Screen* screen) const {
    return {Stored(tag), Operand(tag, screen)};
  }
  /// The four bytes of the models before EV3, which name the node by its address alone. EV3
  /// files are written in today's forms only.
  formats::OlderTagReference Older(model::TagId tag) const;
};

/// The text of every refusal of a file that cannot be what it claims.
inline constexpr std::string_view kDamagedFile =
    "The application file is damaged or incomplete, hence can not load application.";
Refusal Damaged();

struct ReadContext {
  model::Application& app;
  Generation generation;
  std::uint8_t revision = 0;
  const os::Installation& installation;
  ObjectRecords& objects;
  os::Prompts& prompts;

  /// The tags and blocks by the positions that the node section gave them.
  std::map<std::tuple<formats::Port, std::uint16_t, std::uint16_t, std::uint8_t>, model::TagId>
      tags;
  std::map<std::tuple<formats::Port, std::uint16_t, std::uint16_t>, model::BlockId> blocks;
  /// The application's block list as the file gives it.
  std::vector<model::BlockId> globalBlocks;

  std::optional<model::TagId> FindTag(const formats::StoredTagReference& reference) const;
  /// The older form; on models older than EV3 the whole node byte is the address.
  std::optional<model::TagId> FindOlderTag(const formats::OlderTagReference& reference,
                                           bool withPort = true) const;
  std::optional<model::BlockId> FindBlock(formats::Port port, std::uint16_t address,
                                          std::uint16_t number) const;

  /// Whether the records name nodes by port and address, as EV3 files from revision 8 do.
  bool PortsStand() const {
    return generation.ev3 && revision >= formats::kFirstRevisionWithCurrentRecords;
  }
};

/// A writer for a part whose length is written before it: counting when `out` counts.
inline ByteWriter Beside(const ByteWriter& out) {
  return out.IsCounting() ? ByteWriter::Counting() : ByteWriter();
}
/// Appends what a writer made by `Beside` holds.
inline void Append(ByteWriter& out, const ByteWriter& part) {
  if (out.IsCounting()) {
    out.Fill(part.Size());
  } else {
    out.Put(part.Data());
  }
}

/// Reads a section that must end where its length says; refuses a short one.
template <typename Body>
Status ReadExactly(ByteReader& in, std::size_t length, Body&& body) {
  const ByteView bytes = in.Take(length);
  if (!in.Ok()) return Damaged();
  ByteReader section(bytes);
  ORVEK_TRY(body(section));
  if (!section.Ok()) return Damaged();
  return {};
}

}  // namespace orvek::appfile
