/*
 * Fills an emulated board's flash directly, with no download run, and builds a two-node
 * application image that can go into it. Application and ladder pass through one helper that adds
 * the trailer, while the firmware image is copied in raw.
 */
#include "tests/firmware/h/unit_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "formats/check_byte.h"
#include "tests/firmware/760/support/plc_application.h"

namespace orvek::emulator::oki::test {

// `bytes` must end before the area's trailer; flash between the two keeps its old contents, and
// length and check cover `bytes` alone.
void InstallArea(BoardOki& unit, const formats::FlashArea& area,
                 std::span<const std::uint8_t> bytes) {
  const std::span<std::uint8_t> flash = unit.Flash().Contents();
  std::ranges::copy(bytes, flash.begin() + area.start);
  formats::AreaTrailer trailer;
  trailer.length = static_cast<std::uint32_t>(bytes.size());
  trailer.check = formats::CheckByte(bytes);
  std::memcpy(&flash[area.TrailerAddress()], &trailer, sizeof trailer);
}

void InstallH140(BoardOki& unit, std::span<const std::uint8_t> application) {
  static constexpr std::uint8_t kReturningLadder[] = {0x1E, 0xFF, 0x2F, 0xE1};
  InstallArea(unit, formats::kOkiFlashMap.application, application);
  InstallArea(unit, formats::kOkiFlashMap.ladder, kReturningLadder);
  std::ifstream file(ORVEK_FWH140IMG, std::ios::binary);
  const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(file), {}};
  // A file that cannot be opened also reads as empty. The assertion leaves only this function, so
  // the caller runs on with application and ladder already installed.
  ASSERT_FALSE(image.empty()) << ORVEK_FWH140IMG;
  std::ranges::copy(image, unit.Flash().Contents().begin() + formats::kOkiFlashMap.firmware.start);
}

std::vector<std::uint8_t> TwoNodeApplication(const orvek::test::TemporaryHome& home) {
  firmware::test::PlcApplication plan{
      .nodes = {1, 2},
      .shown = {{.address = "400005", .node = 1, .rect = {0, 0, 30, 7}},
                {.address = "400001", .node = 2, .rect = {0, 10, 30, 17}}},
      .responseTimeoutMs = 500,
      .retries = 0,
      .product = 509};
  model::Application app = firmware::test::MakeApplication(plan);
  // The plan's 500 ms and 0 retries are its only timing, so node 2 gets its own 10 ms and 2
  // retries afterwards, before the image is made.
  for (model::NetworkNode& node : app.nodes) {
    if (node.IsPlc() && node.address == 2) node.timing = {.responseTimeoutMs = 10, .retryCount = 2};
  }
  return firmware::test::ApplicationImage(home, std::move(app));
}

}  // namespace orvek::emulator::oki::test
