// Tasks that reach a PLC, on the emulated 760 against a server of an independent Modbus library:
// a value fetched, changed and written back, a bit of a register, and the block copies.

#include <gtest/gtest.h>

#include "studio/model/tag.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/modbus/modbus_server.h"

namespace orvek::firmware {
namespace {

/// A tag of a new block of `words` registers from `address`.
model::TagId AddTag(model::Application& app, model::NetworkNode& node, const std::string& address,
                    std::uint8_t words, formats::DataKind kind = formats::DataKind::Register,
                    std::uint8_t bit = 0) {
  // The prefix is the first character of the address, so "400001" gives "4". The reference points
  // into the node's blocks and is read only for the tag made right below, before another insert.
  const model::PlcBlock& block =
      model::InsertBlockSorted(node, {.start = address,
                                      .size = words,
                                      .registerType = '2',
                                      .name = "block " + address,
                                      .registerPrefix = address.substr(0, 1)});
  // A bit tag gets the suffix "_b", so its name differs from that of a whole-register tag at the
  // same address.
  const bool registerBit = kind == formats::DataKind::RegisterBit;
  return app.tags
      .InsertTagSorted(
          model::InitTagRecord(kind, formats::TagAccess::ReadWrite, address, bit,
                               "Tag " + address + (registerBit ? "_b" : ""), registerBit ? 0 : 2, 0,
                               node, block.registerPrefix, block.id),
          app.nodes)
      .id;
}

// Returns a reference into app.nodes, so edits through it change the application itself. With no
// PLC among the nodes it falls back to the panel's own node.
model::NetworkNode& PlcNode(model::Application& app) {
  for (model::NetworkNode& node : app.nodes) {
    if (node.IsPlc()) return node;
  }
  return *app.nodes.FindOwnPanelNode();
}

TEST(RuntimePlcTasks, ChangeBitsAndCopyBlocksOfAPlc) {
  model::Application app = test::MakeApplication({});
  model::NetworkNode& plc = PlcNode(app);
  // The server counts holding registers from 0: 400001 is its register 0, 400005 is 4, 400011 is
  // 10 and 400021 is 20.
  const model::TagId counter = AddTag(app, plc, "400001", 1);
  const model::TagId flags = AddTag(app, plc, "400002", 1, formats::DataKind::RegisterBit, 3);
  const model::TagId recipe = AddTag(app, plc, "400005", 4);
  const model::TagId target = AddTag(app, plc, "400011", 4);
  const model::TagId clock = AddTag(app, plc, "400021", 8);
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  const model::BlockId panelBlock =
      own.blocks.Append({.start = "D0000", .size = 4, .registerPrefix = "D"}).id;
  const model::TagId d0 =
      app.tags
          .InsertTagSorted(
              model::InitTagRecord(formats::DataKind::Register, formats::TagAccess::ReadWrite,
                                   "D0000", 0, "Recipe", 2, 0, own, "D", panelBlock),
              app.nodes)
          .id;

  // The screen and its task list are references into app, so all tasks must be added before app is
  // moved into the image build.
  model::Screen& screen = *app.screens.FindScreenByNumber(1);
  model::TaskList& before = screen.List(model::ScreenPhase::BeforeShowing);
  model::Task add = model::Task::Of(formats::TaskCode::Add);
  add.tagA = counter;
  add.constant = 5;
  before.push_back(add);
  model::Task bit = model::Task::Of(formats::TaskCode::Bit, 0);
  bit.tagA = flags;
  before.push_back(bit);
  // In both block copies tagA is the destination and tagB the source. This one must come before
  // the next, which sends on the four words it leaves from D0000.
  model::Task fetch = model::Task::Of(formats::TaskCode::CopyPlcBlockToPanel);
  fetch.tagA = d0;
  fetch.tagB = recipe;
  fetch.value = 4;
  before.push_back(fetch);
  model::Task send = model::Task::Of(formats::TaskCode::CopyPanelBlock);
  send.tagA = target;
  send.tagB = d0;
  send.value = 4;
  before.push_back(send);
  // The clock goes last because the wait below takes its month register as the sign that the list
  // has run.
  model::Task time = model::Task::Of(formats::TaskCode::CopyClockToPlc);
  time.tagA = clock;
  before.push_back(time);

  const orvek::test::TemporaryHome home;
  const test::ApplicationImages images = test::BuildApplicationImages(home, std::move(app));
  test::RunningPanel panel(images);
  orvek::test::ModbusServer server(panel.Port1(), 1);
  server.Holding(0, 10);
  server.Holding(1, 0x00F0);
  for (int i = 0; i < 4; ++i) server.Holding(4 + i, static_cast<std::uint16_t>(100 + i));
  // Register 24 is the month, never 0 once written, while an hour or minute may be. After 150
  // steps the loop gives up without failing, and the checks below report what is missing.
  for (int step = 0; step < 150 && server.HoldingOf(24) == 0; ++step) panel.Run(100);

  // 10 + 5 = 15 also shows that the task ran just once, as a second pass would leave 20.
  EXPECT_EQ(server.HoldingOf(0), 15) << "read, added to and written back";
  EXPECT_EQ(server.HoldingOf(1), 0x00F8) << "one bit set, the others as the PLC held them";
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(server.HoldingOf(10 + i), 100 + i)
        << "the PLC block went to D0 and back, register " << i;
  }
  // The clock's seven registers: hour, minute, second, date, month, year, day of the week.
  EXPECT_LE(server.HoldingOf(20), 23);
  // The lower bounds matter here: a register still at 0 would pass the hour check but not this
  // one.
  EXPECT_GE(server.HoldingOf(23), 1) << "a date";
  EXPECT_LE(server.HoldingOf(23), 31);
  EXPECT_GE(server.HoldingOf(24), 1) << "a month";
  EXPECT_LE(server.HoldingOf(24), 12);
}

}  // namespace
}  // namespace orvek::firmware
