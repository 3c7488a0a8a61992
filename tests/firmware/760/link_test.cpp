#include <gtest/gtest.h>

#include "formats/board_760.h"
#include "formats/flash_map.h"
#include "studio/build/linker_scripts.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/support/folders.h"

namespace orvek::firmware {
namespace {

using build::LinkerMap;
using test::SymbolAddress;

TEST(ModelFolder, LinksByTheBuildsScriptInBothOrientations) {
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    orvek::test::TemporaryFolder folder;
    const test::PanelImages images = test::LinkPanelImages(folder.Get(), vertical);
    ASSERT_FALSE(images.firmware.empty());
    const Path& elf = images.firmwareElf;
    // The boot loader forwards the processor's vectors to the firmware's first eight words.
    EXPECT_EQ(SymbolAddress(elf, "FirmwareVectors"), formats::kLargeFlashMap.firmware.start);
    EXPECT_TRUE(SymbolAddress(elf, "Reset_Handler"));
    EXPECT_EQ(SymbolAddress(elf, "CounterRegister"),
              build::SharedRegisterAddress(LinkerMap::Panel760));
    // Initialised data are copied word by word, and the fast code fits its 2 KB.
    const auto data = SymbolAddress(elf, "_data");
    const auto source = SymbolAddress(elf, "end");
    const auto fastStart = SymbolAddress(elf, "_deststart");
    const auto fastEnd = SymbolAddress(elf, "_destend");
    ASSERT_TRUE(data && source && fastStart && fastEnd);
    EXPECT_EQ(*data % 4, 0u);
    EXPECT_EQ(*source % 4, 0u);
    EXPECT_LE(*fastEnd - *fastStart, 2048u);
    // The tables, zeroed and initialised data end far below the stacks, which the start-up code
    // puts at the top of the firmware's first 2 MB of SDRAM.
    const auto dataEnd = SymbolAddress(elf, "_edata");
    ASSERT_TRUE(dataEnd);
    EXPECT_LT(*dataEnd, formats::board760::kSdramBase + 0x100000);
  }
}

TEST(ModelFolder, SharesItsCoilsAndRegistersWithTheLadderImage) {
  orvek::test::TemporaryFolder folder;
  test::LinkPanelImages(folder.Get(), false);
  const Path ladder = folder / "ladder.elf";
  const Path firmware = folder / "firmware.elf";
  for (const char* area : {"CounterRegister", "Data_Reg_Arry", "Sys_Reg_Arry", "InternalCoil",
                           "SystemCoil", "SLV_REN"}) {
    EXPECT_EQ(SymbolAddress(ladder, area), SymbolAddress(firmware, area)) << area;
  }
  EXPECT_EQ(SymbolAddress(ladder, "ExecuteLogic"), formats::kLargeFlashMap.ladder.start);
}

}  // namespace
}  // namespace orvek::firmware
