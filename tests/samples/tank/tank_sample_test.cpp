// The sample plant as an engineer finds it in a new installation: what it holds, and that it can
// be built for a download there, its ladder block coming with the file.
#include <gtest/gtest.h>

#include <algorithm>

#include "ladder/block/library.h"
#include "samples/tank/tank_ladder.h"
#include "samples/tank/tank_memory.h"
#include "samples/tank/tank_project.h"
#include "studio/appfile/application_image.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/build/unit_build.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/text_kinds.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/studio/build/support/project_images.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/own_processes.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::samples {
namespace {

using model::ObjectTypeCode;

// Each test opens the shipped project afresh in its own temporary home. SetUp reads the file into
// app, and the test bodies then only look at app and at what the opening left in home. The
// scripted prompts are given no answers here.
class TankSample : public test::OwnsItsProcesses {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing sample is
    // reported once and no body runs on an empty application.
    ASSERT_TRUE(home.Has("..\\Projects\\Tank.ovk")) << "the installation ships the sample";
    const Bytes file = test::Must(os::ReadFile(home.Resolve("..\\Projects\\Tank.ovk")));
    appfile::PanelObjectRecords objects;
    const appfile::ImageServices services{home, objects, prompts};
    app = test::Must(appfile::ReadApplicationImage(file, false, services)).app;
  }

  // Returns the first tag with exactly this address, or null when there is none. The pointer goes
  // into app.tags, so it holds only as long as that vector is left alone.
  const model::Tag* TagAt(std::string_view address) const {
    for (const model::Tag& tag : app.tags) {
      if (tag.address == address) return &tag;
    }
    return nullptr;
  }
  // An empty address counts all objects of the kind. With an address, an object counts only if its
  // value tag is found and stands at that address, so an object without a tag is passed over.
  int Count(const model::Screen& screen, ObjectTypeCode kind, std::string_view address) const {
    return static_cast<int>(std::ranges::count_if(screen.objects, [&](const auto& object) {
      const model::Tag* tag = app.FindTag(object->valueTag);
      return object->Kind() == kind && (address.empty() || (tag && tag->address == address));
    }));
  }

  // Shared by the opening and the build: the ladder library that SetUp's reading fills lies in
  // this home's working folder, where the download test looks for it.
  test::TemporaryHome home;
  test::ScriptedPrompts prompts;
  model::Application app;
};

// The port arrays count from 0, so index 1 in portFunctions and portSettings is the port that the
// node calls name Com2.
TEST_F(TankSample, IsThePlantOnA523WithAModbusSlaveOnPort2) {
  EXPECT_EQ(app.productId, kTankProduct);
  EXPECT_EQ(app.unit.portFunctions[0], formats::PortFunction::PcLink);
  EXPECT_EQ(app.unit.portFunctions[1], formats::PortFunction::Plc);
  const model::NetworkNode* slave = app.nodes.FindPlcNodeOnPort(model::Port::Com2);
  ASSERT_NE(slave, nullptr);
  EXPECT_EQ(slave->protocol, formats::kPlcModbusRtuSlave);
  EXPECT_EQ(app.nodes.FindOwnPanelNode()->OwnAddressOn(model::Port::Com2), kSlaveAddress);
  // Both numbers are setting codes, not quantities: 5 selects 115200 baud. The whole struct is
  // compared, so the fields left out here must hold their defaults.
  EXPECT_EQ(app.portSettings[1], (model::PortSettings{.baudRate = 5, .dataBits = 1}))
      << "115200 baud, 8 data bits, no parity, 1 stop bit";

  const model::Tag* level = TagAt(kLevel);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->name, "Tank level");
  const model::TaskList& global = app.List(model::ApplicationList::Global);
  EXPECT_TRUE(std::ranges::any_of(global, [](const model::Task& task) {
    return task.code == formats::TaskCode::RunLadderBlock && task.text == kTankBlock;
  })) << "the ladder runs every scan";

  const model::Screen* overview = app.screens.FindScreenByNumber(kOverview);
  const model::Screen* settings = app.screens.FindScreenByNumber(kSettings);
  const model::Screen* alarms = app.screens.FindScreenByNumber(kAlarms);
  ASSERT_TRUE(overview && settings && alarms);
  // The bar must be tied to the level's tag; the counts with an empty address leave open which
  // tags the other objects show.
  EXPECT_EQ(Count(*overview, ObjectTypeCode::SingleBar, kLevel), 1);
  EXPECT_EQ(Count(*overview, ObjectTypeCode::Time, ""), 1);
  EXPECT_EQ(Count(*overview, ObjectTypeCode::BitLamp, ""), 5);
  EXPECT_EQ(Count(*overview, ObjectTypeCode::BitButton, ""), 6);
  EXPECT_EQ(settings->password, kSettingsPassword);
  EXPECT_EQ(Count(*settings, ObjectTypeCode::RegisterEntry, ""), 4);
  EXPECT_EQ(Count(*alarms, ObjectTypeCode::AlarmWindow, ""), 1);
  ASSERT_TRUE(app.alarms.has_value());
  EXPECT_EQ(app.alarms->CountAlarms(), 3);
}

