/*
 * Collects the device operands in a ladder block's cells and turns them into project tags. The
 * operands travel through a list file: WriteLadderOperandList scans the named block and writes the
 * file, and the folder form of AddLadderOperandTags reads it back and passes the operands to the
 * form that makes the tags. The writer must therefore run first, or the tags come from whatever
 * list the folder holds.
 */
#include "studio/build/ladder_operand_tags.h"

#include <string_view>

#include "ladder/block/block_file.h"
#include "ladder/block/working_files.h"
#include "platform/os/text.h"
#include "studio/model/system_tags.h"

namespace orvek::build {
namespace {

using model::DataKind;

struct OperandTag {
  std::string_view letters;
  DataKind kind;
  std::uint8_t byteCount;
  /// Of the block made for a tag that no block of the node covers.
  char blockFlag;
  std::uint8_t blockSize;
  /// A block of the node that covers the address takes the tag.
  bool joinsBlock;
};

// The first row that holds the operand's letter decides the tag, and a letter in no row gets none.
// A counter takes four bytes and a block size of 2, the other registers two bytes and 1.
constexpr OperandTag kOperandTags[] = {
    {"BXYs", DataKind::Coil, 0, '1', 1, false},
    {"C", DataKind::Register, 4, '2', 2, true},
    {"DJLMRSTU", DataKind::Register, 2, '2', 1, true},
};

}  // namespace

std::vector<ladder::Operand> LadderOperands(const ladder::LadderBlockStore& block) {
  std::vector<ladder::Operand> operands;
  const auto end = block.EndLine();
  // Without an END the whole grid is scanned.
  const int last = end ? *end : ladder::kLineCount - 1;
  for (int line = 0; line <= last; ++line) {
    for (int column = 0; column < ladder::kColumnCount; ++column) {
      const ladder::LadderCell& cell = block.Cell(column, line);
      if (!cell.TakesOperand() || ladder::IsBlankOperand(cell.operand)) continue;
      const ladder::Operand operand = ladder::ParseOperand(cell.operand);
      // An operand used in several cells is listed once for each of them.
      if (operand.letter != 0 && !operand.IsConstant()) operands.push_back(operand);
    }
  }
  return operands;
}

Status CheckLadderTagNode(const model::Application& app) {
  if (app.nodes.FindOwnPanelNode() == nullptr) {
    return Failure("The application has no node of its own for the ladder tags.");
  }
  return {};
}

Status AddLadderOperandTags(model::Application& app, const std::vector<ladder::Operand>& operands) {
  ORVEK_TRY(CheckLadderTagNode(app));
  model::NetworkNode* own = app.nodes.FindOwnPanelNode();
  for (const ladder::Operand& operand : operands) {
    // A pointer operand names a data register.
    const char letter = operand.letter == '@' ? 'D' : operand.letter;
    for (const OperandTag& row : kOperandTags) {
      if (row.letters.find(letter) == std::string_view::npos) continue;
      // The width is a minimum: D and 12 give D0012, and so does a pointer operand with 12, while
      // a number above 9999 keeps its fifth digit.
      const std::string address = os::Format("%c%04u", letter, operand.number);
      model::Tag tag = model::InitTagRecord(row.kind, model::TagAccess::ReadWrite, address, 0,
                                            address + "_Ladder", row.byteCount, 0, *own,
                                            std::string(1, letter), {});
      model::AddDefaultTag(app, *own, std::move(tag), row.blockFlag, row.blockSize, row.joinsBlock);
      break;
    }
  }
  return {};
}

Status WriteLadderOperandList(const ladder::LadderBlockLibrary& library, std::string_view name) {
  const auto blocks = library.Read();
  ORVEK_TRY(blocks);
  const ladder::LadderLibraryEntry* entry = blocks->Find(name);
  if (entry == nullptr) return Failure("PLC logic block is not selected");
  // The block file is read before the list is touched, so a failure leaves the earlier list in
  // place.
  const auto store = ladder::ReadBlockFile(entry->block.blockFile);
  if (!store) {
    return Failure("The ladder of this logic block can not be read, hence can not be added.");
  }
  return ladder::WriteLadderOperandList(library.File().parent_path() / ladder::kOperandListName,
                                        LadderOperands(*store));
}

Status AddLadderOperandTags(model::Application& app, const Path& folder) {
  const auto operands = ladder::ReadLadderOperandList(folder / ladder::kOperandListName);
  ORVEK_TRY(operands);
  return AddLadderOperandTags(app, *operands);
}

}  // namespace orvek::build
