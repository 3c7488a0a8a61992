// Any order of edits, undos and redos made with the mouse and the keys on the screen editor's
// window leaves a project that saves and reopens with the same objects, texts, colours and points.

#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>

#include "studio/editor/screen_canvas.h"
#include "studio/editor/screen_editor.h"
#include "studio/objects/panel_object.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/text_kinds.h"
#include "studio/shell/main_window.h"
#include "tests/support/folders.h"
#include "tests/support/same_answer_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::test {
namespace {

/// One object as the file keeps it: kind, rectangle, layer, text, colours, points, fill pattern
/// and its colour, and the first object of its group (-1 alone), as the file numbers groups
/// afresh.
using Kept = std::tuple<formats::ObjectTypeCode, raster::Rect, int, std::string, raster::Rgb,
                        raster::Rgb, std::vector<raster::Point>, int, raster::Rgb, int>;

// Copies what must survive a save into plain values, in the order of the objects on the screen.
// The result holds no pointers into the project, so it stays usable after the project is closed.
std::vector<Kept> Contents(const model::Screen& screen) {
  std::vector<Kept> contents;
  for (const auto& object : screen.objects) {
    Kept kept{object->Kind(), object->rect, object->layer, {}, 0, 0, {}, 0, 0, -1};
    // An object that is no panel object keeps the zeros set above on both sides of the comparison,
    // so only its kind, rectangle, layer and group are compared.
    if (const auto* panel = objects::AsPanelObject(*object)) {
      std::get<4>(kept) = panel->foreground;
      std::get<5>(kept) = panel->background;
      if (const auto fill = panel->GetFillPattern()) {
        std::get<7>(kept) = fill->pattern;
        std::get<8>(kept) = fill->colour;
      }
    }
    if (const auto* text = dynamic_cast<const objects::TextObject*>(object.get())) {
      std::get<3>(kept) = text->text;
    }
    if (const auto* points = dynamic_cast<const objects::PointsObject*>(object.get())) {
      std::get<6>(kept) = points->points;
    }
    // Finds the lowest index among the objects that share this group. If objects 2 and 5 share a
    // group, both get 2, whatever number the group has. A group with a single member left gets -1,
    // the same as no group.
    int first = -1;
    int members = 0;
    for (std::size_t i = 0; i < screen.objects.size(); ++i) {
      if (object->group == model::kNoGroup || screen.objects[i]->group != object->group) continue;
      if (first < 0) first = static_cast<int>(i);
      ++members;
    }
    std::get<9>(kept) = members > 1 ? first : -1;
    contents.push_back(std::move(kept));
  }
  return contents;
}

// Plays a user who picks actions at random from a seed. The same seed gives the same run with one
// build, but the distribution and the order in which arguments are evaluated are left to the
// compiler and its library, so another toolchain may produce other edits.
class RandomUser {
 public:
  RandomUser(studio::MainWindow& window, unsigned seed) : window_(window), random_(seed) {}

  void Act() {
    // The canvas is looked up again for each action, so no pointer from an earlier action is used
    // after a command may have changed the window.
    canvas_ = &Child<editor::ScreenCanvas>(window_, "SCREEN");
    constexpr int kDrawn[] = {108, 109, 112, 110};
    constexpr int kCommands[] = {190, 154, 155, 156, 232, 233, 341, 343, 115, 191, 192,
                                 193, 194, 195, 196, 414, 415, 416, 418, 420, 339};
    // Cases that share a body weigh double: drawing, dragging, undo and the commands each come up
    // in 2 of 14 actions, the others in 1 of 14.
    switch (Pick(14)) {
      case 0:
      case 1:
        ClickButton(kDrawn[Pick(4)]);
        Drag(Point(), Point(), {});
        break;
      case 2:
        ClickButton(101);
        QTest::mouseClick(canvas_, Qt::LeftButton, {}, Point());
        // Types one to five capital letters, and in half of the cases takes the last one back.
        for (int n = 1 + Pick(5); n > 0; --n) {
          QTest::keyClick(canvas_, static_cast<char>('A' + Pick(26)));
        }
        if (Pick(2) == 0) QTest::keyClick(canvas_, Qt::Key_Backspace);
        // Choosing this tool ends the typing, so the keys of the next action are not taken as
        // text.
        ClickButton(212);
        break;
      case 3:
        ClickButton(Pick(2) == 0 ? 176 : 177);
        QTest::mouseClick(canvas_, Qt::LeftButton, {}, Point());
        break;
      case 4:
      case 5:
        ClickButton(212);
        Drag(Point(), Point(), Pick(3) == 0 ? Qt::ControlModifier : Qt::NoModifier);
        break;
      case 6: {
        constexpr Qt::Key kArrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        QTest::keyClick(canvas_, kArrows[Pick(4)]);
        break;
      }
      case 7:
        QTest::keyClick(canvas_, Qt::Key_Delete);
        break;
      case 8:
      case 9:
        QTest::keyClick(canvas_, Qt::Key_Z, Qt::ControlModifier);
        break;
      case 10:
        QTest::keyClick(canvas_, Qt::Key_A, Qt::ControlModifier);
        break;
      case 11:
      case 12:
        ClickButton(kCommands[Pick(static_cast<int>(std::size(kCommands)))]);
        break;
      case 13:
        ChooseColour();
        break;
    }
  }