TEST_F(TankSample, ItsSettingsTypeLevelsInTenthsAndNoStopLevelBelowTheStartLevel) {
  // Looks an entry up by the address of its value tag, as the objects carry no name to search by.
  // It gives null both when no entry matches and when the match is of another class, so the one
  // ASSERT below covers both.
  const auto entryOf = [&](std::string_view address) -> const objects::RegisterObject* {
    for (const auto& object : app.screens.FindScreenByNumber(kSettings)->objects) {
      const model::Tag* tag = app.FindTag(object->valueTag);
      if (object->Kind() == ObjectTypeCode::RegisterEntry && tag && tag->address == address) {
        return dynamic_cast<const objects::RegisterObject*>(object.get());
      }
    }
    return nullptr;
  };
  const objects::RegisterObject* stop = entryOf(kHighLevel);
  const objects::RegisterObject* start = entryOf(kLowLevel);
  ASSERT_TRUE(stop && start);
  for (const objects::RegisterObject* entry : {stop, start}) {
    // With one decimal a register value of 455 shows as 45.5.
    EXPECT_EQ(entry->format.Decimals(), 1u) << "tenths of a percent, as the level";
    EXPECT_LE(entry->maximum, kFullLevel);
  }
  // The two ranges may not even touch. If start levels could go up to 400, stop levels would have
  // to begin at 401 or higher, so whatever is typed in either entry, the order holds.
  EXPECT_GT(stop->minimum, start->maximum) << "no stop level below a start level";

  const model::Screen& popup = *app.screens.FindScreenByNumber(objects::kNumericKeypadScreen);
  // The keypad must be the popup's first object. Casting to a reference throws std::bad_cast on
  // any other class, so the checks below cannot run on a wrong object.
  const auto& keypad = dynamic_cast<const objects::KeypadObject&>(*popup.objects.front());
  EXPECT_EQ(keypad.settings.displayFormat, u"41");
  EXPECT_EQ(keypad.settings.dataType, 'U');
  EXPECT_EQ(keypad.settings.lowLimit, 0);
  EXPECT_EQ(keypad.settings.highLimit, kFullLevel);
}

// Nothing in this test saves a ladder block; the one found in the library can only have come from
// the opening in SetUp.
TEST_F(TankSample, BringsItsLadderBlockAndBuildsForADownloadInANewInstallation) {
  const ladder::LadderBlockLibrary library(home.WorkingFolder() / ladder::kLibraryFileName);
  EXPECT_TRUE(library.LibraryBlockExists(kTankBlock)) << "opening took the block in";
  // Image and build use the same home as the opening, so the build works with the library that the
  // opening filled.
  build::test::WriteDownloadImage(app, home);
  std::vector<os::Notice> notices;
  EXPECT_OK(build::BuildUnitImages(app, home, build::test::PanelToolchain(), nullptr, notices));
  // Looking for the files adds to the build's own report of success: both the firmware and the
  // ladder must really lie in the object folder.
  EXPECT_TRUE(home.Has("..\\Tuk\\Object\\760\\Firmware.abs"));
  EXPECT_TRUE(home.Has("..\\Tuk\\Object\\760\\Ladder.bin"));
}

}  // namespace
}  // namespace orvek::samples
