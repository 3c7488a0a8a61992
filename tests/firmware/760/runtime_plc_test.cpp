// Tasks that reach a PLC, on the emulated 760 against a server of an independent Modbus library:
// a value fetched, changed and written back, a bit of a register, and the block copies.

#include <gtest/gtest.h>
#include <modbus/modbus.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "studio/model/tag.h"
#include "tests/firmware/760/support/plc_application.h"

namespace orvek::firmware {
namespace {

/// Holding registers at address 1 of the panel's port 1, served in a thread of their own.
class HoldingServer {
 public:
  explicit HoldingServer(const Path& port) {
    context_ = modbus_new_rtu(port.c_str(), 19200, 'N', 8, 1);
    EXPECT_NE(context_, nullptr);
    modbus_set_slave(context_, 1);
    mapping_ = modbus_mapping_new(0, 0, 64, 0);
    EXPECT_EQ(modbus_connect(context_), 0) << modbus_strerror(errno);
    modbus_set_indication_timeout(context_, 0, 50000);
    thread_ = std::thread([this] {
      std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
      while (!stop_) {
        const int length = modbus_receive(context_, request);
        if (length <= 0) continue;
        const std::lock_guard lock(mutex_);
        modbus_reply(context_, request, length, mapping_);
      }
    });
  }
  ~HoldingServer() {
    stop_ = true;
    thread_.join();
    modbus_close(context_);
    modbus_mapping_free(mapping_);
    modbus_free(context_);
  }
  void Set(int index, std::uint16_t value) {
    const std::lock_guard lock(mutex_);
    mapping_->tab_registers[index] = value;
  }
  std::uint16_t Get(int index) {
    const std::lock_guard lock(mutex_);
    return mapping_->tab_registers[index];
  }

 private:
  modbus_t* context_ = nullptr;
  modbus_mapping_t* mapping_ = nullptr;
  std::mutex mutex_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

/// A tag of a new block of `words` registers from `address`.
model::TagId AddTag(model::Application& app, model::NetworkNode& node, const std::string& address,
                    std::uint8_t words, formats::DataKind kind = formats::DataKind::Register,
                    std::uint8_t bit = 0) {
  const model::PlcBlock& block =
      model::InsertBlockSorted(node, {.start = address,
                                      .size = words,
                                      .registerType = '2',
                                      .name = "block " + address,
                                      .registerPrefix = address.substr(0, 1)});
  const bool registerBit = kind == formats::DataKind::RegisterBit;
  return app.tags
      .InsertTagSorted(
          model::InitTagRecord(kind, formats::TagAccess::ReadWrite, address, bit,
                               "Tag " + address + (registerBit ? "_b" : ""), registerBit ? 0 : 2, 0,
                               node, block.registerPrefix, block.id),
          app.nodes)
      .id;
}

model::NetworkNode& PlcNode(model::Application& app) {
  for (model::NetworkNode& node : app.nodes) {
    if (node.IsPlc()) return node;
  }
  return *app.nodes.FindOwnPanelNode();
}

TEST(RuntimePlcTasks, ChangeBitsAndCopyBlocksOfAPlc) {
  model::Application app = test::MakeApplication({});
  model::NetworkNode& plc = PlcNode(app);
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

  model::Screen& screen = *app.screens.FindScreenByNumber(1);
  model::TaskList& before = screen.List(model::ScreenPhase::BeforeShowing);
  model::Task add = model::Task::Of(formats::TaskCode::Add);
  add.tagA = counter;
  add.constant = 5;
  before.push_back(add);
  model::Task bit = model::Task::Of(formats::TaskCode::Bit, 0);
  bit.tagA = flags;
  before.push_back(bit);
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
  model::Task time = model::Task::Of(formats::TaskCode::CopyClockToPlc);
  time.tagA = clock;
  before.push_back(time);

  const orvek::test::TemporaryHome home;
  const test::ApplicationImages images = test::BuildApplicationImages(home, std::move(app));
  test::RunningPanel panel(images);
  HoldingServer server(panel.Port1());
  server.Set(0, 10);
  server.Set(1, 0x00F0);
  for (int i = 0; i < 4; ++i) server.Set(4 + i, static_cast<std::uint16_t>(100 + i));
  for (int step = 0; step < 150 && server.Get(24) == 0; ++step) panel.Run(100);

  EXPECT_EQ(server.Get(0), 15) << "read, added to and written back";
  EXPECT_EQ(server.Get(1), 0x00F8) << "one bit set, the others as the PLC held them";
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(server.Get(10 + i), 100 + i) << "the PLC block went to D0 and back, register " << i;
  }
  // The clock's seven registers: hour, minute, second, date, month, year, day of the week.
  EXPECT_LE(server.Get(20), 23);
  EXPECT_GE(server.Get(23), 1) << "a date";
  EXPECT_LE(server.Get(23), 31);
  EXPECT_GE(server.Get(24), 1) << "a month";
  EXPECT_LE(server.Get(24), 12);
}

}  // namespace
}  // namespace orvek::firmware
