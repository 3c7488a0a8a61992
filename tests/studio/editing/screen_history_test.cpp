// Undo and redo against everything else that happens to a project: deleted tags, and any order of
// edits, undos and redos, after which the project must still save and reopen as it stands.

#include <gtest/gtest.h>

#include <random>

#include "studio/appfile/panel_object_records.h"
#include "studio/editing/mouse_modes.h"
#include "studio/editing/object_kinds.h"
#include "studio/editing/screen_editing.h"
#include "studio/model/tag_references.h"
#include "studio/objects/object_factory.h"
#include "tests/studio/appfile/projects.h"
#include "tests/support/outcomes.h"
#include "tests/support/same_answer_prompts.h"

namespace orvek::editing {
namespace {

using formats::ObjectTypeCode;
using orvek::test::Must;
using orvek::test::SameAnswerPrompts;

/// Screen 1 of a 320 x 240 project with a PLC tag.
struct Project {
  static constexpr model::ProductId kId = 686;
  model::Application app = model::NewApplication(kId, formats::Orientation::Horizontal, {}, "");
  // The members are built in this order and destroyed in reverse, so the editing session comes up
  // after the application, prompts and placer it is constructed from, and goes before them.
  model::TagId tag;
  SameAnswerPrompts prompts{os::Answer::Yes};
  DefaultPlacer placer;
  std::unique_ptr<ScreenEditing> editing;

