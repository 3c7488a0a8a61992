/*
 * Adds an address block through the dialog and then tries to delete a block that still holds a
 * tag. The project, the register type and the used block are built first, because the dialog
 * limits a new block by the type's range and guards a block by its tags.
 */
#include "studio/tags/tag_blocks_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "tests/studio/model/fixtures.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"

namespace orvek::tags {
namespace {

using test::Child;
using test::Click;
using test::Type;

TEST(TagBlocks, AddsABlockAndKeepsOneThatHoldsTags) {
  model::Application app = model::sample::Bare(523);
  model::NetworkNode& plc = model::sample::AddPlcNode(app, model::Port::Com1, 1, 9);
  model::RegisterType holding;
  holding.name = "Holding Register";
  holding.prefix = "4";
  holding.parts.push_back({.radix = 'D', .digits = 5, .first = "00001", .last = "09999"});
  holding.maxBlockSizeText = "16";
  model::AddressBook addresses;
  addresses.Set(plc.id, {holding});
  // This block gets a tag at 400002, which is what later keeps it from being deleted.
  const model::PlcBlock& used = model::sample::AddBlock(plc, "400001", 4, "4");
  model::sample::AddTag(app, plc, used, "400002", "Speed");
  test::ScriptedPrompts prompts;
  TagBlocksDialog dialog(nullptr, app, prompts, addresses, plc.id);
  test::Open(dialog);
  auto& list = Child<QTreeWidget>(dialog, "blocks");
  ASSERT_EQ(list.topLevelItemCount(), 1);

  Click(dialog, "add");
  Type(dialog, "part1", "09990");
  // The range ends at 09999, so 09999 - 09990 + 1 = 10 addresses remain, fewer than the 16 that
  // the type allows.
  EXPECT_EQ(Child<QLineEdit>(dialog, "size").text(), "10") << "ten addresses are left";
  Click(dialog, "sizeDown");
  Type(dialog, "name", "Tail");
  test::SavePicture(dialog, "orvek32_tag_blocks");
  Click(dialog, "ok");
  ASSERT_EQ(list.topLevelItemCount(), 2);
  // The listed address is the prefix 4 followed by the digits 09990. The size went from 10 to 9
  // with one step down and is shown with three digits.
  EXPECT_EQ(list.topLevelItem(1)->text(0), "409990");
  EXPECT_EQ(list.topLevelItem(1)->text(1), "009");
  EXPECT_EQ(list.topLevelItem(1)->text(2), "Tail");

  list.setFocus();
  // Adding the new block may have moved the current row, so the row with the tag is chosen
  // explicitly before the key is pressed.
  list.setCurrentItem(list.topLevelItem(0));
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(prompts.Last(), "Tags are defined for this block hence can not be deleted");
  EXPECT_EQ(plc.blocks.size(), 2u);
}

}  // namespace
}  // namespace orvek::tags
