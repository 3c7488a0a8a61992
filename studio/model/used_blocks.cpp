/*
 * Works out on demand which PLC blocks the tags in use need, and how many words and bytes such a
 * list takes. Both list builders feed a BlockCollector, which filters tags and keeps block ids in
 * a set; Take then walks the nodes to turn that set into an ordered list. Tags of tasks pass
 * TaskCountsTagBlocks first, while other tags go straight to AddTag. The word counts and the
 * yes/no questions build on those two lists, so they follow the same filters.
 */
#include "studio/model/used_blocks.h"

#include <algorithm>
#include <unordered_set>

#include "studio/model/tag_references.h"

namespace orvek::model {

bool TaskCountsTagBlocks(const Task& task) {
  switch (task.code) {
    case TaskCode::Bit:
      // Compared as a raw number: any sub code other than Toggle counts, even one that BitAction
      // does not name.
      return task.subCode != static_cast<std::uint8_t>(formats::BitAction::Toggle);
    case TaskCode::Copy:
    case TaskCode::Swap:
    case TaskCode::CopyToDevice:
    case TaskCode::Wait:
      return true;
    default:
      return false;
  }
}

namespace {

/// Collects blocks and hands them out in node and block order.
class BlockCollector {
 public:
  explicit BlockCollector(const Application& app) : app_(app) {}

  // A tag that no longer exists, or whose block its node no longer has, is dropped silently, so a
  // dangling reference adds no block.
  void AddTag(TagId id) {
    const Tag* tag = app_.FindTag(id);
    if (tag == nullptr) return;
    const NetworkNode* node = app_.GetTagNode(*tag);
    // The panel's own memory is not polled.
    if (node == nullptr || node->IsOwn() || !node->blocks.Contains(tag->block)) return;
    used_.insert(tag->block.value);
  }

  /// A task's tags that it reads; a tag that is only written makes no block read.
  void AddTask(const Task& task) {
    if (!TaskCountsTagBlocks(task)) return;
    // The access check is made per tag: a Copy whose tagB is write-only still adds the block of
    // tagA.
    for (const TagId id : {task.tagA, task.tagB}) {
      const Tag* tag = app_.FindTag(id);
      if (tag != nullptr && tag->access != TagAccess::WriteOnly) AddTag(id);
    }
  }

  // The order comes from walking the nodes, because iterating an unordered_set gives no fixed
  // order. The set also absorbs repeats: ten tags in one block yield one entry.
  BlockList Take() const {
    BlockList blocks;
    for (const NetworkNode& node : app_.nodes) {
      for (const PlcBlock& block : node.blocks) {
        if (used_.contains(block.id.value)) blocks.push_back(block.id);
      }
    }
    return blocks;
  }

 private:
  const Application& app_;
  std::unordered_set<std::uint32_t> used_;
};

/// The tasks whose tags are the ones of a use. The walk visits tag A and then tag B of each task;
/// it is enough to look at the task through either.
template <typename Lists>
void AddTasks(BlockCollector& collector, const Lists& lists) {
  for (const TaskList& list : lists) {
    for (const Task& task : list) collector.AddTask(task);
  }
}

}  // namespace

BlockList GlobalUsedBlocks(const Application& app) {
  BlockCollector collector(app);
  ForEachTagReference(app, [&](TagId tag, const TagUse& use) {
    // References from other places are passed over here. Tasks are taken from their lists below,
    // where the task code and the tag's access can be checked.
    if (use.place == TagPlace::AlarmGroup || use.place == TagPlace::Logger) collector.AddTag(tag);
  });
  AddTasks(collector,
           std::array{app.List(ApplicationList::PowerOn), app.List(ApplicationList::Global)});
  for (const KeyTaskLists& key : app.globalKeys) AddTasks(collector, key.lists);
  return collector.Take();
}

BlockList ScreenUsedBlocks(const Application& app, const Screen& screen) {
  BlockCollector collector(app);
  const bool ev3 = app.IsEv3();
  for (const auto& object : screen.objects) {
    object->ForEachTag([&](TagId tag, ObjectTagRole role, bool booksBlock) {
      // The object itself says through this flag whether a reference needs a polled block.
      if (!booksBlock) return;
      // The older models' data entries read their value with the entry, not by polling.
      if (role == ObjectTagRole::Value && !ev3 &&
          (object->Kind() == ObjectTypeCode::CoilEntry ||
           object->Kind() == ObjectTypeCode::RegisterEntry)) {
        return;
      }
      collector.AddTag(tag);
    });
    // Phase and number are ignored: a task needs its blocks whichever event runs it.
    object->ForEachTaskList([&](const TaskList& list, KeyPhase, int) {
      for (const Task& task : list) collector.AddTask(task);
    });
  }
  AddTasks(collector, screen.taskLists);
  for (const KeyTaskLists& key : screen.keys) AddTasks(collector, key.lists);
  return collector.Take();
}

bool ScreenUsesBlock(const Application& app, const Screen& screen, BlockId block) {
  // The whole list is built again for one answer; to test many blocks, build the list once and
  // search that.
  const BlockList blocks = ScreenUsedBlocks(app, screen);
  return std::find(blocks.begin(), blocks.end(), block) != blocks.end();
}

bool IsBlockReferencedByApplication(const Application& app, BlockId block) {
  const BlockList blocks = GlobalUsedBlocks(app);
  return std::find(blocks.begin(), blocks.end(), block) != blocks.end();
}

int UsedBlockWords(const Application& app, const BlockList& blocks) {
  int words = 0;
  for (const BlockId id : blocks) {
    // An id that no node has any more adds nothing.
    if (const PlcBlock* block = app.nodes.FindBlock(id)) words += block->size;
  }
  return words;
}

int ScreenUsedBlockWords(const Application& app, const Screen& screen) {
  return UsedBlockWords(app, ScreenUsedBlocks(app, screen));
}

int GlobalUsedBlockWords(const Application& app) {
  return UsedBlockWords(app, GlobalUsedBlocks(app));
}

std::size_t BlockListLength(const Application& app, const BlockList& blocks) {
  std::size_t length = 0;
  // With three blocks in one node and one in another, an id above 500 gives (6 + 6) + (2 + 6) = 20
  // bytes, and a lower one (6 + 3) + (2 + 3) = 14.
  const std::size_t head = app.productId > 500 ? 6 : 3;
  for (const NetworkNode& node : app.nodes) {
    const auto count = static_cast<std::size_t>(std::count_if(
        blocks.begin(), blocks.end(), [&](BlockId id) { return node.blocks.Contains(id); }));
    if (count != 0) length += 2 * count + head;
  }
  return length;
}

}  // namespace orvek::model
