// Which PLC blocks the panel reads: those of the whole application, read all the time, and those
// of each screen, read while it shows. The lists are derived from what refers to tags; nothing
// keeps them.
#pragma once

#include <vector>

#include "studio/model/application.h"

namespace orvek::model {

/// Blocks in node order and, within a node, in block order. Each block appears once.
using BlockList = std::vector<BlockId>;

/// The tags of a task make their blocks read: bit operations other than toggling, copies, swaps,
/// copies to the STR or LEDs, and waits.
bool TaskCountsTagBlocks(const Task& task);

/// The blocks of the tags that the application reads outside screens: its counting tasks of the
/// power-on and global lists and of the global keys, the alarm groups and the logger.
BlockList GlobalUsedBlocks(const Application& app);

/// The blocks of the tags that a screen reads: what its objects show or enter, their animations,
/// and the counting tasks of its lists, its keys and its touch objects.
BlockList ScreenUsedBlocks(const Application& app, const Screen& screen);

bool ScreenUsesBlock(const Application& app, const Screen& screen, BlockId block);
/// The application reads the block outside screens.
bool IsBlockReferencedByApplication(const Application& app, BlockId block);

/// The sum of the blocks' sizes in words.
int UsedBlockWords(const Application& app, const BlockList& blocks);
/// The words of the blocks that a screen reads by itself, and of those read outside screens;
/// the panel reads the two together while the screen shows.
int ScreenUsedBlockWords(const Application& app, const Screen& screen);
int GlobalUsedBlockWords(const Application& app);

/// The length of a block list in the image: for each node with blocks in it, 2 x c + 6 bytes
/// (2 x c + 3 on product ids up to 500).
std::size_t BlockListLength(const Application& app, const BlockList& blocks);

}  // namespace orvek::model
