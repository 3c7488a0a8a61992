// A keypad panel's own keys through a running project: what a key held across the screen change
// that it asked for does on the new screen.
#include <gtest/gtest.h>

#include "emulator/boards/board_760.h"
#include "studio/model/application.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_pictures.h"
#include "studio/pictures/picture_library.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware {
namespace {

using orvek::test::Must;

/// A screen whose key `key` goes to screen `to` when pressed.
model::Screen KeyScreen(std::uint16_t number, std::uint8_t key, std::uint16_t to) {
  model::Screen screen;
  screen.number = number;
  screen.name = "Screen" + std::to_string(number);
  model::KeyTaskLists lists{.keyCode = key};
  lists.List(model::KeyPhase::Press).push_back(model::Task::GoToScreen(to));
  screen.keys.push_back(std::move(lists));
  return screen;
}

// Key 5 on screen 1 goes to screen 2, where key 5 goes on to screen 3. Held across the change it
// asked for, the key runs nothing on screen 2; let go and pressed again, it runs screen 2's task.
TEST(KeypadPanelKeys, AKeyHeldAcrossTheScreenChangeItAskedForRunsNothingOnTheNewScreen) {
  const orvek::test::TemporaryHome home;
  model::Application app = model::NewApplication(
      722, formats::Orientation::Horizontal, {2026, 12, 30, 9, 0, 0}, "English (United States)");
  pictures::PictureLibrary library(home.WorkingFolder(), objects::LibraryKindOf(app.productId));
  Must(objects::CreateNewApplicationScreens(app, library, {}));
  app.screens.InsertScreenSorted(KeyScreen(1, 5, 2));
  app.screens.InsertScreenSorted(KeyScreen(2, 5, 3));
  app.screens.InsertScreenSorted(KeyScreen(3, 6, 1));
  app.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
  const test::ApplicationImages images = test::BuildApplicationImages(home, app);
  ASSERT_EQ(images.board, "760k");
  test::RunningPanel panel(images);
  emulator::Board760& board = panel.Board();
  const auto registers = test::SymbolAddress(images.panel.firmwareElf, "Sys_Reg_Arry");
  ASSERT_TRUE(registers);
  const auto screen = [&] {
    std::uint8_t bytes[2] = {};
    EXPECT_TRUE(board.Peek(*registers + 10, bytes));
    return bytes[0] | bytes[1] << 8;
  };
  panel.Run(3000);
  ASSERT_EQ(screen(), 1);
  board.Keys()->Press(5);
  panel.Run(2000);
  EXPECT_EQ(screen(), 2) << "held";
  board.Keys()->Release(5);
  panel.Run(500);
  EXPECT_EQ(screen(), 2) << "let go";
  board.Keys()->Press(5);
  panel.Run(300);
  board.Keys()->Release(5);
  panel.Run(300);
  EXPECT_EQ(screen(), 3) << "pressed again";
}

}  // namespace
}  // namespace orvek::firmware
