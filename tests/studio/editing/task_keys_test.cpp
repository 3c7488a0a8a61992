#include "studio/editing/task_keys.h"

#include <gtest/gtest.h>

namespace orvek::editing {
namespace {

using model::Task;
using model::TaskCode;
namespace pic = key_picture;

TEST(TaskKeys, EachTaskGivesItsKeyPicture) {
  struct Case {
    Task task;
    std::optional<int> picture;
  };
  for (const Case& test : {Case{Task::Of(TaskCode::GoToScreen, 1), pic::kNext},
                           Case{Task::Of(TaskCode::GoToScreen, 2), pic::kPrevious},
                           Case{Task::GoToScreen(7), std::nullopt},
                           Case{Task::Of(TaskCode::KeyFunction, 0), pic::kClear},
                           Case{Task::Of(TaskCode::KeyFunction, 6), pic::kUp},
                           Case{Task::Of(TaskCode::KeyFunction, 9), pic::kLeft},
                           Case{Task::Of(TaskCode::KeyFunction, 12), pic::kSignAndZero},
                           Case{Task::Of(TaskCode::KeyFunction, 13), pic::kDigit0},
                           Case{Task::Of(TaskCode::KeyFunction, 28), pic::kDigit0 + 15},
                           Case{Task::Of(TaskCode::KeyFunction, 32), pic::kAcknowledge},
                           Case{Task::Of(TaskCode::RunLadderBlock, 0), pic::kData},
                           Case{Task::Of(TaskCode::Write, 0), std::nullopt}}) {
    EXPECT_EQ(GetTaskKeyPicture(test.task), test.picture) << int(test.task.code);
  }
  EXPECT_EQ(KeyPictureText(pic::kDigit0 + 10), "A");
  EXPECT_EQ(KeyPictureText(pic::kClear), "CLR");
}

TEST(TaskKeys, AButtonShowsWhatItsGlobalKeyDoes) {
  model::Application app = model::NewApplication(524, formats::Orientation::Horizontal, {}, "");
  app.globalKeys.clear();
  EXPECT_EQ(GetKeyButtonPicture(app, 3), pic::kUndefined);
  KeyRecordOf(app.globalKeys, 3).lists[0].push_back(Task::Of(TaskCode::Write, 0));
  EXPECT_EQ(GetKeyButtonPicture(app, 3), pic::kBlank) << "a task without a key picture";
  KeyRecordOf(app.globalKeys, 3).lists[2].push_back(Task::Of(TaskCode::GoToScreen, 1));
  EXPECT_EQ(GetKeyButtonPicture(app, 3), pic::kNext);
  KeyRecordOf(app.globalKeys, 4 + 256 * 6).lists[1].push_back(Task::Of(TaskCode::Write, 0));
  EXPECT_EQ(GetKeyButtonPicture(app, 6), pic::kBlank) << "one of a combination with tasks";
  EXPECT_EQ(GetKeyButtonPicture(app, 7), pic::kUndefined);
}

TEST(TaskKeys, TwoKeysTakeTheNewestTwoClicks) {
  KeySelection selection;
  selection.Click(2);
  EXPECT_EQ(selection.Code(), 2);
  selection.twoKeys = true;
  selection.Click(5);
  EXPECT_EQ(selection.Code(), 2 + 256 * 5);
  selection.Click(7);
  EXPECT_EQ(selection.Code(), 5 + 256 * 7);
}

TEST(TaskKeys, AKeyLeftWithoutTasksIsDropped) {
  model::KeyList keys;
  KeyRecordOf(keys, 9);
  KeyRecordOf(keys, 10).lists[0].push_back(Task::Of(TaskCode::GoToScreen, 1));
  DropIfEmpty(keys, 9);
  DropIfEmpty(keys, 10);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].keyCode, 10);
  EXPECT_EQ(&KeyRecordOf(keys, 10), &keys[0]) << "found, not made again";
}

TEST(TaskKeys, EveryKeypadModelHasItsLayoutAndFirstKey) {
  EXPECT_EQ(KeypadLayoutOf(10), "keys_162");
  EXPECT_EQ(KeypadLayoutOf(524), "keys_760");
  EXPECT_EQ(KeypadLayoutOf(722), "keys_720S");
  EXPECT_EQ(KeypadLayoutOf(523), "") << "the touch 760 has no keypad";
  EXPECT_EQ(FirstKeyOf(10), 4);
  EXPECT_EQ(FirstKeyOf(509), 9);
  EXPECT_EQ(FirstKeyOf(524), 1);
  EXPECT_EQ(FirstKeyOf(523), std::nullopt);
}

}  // namespace
}  // namespace orvek::editing

namespace orvek::editing {
namespace {

TEST(KeyLegends, AreTwoShortLinesOrAPictureWhosePathFitsItsField) {
  model::KeyTaskLists key;
  LegendChoice choice{.password = "1234", .withLegend = true, .text = "AB\nCD"};
  ASSERT_TRUE(StoreKeyLegend(key, choice));
  EXPECT_EQ(key.option, 1234);
  EXPECT_EQ(key.legend.firstLine, "AB");
  EXPECT_EQ(key.legend.secondLine, "CD");
  EXPECT_EQ(LegendText(key.legend), "ABCD");
  choice.text = "START MOTOR 1";
  ASSERT_TRUE(StoreKeyLegend(key, choice));
  EXPECT_EQ(key.legend.firstLine, "START MOT") << "the lines wrap at nine characters";
  EXPECT_EQ(key.legend.secondLine, "OR 1");

  choice.kind = model::KeyLegend::Kind::Picture;
  choice.picture = std::string(80, 'p');
  const model::KeyTaskLists before = key;
  EXPECT_FALSE(StoreKeyLegend(key, choice)) << "no room left for the end mark";
  EXPECT_EQ(key, before);
  choice.picture.resize(79);
  ASSERT_TRUE(StoreKeyLegend(key, choice));
  EXPECT_EQ(key.legend.pictureFile.size(), 79u);

  choice.password = "10000";
  EXPECT_FALSE(StoreKeyLegend(key, choice));
  choice = {.password = "0"};
  ASSERT_TRUE(StoreKeyLegend(key, choice));
  EXPECT_FALSE(HasLegend(key)) << "no legend unless it is chosen";
}

}  // namespace
}  // namespace orvek::editing