 private:
  // Both ends of the distribution count, hence n - 1: Pick(4) gives 0 to 3, which suits an array
  // of four. n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  QPoint Point() { return {Pick(canvas_->width()), Pick(canvas_->height())}; }

  /// Clicks a button of the tool windows when it is shown and available.
  void ClickButton(int id) {
    auto* button = window_.findChild<QAbstractButton*>(QString("button%1").arg(id));
    // Many random commands do not apply at the moment. A missing, hidden or disabled button is
    // passed over, as a user could not click it either.
    if (button != nullptr && button->isVisible() && button->isEnabled()) button->click();
    QApplication::processEvents();
  }

  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys) {
    QTest::mousePress(canvas_, Qt::LeftButton, keys, from);
    // A step halfway gives the canvas a real movement with the button held before the end point is
    // reached.
    QTest::mouseMove(canvas_, (from + to) / 2);
    QTest::mouseMove(canvas_, to);
    QTest::mouseRelease(canvas_, Qt::LeftButton, keys, to);
  }

  /// A colour from the picker of a swatch that the palette shows for the selection.
  void ChooseColour() {
    QApplication::processEvents();
    // Tries the swatches in this order and uses the first that can be clicked; when none is shown
    // the action does nothing.
    for (const int id : {308, 305, 324, 321}) {
      auto* swatch = window_.findChild<QAbstractButton*>(QString("button%1").arg(id));
      if (swatch == nullptr || !swatch->isVisible() || !swatch->isEnabled()) continue;
      const int cell = Pick(16);
      // Must exist before the click, since the click does not return until the picker has closed.
      // The cell is copied into the callback.
      WhenModal picker([cell](QDialog& dialog) { Click(dialog, QString("cell%1").arg(cell)); });
      swatch->click();
      return;
    }
  }

  studio::MainWindow& window_;
  std::mt19937 random_;
  editor::ScreenCanvas* canvas_ = nullptr;
};

TEST(RandomWindowEdits, LeaveAProjectThatReopensWithTheSameObjects) {
  // Six seeds of 150 actions make 900 edits; each seed starts with its own folder, window and
  // project.
  for (unsigned seed = 1; seed <= 6; ++seed) {
    TemporaryHome home;
    // Answers the questions that the edits raise with Yes, so a deletion goes through and no
    // question waits for a user.
    SameAnswerPrompts prompts{os::Answer::Yes};
    studio::MainWindow window{home, prompts};
    window.Session().StartNew(
        model::NewApplication(686, formats::Orientation::Horizontal, {}, "English"));
    window.HandleMainCommand(457);
    Open(window);
    RandomUser user(window, seed);
    for (int step = 0; step < 150; ++step) user.Act();
    window.findChild<QAbstractButton*>("button212")->click();  // Ends a text being typed.
    const model::Screen& edited = window.Editor()->Editing().CurrentScreen();
    // Taken before the save and the close, because the screen behind the reference goes away with
    // the project.
    const std::vector<Kept> before = Contents(edited);
    // The save that follows asks for a file, so the answer must be in place first.
    prompts.file = home.Resolve("..\\Projects\\random.ovk");
    window.HandleMainCommand(903);
    window.HandleMainCommand(902);
    ASSERT_FALSE(window.Session().IsOpen()) << "seed " << seed;
    ASSERT_TRUE(window.Session().Open(*prompts.file)) << "seed " << seed;
    const model::Screen* reopened = window.Session().App()->screens.FindScreenByNumber(1);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Contents(*reopened), before) << "seed " << seed;
    // Two empty screens would compare equal, so this makes sure that the run left something to
    // compare.
    EXPECT_FALSE(before.empty()) << "seed " << seed;
  }
}

}  // namespace
}  // namespace orvek::test
