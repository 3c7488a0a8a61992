// An h140 unit's flash as downloads leave it: each area whole, with its length and check words.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "emulator/boards/oki/board_oki.h"
#include "formats/flash_map.h"
#include "tests/support/folders.h"

namespace orvek::emulator::oki::test {

void InstallArea(BoardOki& unit, const formats::FlashArea& area,
                 std::span<const std::uint8_t> bytes);
/// The shipped linked image, a ladder that only returns, and `application`.
void InstallH140(BoardOki& unit, std::span<const std::uint8_t> application);

/// An h140 application that reads holding register 40001 of Modbus nodes 1 and 2 on port 1 at
/// 19,200 baud: node 1's own settings wait 500 ms for one try, node 2's, the last, 10 ms for two
/// retries.
std::vector<std::uint8_t> TwoNodeApplication(const orvek::test::TemporaryHome& home);

}  // namespace orvek::emulator::oki::test
