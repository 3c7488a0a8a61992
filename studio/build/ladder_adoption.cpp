#include "studio/build/ladder_adoption.h"

#include "ladder/block/block_file.h"
#include "studio/build/ladder_operand_tags.h"

namespace orvek::build {

Result<model::Task> AdoptLadderBlock(model::Application& app,
                                     const ladder::LadderBlockLibrary& library,
                                     std::string_view name, std::string_view previous) {
  const auto blocks = library.Read();
  ORVEK_TRY(blocks);
  const ladder::LadderLibraryEntry* entry = blocks->Find(name);
  if (entry == nullptr) return Failure("PLC logic block is not selected");
  // The whole length of the code counts, not its low 16 bits.
  if (!entry->IsCompiled()) {
    return Failure("This logic block is not compiled, hence can not be added.");
  }
  // Nothing is marked until the block's tags are known to have a place in the project.
  const auto store = ladder::ReadBlockFile(entry->block.blockFile);
  if (!store) {
    return Failure("The ladder of this logic block can not be read, hence can not be added.");
  }
  ORVEK_TRY(CheckLadderTagNode(app));
  if (!previous.empty() && previous != name) {
    ORVEK_TRY(library.SetLibraryBlockUsedFlag(previous, false));
  }
  ORVEK_TRY(library.SetLibraryBlockUsedFlag(name, true));
  ORVEK_TRY(AddLadderOperandTags(app, LadderOperands(*store)));
  model::Task task;
  task.code = formats::TaskCode::RunLadderBlock;
  task.subCode = 0;
  task.text = std::string(name);
  return task;
}

}  // namespace orvek::build