  // The order matters: the block needs its node, the tag needs both, and screen 1 has to exist
  // before the lookup, whose result is dereferenced unchecked.
  Project() {
    model::NetworkNode& node = appfile::test::AddModbusNode(app, "Drive");
    model::PlcBlock& block = appfile::test::AddBlock(node, "400001", 4, "4");
    tag = appfile::test::AddTag(app, node, block, "400002", "Pressure").id;
    appfile::test::AddScreen(app, 1, "Main");
    editing = std::make_unique<ScreenEditing>(app, prompts, placer);
    editing->OpenScreen(app.screens.FindScreenByNumber(1)->id);
  }
  model::Screen& Screen() { return editing->CurrentScreen(); }
};

// Runs once with the steps dropped explicitly and once without, where Undo itself has to refuse.
// In both cases the screen must stay empty, since a restored rectangle would refer to a tag that
// no longer exists.
TEST(UndoAfterATagWent, DoesNotBringBackTheObjectThatUsedIt) {
  for (const bool forgetFirst : {true, false}) {
    Project project;
    auto box = objects::MakeObject(ObjectTypeCode::Rectangle);
    box->rect = {10, 10, 60, 40};
    box->valueTag = project.tag;
    ScreenObject& placed = project.editing->Adopt(std::move(box), true);
    EXPECT_FALSE(model::CheckTagDeletable(project.app, project.tag));  // While it is shown.
    project.editing->Chosen().Set({&placed});
    // The rectangle has to go before the tag does, because a tag still shown by an object is not
    // deletable.
    ASSERT_TRUE(project.editing->DeleteSelection());
    Must(model::DeleteTag(project.app, project.tag));
    if (forgetFirst) project.editing->ForgetStepsWithMissingTags();
    EXPECT_FALSE(project.editing->Undo()) << forgetFirst;
    EXPECT_TRUE(project.Screen().objects.empty());
    EXPECT_FALSE(project.editing->Undo());  // The placing went with it.
  }
}

/// What a screen holds, as the file keeps it: each object's kind, rectangle, layer, pattern and
/// the first object of its group (-1 alone), since the file numbers groups afresh.
using Content = std::tuple<ObjectTypeCode, Rect, int, int, raster::Rgb, int>;
// Reduces group numbers to positions so that two screens compare equal whatever numbers they use.
// With groups none, 7, 7, none, 9 the last fields are -1, 1, 1, -1, -1: the 9 stands alone and so
// counts as ungrouped.
std::vector<Content> Contents(const model::Screen& screen) {
  std::vector<Content> contents;
  for (const auto& object : screen.objects) {
    int first = -1;
    int members = 0;
    for (std::size_t i = 0; i < screen.objects.size(); ++i) {
      if (object->group == model::kNoGroup || screen.objects[i]->group != object->group) continue;
      if (first < 0) first = static_cast<int>(i);
      ++members;
    }
    const ObjectState state = CaptureState(*object);
    contents.emplace_back(object->Kind(), object->rect, object->layer, state.pattern,
                          state.patternColour, members > 1 ? first : -1);
  }
  return contents;
}

// Makes one edit out of twenty equally likely cases; placing has three of them, undo and redo two
// each. All choices come from the passed generator, so within one build a seed replays the same
// run.
void RandomEdit(ScreenEditing& editing, std::mt19937& random) {
  // Gives 0 to n - 1. n must be at least 1, as the distribution needs a range that is not empty.
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const Zoom& zoom = editing.State().zoom;
  // Draws a panel pixel, x from 0 to 319 and y from 0 to 239, and scales it to the window by the
  // current zoom, since gestures take window points.
  const auto windowPoint = [&] {
    return Point{zoom.PanelToWindowPixels(pick(320)), zoom.PanelToWindowPixels(pick(240))};
  };
  // Makes zero to three draws, possibly of the same object twice, so commands also meet an empty
  // selection. The check for an empty screen keeps pick from being called with 0.
  const auto selectSome = [&] {
    editing.Chosen().Clear();
    auto& objects = editing.CurrentScreen().objects;
    for (int n = pick(4); n > 0 && !objects.empty(); --n) {
      editing.Chosen().SelectCurrentObject(
          editing.CurrentScreen(), *objects[static_cast<std::size_t>(pick(int(objects.size())))]);
    }
  };
  constexpr int kTools[] = {tool::kRectangle, tool::kEllipse, tool::kRoundRectangle,
                            tool::kLine,      tool::kText,    tool::kTime,
                            tool::kBar};
  switch (pick(20)) {
    case 0:
    case 1:
    case 2: {
      // The 7 must match the number of entries in kTools.
      if (!editing.ChooseTool(kTools[pick(7)])) break;
      PlaceGesture place(editing, windowPoint());
      place.Move({windowPoint()});
      place.Release({windowPoint()});
      // Enters zero to five capital letters, so text is also finished with nothing typed.
      if (place.Typing()) {
        for (int n = pick(6); n > 0; --n)
          place.Typing()->TypeInPlaceChar(static_cast<char>('A' + pick(26)));
        editing.FinishText(place.Placed(), true);
      }
      break;
    }
    case 3: {
      (void)editing.ChooseTool(tool::kSelector);
      std::unique_ptr<Gesture> gesture = StartSelectGesture(editing, {windowPoint(), pick(2) == 1});
      gesture->Move({windowPoint()});
      gesture->Release({windowPoint()});
      break;
    }
    case 4:
      selectSome();
      editing.DeleteSelection();
      break;
    case 5:
    case 6:
      editing.Undo();
      break;
    case 7:
    case 8:
      editing.Redo();
      break;
    case 9:
      selectSome();
      // Each step is -1, 0 or 1, so a move by nothing can occur too.
      editing.MoveSelectionByKey(pick(3) - 1, pick(3) - 1);
      break;
    case 10:
      selectSome();
      // Covers the enumeration values 1 to 6; 0 is never drawn.
      editing.Align(static_cast<Alignment>(1 + pick(6)));
      break;
    case 11:
      selectSome();
      pick(2) ? editing.SpaceAcross() : editing.SpaceVertical();
      break;
    case 12:
      selectSome();
      editing.MakeSameSize();
      break;
    case 13:
      selectSome();
      pick(2) ? editing.Group() : editing.Ungroup();
      break;
    case 14:
      selectSome();
      pick(2) ? editing.SendBack() : editing.BringFront();
      break;
    case 15:
      selectSome();
      editing.SetStyle(static_cast<StyleField>(pick(9)), pick(2) ? 15 : 0xFF0000);
      break;
    case 16:
      selectSome();
      editing.Copy();
      break;
    case 17:
      // May come up before anything was copied or cut in this run.
      editing.PasteClipboardObjects();
      break;
    case 18:
      selectSome();
      editing.Cut();
      break;
    case 19:
      selectSome();
      editing.RotateRight();
      break;
  }
}

// Ten seeds of 400 edits each, every seed on a new project, with the selection checked after each
// edit and the file after the last.
TEST(AnyOrderOfEdits, LeavesAProjectThatReopensWithTheSameObjects) {
  orvek::test::TemporaryHome home;
  appfile::test::InstallModbusDriver(home, Project::kId);
  appfile::PanelObjectRecords records;
  SameAnswerPrompts prompts{os::Answer::Yes};
  const appfile::ImageServices services{home, records, prompts};
  for (unsigned seed = 1; seed <= 10; ++seed) {
    Project project;
    std::mt19937 random(seed);
    for (int step = 0; step < 400; ++step) {
      RandomEdit(*project.editing, random);
      // The selection holds plain pointers, so each must still belong to an object the screen
      // owns. Only addresses are compared, so a stale pointer fails the check without being
      // followed.
      for (const ScreenObject* chosen : project.editing->Chosen().Objects()) {
        ASSERT_TRUE(std::any_of(project.Screen().objects.begin(), project.Screen().objects.end(),
                                [&](const auto& object) { return object.get() == chosen; }))
            << "seed " << seed << " step " << step;
      }
    }
    const Path file = home.Resolve("..\\Projects\\random.ovk");
    Must(appfile::SaveApplication(project.app, file, services));
    appfile::OpenedImage again = Must(appfile::OpenApplication(file, services));
    // Vectors compare element by element, so the stacking order of the objects must survive as
    // well as their content.
    EXPECT_EQ(Contents(*again.app.screens.FindScreenByNumber(1)), Contents(project.Screen()))
        << "seed " << seed;
  }
}

}  // namespace
}  // namespace orvek::editing
