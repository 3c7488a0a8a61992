// The dialogs in which the engineer writes rung comments and the comments of operands.
#pragma once

#include "ladder/block/block_store.h"

class QWidget;

namespace orvek::ladder {

/// Each returns true when a comment was changed.
bool RungCommentDialog(QWidget* parent, LadderBlockStore& block, int line);
/// A grid of every line that ends in an output, with its comment.
bool RungCommentsGridDialog(QWidget* parent, LadderBlockStore& block);
/// Offers the two grids; true when either changed a comment.
bool CommentWindowDialog(QWidget* parent, LadderBlockStore& block);
/// A grid of every operand of the block, with its four comment lines.
bool TagCommentsGridDialog(QWidget* parent, LadderBlockStore& block);
/// A grid of every operand of the block with its three synonyms and four comment lines, walked
/// with Previous and Next.
bool TagSynonymDialog(QWidget* parent, LadderBlockStore& block);

}  // namespace orvek::ladder
