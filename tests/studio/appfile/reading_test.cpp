// What the reader makes of files that it is not simply given back: uploads, protected projects,
// the older models' node addresses.

#include <gtest/gtest.h>

#include <algorithm>

#include "studio/appfile/application_file.h"
#include "studio/appfile/compile.h"
#include "studio/appfile/image_context.h"
#include "studio/model/plc_catalogue.h"
#include "tests/studio/appfile/projects.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::appfile {
namespace {

using orvek::test::Must;
using orvek::test::RefusalText;

Bytes Written(const model::Application& app, test::Services& services) {
  return Must(WriteApplicationImage(app, OutputKind::Project, services.Get()));
}

TEST(Upload, NamesWhatTheTrailerWouldHaveNamed) {
  test::Services services;
  test::InstallModbusDriver(services.home, 509);
  model::Application app = test::FullProject(509);
  app.unit.downloadTagNames = false;
  const OpenedImage opened =
      Must(ReadApplicationImage(Written(app, services), true, services.Get()));
  const model::Application& uploaded = opened.app;
  EXPECT_EQ(uploaded.nodes.FindOwnPanelNode()->name, "Opertator Panel");
  EXPECT_EQ(uploaded.nodes.FindPlcNodeOnPort(formats::Port::Com1)->name, "Com1 : Node1");
  EXPECT_EQ(uploaded.tags.front().name, "Tag1");
  EXPECT_EQ(uploaded.screens.FindScreenByNumber(2)->name, "Screen2");
  EXPECT_EQ(uploaded.title, "");
}

TEST(Upload, KeepsTheTagNamesThatThePanelHolds) {
  test::Services services;
  test::InstallModbusDriver(services.home, 509);
  const model::Application app = test::FullProject(509);
  const OpenedImage opened =
      Must(ReadApplicationImage(Written(app, services), true, services.Get()));
  ASSERT_EQ(opened.app.tags.size(), app.tags.size());
  for (std::size_t i = 0; i < app.tags.size(); ++i) {
    EXPECT_EQ(opened.app.tags[i].name, app.tags[i].name);
  }
  EXPECT_EQ(opened.app.screens.FindScreenByNumber(1)->name, "Main");
}

TEST(Trailer, AFileWithoutItOrWithADamagedMarkerOpensWithDefaultNamesAndSaysSo) {
  // A 760 project "Line 3" by "Commissioning", cut after its panel part, or with its marker
  // changed by one bit.
  for (const char* fixture : {"no_trailer.ovk", "damaged_marker.ovk"}) {
    SCOPED_TRACE(fixture);
    test::Services services;
    const Bytes file = Must(os::ReadFile(Path(ORVEK_PROJECT_FIXTURES) / fixture));
    const OpenedImage opened = Must(ReadApplicationImage(file, false, services.Get()));
    EXPECT_TRUE(opened.trailerMissing);
    EXPECT_EQ(opened.app.title, "");
    EXPECT_EQ(opened.app.author, "");
    ASSERT_NE(opened.app.nodes.FindOwnPanelNode(), nullptr);
    EXPECT_EQ(opened.app.nodes.FindOwnPanelNode()->name, "Opertator Panel");
  }
  test::Services services;
  const model::Application app = test::FullProject(523);
  test::InstallModbusDriver(services.home, 523);
  EXPECT_FALSE(
      Must(ReadApplicationImage(Written(app, services), false, services.Get())).trailerMissing);
}

TEST(TagNames, LongerThanTheFieldAreCutAt44BothInTheProjectAndForThePanel) {
  test::Services services;
  test::InstallModbusDriver(services.home, 509);
  model::Application app = test::FullProject(509);
  const std::string name(50, 'n');
  app.tags[0].name = name;
  const Bytes image = Written(app, services);
  const std::string_view longer = std::string_view(name).substr(0, 45);
  EXPECT_EQ(std::search(image.begin(), image.end(), longer.begin(), longer.end()), image.end());
  for (const bool upload : {false, true}) {
    const OpenedImage opened = Must(ReadApplicationImage(image, upload, services.Get()));
    EXPECT_EQ(opened.app.tags[0].name, name.substr(0, 44)) << upload;
  }
}

TEST(UploadPassword, IsAskedForUntilItIsRightOrCancelled) {
  test::Services services;
  test::InstallModbusDriver(services.home, 509);
  model::Application app = test::FullProject(509);
  app.uploadPassword = "Secret";
  const Bytes image = Written(app, services);
  orvek::test::ScriptedPrompts prompts;
  prompts.WillType("secret");
  prompts.WillType("Secret");
  EXPECT_TRUE(ReadApplicationImage(image, false, services.Get(&prompts)));
  prompts.WillCancel();
  EXPECT_EQ(RefusalText(ReadApplicationImage(image, false, services.Get(&prompts))), "");
}

TEST(Reading, OpensAPlcNodeOnlyWhereItsDriverIsInstalled) {
  test::Services services;
  // The installation ships the Modbus drivers of every family: hide the 509's.
  const std::string driver = "..\\Tuk\\Object\\Drivers\\Oki\\00901a.o";
  const model::Application app = test::FullProject(509);
  const Bytes image = Written(app, services);
  services.home.Write(driver, "");
  services.home.Remove(driver);
  EXPECT_EQ(RefusalText(ReadApplicationImage(image, false, services.Get())),
            "PLC driver for selected Orvek model is not found.");
  test::InstallModbusDriver(services.home, 509);
  EXPECT_TRUE(ReadApplicationImage(image, false, services.Get()));
}

TEST(Reading, RefusesAFileThatHoldsOneNodeTwice) {
  test::Services services;
  test::InstallModbusDriver(services.home, 509);
  model::Application app = test::FullProject(509);
  // What no dialog lets a user make: a second PLC at the first one's port and address.
  test::AddModbusNode(app, "Twin");
  EXPECT_EQ(RefusalText(ReadApplicationImage(Written(app, services), false, services.Get())),
            "Can't create new node.");
}

TEST(Reading, RefusesAFileThatHoldsOneBlockOrTagTwice) {
  test::Services services;
  test::InstallModbusDriver(services.home, 509);
  struct Case {
    bool block;
    std::string_view message;
  };
  for (const Case& twice :
       {Case{true, "Can't create new block."}, Case{false, "Can't create new Tag."}}) {
    SCOPED_TRACE(twice.message);
    model::Application app = test::FullProject(509);
    model::NetworkNode& node = *app.nodes.FindFirstPlcNode();
    // What no dialog lets a user make: a block at another's start, or a tag at another's address.
    if (twice.block) {
      test::AddBlock(node, "400001", 4, "4");
    } else {
      test::AddTag(app, node, node.blocks.front(), "400001", "Twin");
    }
    EXPECT_EQ(RefusalText(ReadApplicationImage(Written(app, services), false, services.Get())),
              twice.message);
  }
}

TEST(OlderModels, KeepANodeAddressAbove63) {
  test::Services services;
  services.home.Write(
      "..\\drivers\\" + std::to_string(model::DriverBinaryModelNumber(500)) + "009aa.abs", "");
  model::Application app = test::FullProject(500);
  model::NetworkNode plc;
  plc.type = formats::NodeType::Plc;
  plc.address = 65;
  plc.protocol = formats::kPlcModbusRtuMaster;
  plc.registerLength = '6';
  model::NetworkNode& node = app.nodes.InsertNode(std::move(plc));
  model::PlcBlock& block = test::AddBlock(node, "400001", 1, "4");
  const model::TagId tag = test::AddTag(app, node, block, "400001", "Far").id;
  model::Task write = model::Task::Of(formats::TaskCode::Write);
  write.tagA = tag;
  app.List(model::ApplicationList::Global).push_back(write);

  const model::Application again =
      Must(ReadApplicationImage(Written(app, services), false, services.Get())).app;
  const model::Task& read = again.List(model::ApplicationList::Global).back();
  ASSERT_NE(again.FindTag(read.tagA), nullptr);
  EXPECT_EQ(again.FindTag(read.tagA)->name, "Far");
  EXPECT_EQ(again.GetTagNode(*again.FindTag(read.tagA))->address, 65);
}

TEST(OlderModels, ReopenWithAnAlarmGroupOnAPlcTag) {
  test::Services services;
  services.home.Write(
      "..\\drivers\\" + std::to_string(model::DriverBinaryModelNumber(500)) + "009aa.abs", "");
  model::Application app = test::FullProject(500);
  model::NetworkNode plc;
  plc.type = formats::NodeType::Plc;
  plc.address = 1;
  plc.port = model::Port::Com1;
  plc.protocol = formats::kPlcModbusRtuMaster;
  plc.registerLength = '6';
  model::NetworkNode& node = app.nodes.InsertNode(std::move(plc));
  model::PlcBlock& block = test::AddBlock(node, "400001", 1, "4");
  const model::TagId tag = test::AddTag(app, node, block, "400001", "Far").id;
  app.alarms->groupTags[0] = tag;
  const auto again = ReadApplicationImage(Written(app, services), false, services.Get());
  ASSERT_TRUE(again) << again.Why().text;
  ASSERT_NE(again->app.FindTag(again->app.alarms->groupTags[0]), nullptr);
  EXPECT_EQ(again->app.FindTag(again->app.alarms->groupTags[0])->name, "Far");
  EXPECT_EQ(again->app.GetTagNode(*again->app.FindTag(again->app.alarms->groupTags[0]))->address,
            1);
}

/// The panel's own node with the tags "Speed" and "Level" in its first block; Speed, the panel's
/// first tag, has the position of all zeros. Alarm 0 "Hot" is in group 0, whose tag is Speed;
/// alarm 16 "Cold" is in group 1, which has none.
model::Application AlarmProject(model::ProductId id) {
  model::Application app =
      model::ConstructApplication(id, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  model::NetworkNode& own = app.nodes.InsertNode(model::MakeOwnNode());
  model::PlcBlock& block = test::AddBlock(own, "D0000", 2, "D");
  const model::TagId speed = test::AddTag(app, own, block, "D0000", "Speed").id;
  test::AddTag(app, own, block, "D0001", "Level");
  app.alarms = model::AlarmTable::For(id);
  app.alarms->texts[0] = "Hot";
  app.alarms->texts[16] = "Cold";
  app.alarms->groupTags[0] = speed;
  test::AddScreen(app, 1, "Main");
  return app;
}

/// Where the entry of alarm group 0 starts, and its size: the entries stand just before the
/// record of alarm 0 "Hot".
std::pair<std::size_t, std::size_t> FirstAlarmGroup(const Bytes& image, model::ProductId id) {
  const bool newerIds = id > 500;
  const std::size_t entry = model::IsEV3OrLaterModel(id) ? 14 : newerIds ? 6 : 5;
  const std::vector<std::uint8_t> hot =
      newerIds ? std::vector<std::uint8_t>{7, 0, 0, 4, 'H', 'o', 't', ' '}
               : std::vector<std::uint8_t>{5, 0, 0, 'H', 'o', 't'};
  const auto found = std::search(image.begin(), image.end(), hot.begin(), hot.end());
  EXPECT_NE(found, image.end());
  return {static_cast<std::size_t>(found - image.begin()) - 2 * entry, entry};
}

class AlarmGroups : public testing::TestWithParam<model::ProductId> {};

TEST_P(AlarmGroups, KeepThePanelsFirstTag) {
  test::Services services;
  const model::Application app = AlarmProject(GetParam());
  const model::Application again =
      Must(ReadApplicationImage(Written(app, services), false, services.Get())).app;
  ASSERT_NE(again.FindTag(again.alarms->groupTags[0]), nullptr);
  EXPECT_EQ(again.FindTag(again.alarms->groupTags[0])->name, "Speed");
  // The older forms write a group without a tag as the first tag's position, so only the newer
  // one can keep the two apart.
  if (!app.IsEv3()) return;
  EXPECT_FALSE(again.alarms->groupTags[1]);
  // A position without an operand still names its tag: only twelve zeros name none.
  Bytes changed = Written(app, services);
  const auto [at, size] = FirstAlarmGroup(changed, GetParam());
  changed[at + 7] = 1;
  std::fill_n(changed.begin() + static_cast<std::ptrdiff_t>(at + 8), 6, 0);
  const model::Application level = Must(ReadApplicationImage(changed, false, services.Get())).app;
  ASSERT_NE(level.FindTag(level.alarms->groupTags[0]), nullptr);
  EXPECT_EQ(level.FindTag(level.alarms->groupTags[0])->name, "Level");
}

TEST_P(AlarmGroups, RefuseAReferenceThatNamesNoTag) {
  test::Services services;
  const Bytes image = Written(AlarmProject(GetParam()), services);
  const auto [at, size] = FirstAlarmGroup(image, GetParam());
  Bytes changed = image;
  if (size == 14) {
    // The tag number of the position, which the newer form has before the operand.
    changed[at + 7] = 9;
    EXPECT_EQ(RefusalText(ReadApplicationImage(changed, false, services.Get())), kDamagedFile);
    // Without an operand the position still names a tag: only twelve zeros name none.
    std::fill_n(changed.begin() + static_cast<std::ptrdiff_t>(at + 8), 6, 0);
  } else {
    changed[at + size - 1] = 9;
  }
  EXPECT_EQ(RefusalText(ReadApplicationImage(changed, false, services.Get())), kDamagedFile);
}

INSTANTIATE_TEST_SUITE_P(Models, AlarmGroups, testing::Values(509, 530, 500));

TEST(Saving, FailsWithoutItsFontsOrLadderBlocksAndKeepsTheOldFile) {
  test::Services services;
  test::InstallModbusDriver(services.home, 509);
  const Path file = services.home.Resolve("..\\Projects\\fonts.ovk");
  model::Application app = test::FullProject(509);
  Must(SaveApplication(app, file, services.Get()));
  const Bytes before = Must(os::ReadFile(file));

  model::Task run = model::Task::Of(formats::TaskCode::RunLadderBlock);
  run.text = "Gone";
  app.List(model::ApplicationList::Global).push_back(run);
  EXPECT_EQ(RefusalText(SaveApplication(app, file, services.Get())),
            "Ladder block 'Gone' defined in Global tasklist not found in ladder library. Hence "
            "can not download/save application.");
  app.List(model::ApplicationList::Global).pop_back();

  services.home.Remove("Orvek5x7.fnt");
  EXPECT_FALSE(SaveApplication(app, file, services.Get()));
  EXPECT_EQ(Must(os::ReadFile(file)), before);
}

TEST(Saving, RefusesATagWithoutANameButTheDownloadDoesNot) {
  test::Services services;
  model::Application app = test::FullProject(509);
  app.tags.back().name.clear();
  EXPECT_EQ(RefusalText(CompileApplication(app, OutputKind::Project, services.Get())),
            "Tag's name lost !.");
  EXPECT_TRUE(CompileApplication(app, OutputKind::Download, services.Get()));
}

}  // namespace
}  // namespace orvek::appfile
