// A meter placed by its tool on a 545 project, drawn by the emulated 545mf: a meter whose tag
// limits are equal shows its needle at its start angle, as its picture baseline has it.
#include <gtest/gtest.h>

#include <memory>

#include "emulator/boards/b285/board_285.h"
#include "emulator/bootloader/boot_loader.h"
#include "plugins/dialgauge/meter_settings.h"
#include "studio/model/application.h"
#include "studio/model/tag_lists.h"
#include "studio/objects/gauge_objects.h"
#include "studio/objects/object_pictures.h"
#include "studio/pictures/picture_library.h"
#include "tests/firmware/760/support/logging_application.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware {
namespace {

using emulator::Milliseconds;

constexpr model::ProductId kProduct = 682;  // On its side: the 545mf board.

// Both limits are 300, so the range the needle would be scaled over is zero wide, while the tag
// itself holds 250. The picture must then show the needle at startAngle.
TEST(Line285Meter, AMeterWithEqualLimitsShowsItsNeedleAtItsStartAngle) {
  orvek::test::TemporaryHome home;
  model::Application app = test::LoggingApplication(kProduct);
  model::Screen& screen = *app.screens.FindScreenByNumber(1);
  screen.background = 0xC0C0C0;
  // The lookup result is dereferenced unchecked, so the application must already have a tag at
  // D0000.
  const model::TagId level = model::FindPanelTagByAddress(app, "D0000")->id;
  model::Task write = model::Task::Of(formats::TaskCode::Write);
  write.tagA = level;
  write.constant = 250;
  // The write runs from the power-on list, so the panel itself puts 250 in the tag and the test
  // never touches the board's memory.
  app.List(model::ApplicationList::PowerOn).push_back(write);

  pictures::PictureLibrary library(home.WorkingFolder(), objects::LibraryKindOf(kProduct));
  auto meter = std::make_unique<objects::MeterObject>();
  meter->rect = {80, 40, 239, 159};
  meter->valueTag = level;
  // This reference points into the heap object, which keeps its address when the unique_ptr is
  // moved into the screen.
  dialgauge::MeterAttributeRecord& s = meter->settings;
  s.model = kProduct;
  s.dialType = dialgauge::DialStyle::HalfDial;
  s.startAngle = 0;
  s.endAngle = 180;
  s.startTagValue = 300;
  s.endTagValue = 300;
  s.simulationValue = 250;
  s.needleColour = 0x0000F0;
  // All three backgrounds take the screen's colour, the same one that is passed to the rendering
  // below.
  s.backColour = s.meterColour = s.screenBackColour = screen.background;
  // The pictures have to be rendered before the meter is moved into the screen, because the local
  // pointer is null afterwards. The library works in the same home that the images are built from.
  orvek::test::Must(objects::RenderObjectPictures(*meter, library, objects::ColoursOf(kProduct),
                                                  screen.background));
  screen.InsertObjectIntoScreen(std::move(meter));

  // The application is moved away here, so `screen` must not be used below this line.
  const test::ApplicationImages images = test::BuildApplicationImages(home, std::move(app));
  ASSERT_EQ(images.board, "545mf");
  // Declared before the board, so the folder is destroyed after it.
  orvek::test::TemporaryFolder state;
  emulator::line285::Board285 board(*emulator::line285::FindModel285(images.board),
                                    emulator::StateFolder(state.Get()));
  emulator::BootLoader loader(board);
  test::InstallApplicationImages(board.Flash(), board.FlashLayout(), images);
  board.PowerUp();
  ASSERT_FALSE(board.Run(Milliseconds(8000))) << board.Stopped()->Describe();
  // The result is held back until the display has been saved, so the picture exists whether or not
  // it matches.
  const testing::AssertionResult shown =
      test::MatchesBaseline(board, Path(ORVEK_285_BASELINES) / "meter_equal_limits.png");
  test::SaveDisplay(board, "meter_equal_limits_545mf");
  EXPECT_TRUE(shown) << "the display is in build/pictures";
}

}  // namespace
}  // namespace orvek::firmware
