#pragma once

#include <string>
#include <vector>

#include "ladder/block/block_store.h"

namespace orvek::test {

/// A block drawn as text, a string for each line, with END on the line after the last.
///
/// The words of a line are its cells from column 1 on:
///
///     X12  /X12          a normally open and a normally closed contact
///     -  .               a horizontal link and an empty cell
///     TON-N(K5,T31)      an instruction by its mnemonic, with the operands it has
///     OUT() RISE() FALL()   the output coil and the edges, which have no mnemonic
///
/// A leading '|' adds a vertical link along the cell's left edge. Horizontal links lead on to an
/// output. The lower lines of a counter name only the cells left of it. Operands are stored as
/// typed, filling their fields from the right.
ladder::LadderBlockStore DrawnBlock(const std::vector<std::string>& lines);

}  // namespace orvek::test
