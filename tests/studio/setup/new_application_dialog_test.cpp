/*
 * Exercises the choice of a model for a new application, the picker strip it is made on, and the
 * PLC and analog dialogs. NewApplicationDialog is opened without blocking and driven directly,
 * whereas the dialogs it raises are modal and need a WhenModal set up before the click that leads
 * to them. Choice() holds the result once the dialog is accepted. The picker works with model
 * indices, whose order along the strip is not simply numeric.
 */
#include "studio/setup/new_application_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "platform/ui/message_box_prompts.h"
#include "studio/fblocks/analog_section.h"
#include "tests/support/folders.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::setup {
namespace {

/// One way through the questions after OK, and the model it must give.
struct Path {
  unsigned typeIndex;
  std::string question;  ///< The dialog that asks, or empty.
  std::string answer;    ///< The radio button, list entry or combo entry chosen there.
  bool analog;           ///< The analog configuration follows.
  model::ProductId id;
};

class NewApplication : public testing::TestWithParam<Path> {};

// Selects a model, prepares the answers its path calls for, and then clicks OK once. That click
// leads through the further dialogs and returns with the choice made.
TEST_P(NewApplication, GivesTheModelOfTheAnswers) {
  const Path& path = GetParam();
  test::TemporaryHome home;
  ui::MessageBoxPrompts prompts;
  NewApplicationDialog dialog(nullptr, prompts, home);
  test::Open(dialog);
  dialog.Select(path.typeIndex);

  // Optional, so that a path without a question sets no steps up, and declared out here so that
  // the steps still exist when OK is clicked.
  std::optional<test::WhenModal> question;
  if (path.question == "PRODUCT_TYPE") {
    question.emplace([&](QDialog& asked) {
      test::Click(asked, QString::fromStdString(path.answer));
      test::Click(asked, "ok");
    });
  } else if (path.question == "PRODUCT_TYPE_760") {
    question.emplace([&](QDialog& asked) {
      auto& models = test::Child<QListWidget>(asked, "models");
      // The match must be exact: Orvek760 is also the beginning of Orvek760N-S0, and a looser
      // search could find both.
      const auto found = models.findItems(QString::fromStdString(path.answer), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      // An item view takes its mouse events on the viewport, and visualItemRect gives coordinates
      // in that same viewport.
      QTest::mouseClick(models.viewport(), Qt::LeftButton, {},
                        models.visualItemRect(found[0]).center());
      test::Click(asked, "ok");
    });
  }
  std::optional<test::WhenModal> analog;
  if (path.analog) {
    analog.emplace([&](QDialog& asked) {
      if (!path.answer.empty() && path.question.empty()) {
        test::Choose(asked, "variant", QString::fromStdString(path.answer));
      }
      test::Click(asked, "ok");
    });
  }
  test::Click(dialog, "ok");
  ASSERT_TRUE(dialog.Choice());
  EXPECT_EQ(dialog.Choice()->productId, path.id);
  // An analog configuration must be present just when the path expects one, so a stray one fails
  // as well as a missing one.
  EXPECT_EQ(dialog.Choice()->analog.has_value(), path.analog);
}

// The same answer can lead to different ends: ev3 gives 501 with an analog configuration for index
// 0, but 507 without one for index 5. Index 7 asks nothing first and goes straight to the analog
// dialog, whose proposal is accepted.
INSTANTIATE_TEST_SUITE_P(Models, NewApplication,
                         testing::Values(Path{14, "PRODUCT_TYPE_760", "Orvek760", false, 523},
                                         Path{14, "PRODUCT_TYPE_760", "Orvek760N-S0", false, 524},
                                         Path{0, "PRODUCT_TYPE", "older", false, 10},
                                         Path{0, "PRODUCT_TYPE", "ev3", true, 501},
                                         Path{5, "PRODUCT_TYPE", "ev3", false, 507},
                                         Path{7, "", "", true, 513}));

TEST(ModelPicker, TheArrowKeysStepAlongTheStrip) {
  test::TemporaryHome home;
  ui::MessageBoxPrompts prompts;
  NewApplicationDialog dialog(nullptr, prompts, home);
  test::Open(dialog);
  auto& picker = test::Child<QListWidget>(dialog, "ALL_PRODUCTS");
  EXPECT_EQ(dialog.Selected(), 3u);
  struct Step {
    unsigned from;
    Qt::Key key;
    unsigned to;
  };
  // The numbers are model indices, not positions. Right leads from 18 to 22 and also from 19 to
  // 22, while Left from 19 gives 18. At the ends, 0 and 24, the key leaves the choice where it is.
  for (const Step step :
       {Step{3, Qt::Key_Right, 4}, Step{3, Qt::Key_Left, 2}, Step{18, Qt::Key_Right, 22},
        Step{19, Qt::Key_Right, 22}, Step{19, Qt::Key_Left, 18}, Step{24, Qt::Key_Right, 24},
        Step{0, Qt::Key_Left, 0}}) {
    dialog.Select(step.from);
    QTest::keyClick(&picker, step.key);
    EXPECT_EQ(dialog.Selected(), step.to) << step.from;
  }
}

/// The pictures of the strip that its view cuts: each is either wholly in view or out of it.
std::vector<std::string> CutPictures(QListWidget& picker) {
  std::vector<std::string> cut;
  const QRect view = picker.viewport()->rect();
  for (int row = 0; row < picker.count(); ++row) {
    const QRect shown = picker.visualItemRect(picker.item(row));
    // A picture that meets the view without lying wholly inside it is cut. One that is entirely
    // outside doesn't intersect and passes.
    if (view.intersects(shown) && !view.contains(shown))
      cut.push_back(picker.item(row)->text().toStdString());
  }
  return cut;
}

TEST(ModelPicker, ShowsOnlyWholePicturesWhereverItStops) {
  test::TemporaryHome home;
  ui::MessageBoxPrompts prompts;
  NewApplicationDialog dialog(nullptr, prompts, home);
  test::Open(dialog);
  auto& picker = test::Child<QListWidget>(dialog, "ALL_PRODUCTS");
  EXPECT_EQ(CutPictures(picker), std::vector<std::string>{});
  for (const unsigned index : kPickerOrder) {
    dialog.Select(index);
    EXPECT_EQ(CutPictures(picker), std::vector<std::string>{}) << "model " << index;
    // The check for cut pictures would also pass with the chosen model scrolled out of sight, so
    // its own picture must be in view too.
    EXPECT_TRUE(picker.viewport()->rect().contains(picker.visualItemRect(picker.currentItem())))
        << "model " << index;
  }
  QScrollBar& strip = *picker.horizontalScrollBar();
  // With nothing to scroll, the loop would try the value 0 alone and say nothing about the stops
  // in between.
  ASSERT_GT(strip.maximum(), 0);
  for (int value = 0; value <= strip.maximum(); value += 37) {
    strip.setValue(value);
    EXPECT_EQ(CutPictures(picker), std::vector<std::string>{}) << "scrolled to " << value;
  }
  // The steps of 37 need not land on the maximum, so the end is tried by itself.
  strip.triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(CutPictures(picker), std::vector<std::string>{}) << "at the end";
}

TEST(ModelPicker, DoubleClickingTheChosenModelAcceptsIt) {
  test::TemporaryHome home;
  ui::MessageBoxPrompts prompts;
  NewApplicationDialog dialog(nullptr, prompts, home);
  test::Open(dialog);
  // The chosen model asks for its variant, and accepting that list untouched gives the product
  // expected below.
  test::WhenModal variant([&](QDialog& asked) { test::Click(asked, "ok"); });
  auto& picker = test::Child<QListWidget>(dialog, "ALL_PRODUCTS");
  dialog.Select(14);
  // Taken after Select, because choosing a model can scroll the strip and move its picture.
  const QPoint at = picker.visualItemRect(picker.currentItem()).center();
  QTest::mouseClick(picker.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(picker.viewport(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(dialog.Choice());
  EXPECT_EQ(dialog.Choice()->productId, 522u) << "the 760's list starts at its second entry";
}

TEST(PlcSelection, ItsLabelsLeadTheirKeysToTheLists) {
  test::TemporaryHome home;
  ui::MessageBoxPrompts prompts;
  test::WhenModal shown([&](QDialog& dialog) {
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->text().contains('&')) {
        // A QLabel turns '&' into a shortcut only when it has a buddy to pass the focus to;
        // otherwise the character is drawn as it is.
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString() << " shows its '&'";
      }
    }
    test::Click(dialog, "cancel");
  });
  RunPlcSelectionDialog(nullptr, prompts, home, 523);
  EXPECT_TRUE(shown.Came());
}

TEST(AnalogConfiguration, SetsEachChannelOfTheApplication) {
  test::TemporaryHome home;
  model::Application app = model::NewApplication(881, formats::Orientation::Horizontal, {}, "");
  // The 2 and the first 1 are the counts of inputs and outputs, which the two tables must show as
  // rows.
  fblocks::SetDefaultAnalogChannels(app.functionBlocks.analog, 881, 2, 1, 1);
  ASSERT_EQ(app.functionBlocks.analog.inputs.operand4[1].number, 141);
  ui::MessageBoxPrompts prompts;
  test::WhenModal dialog([&](QDialog& shown) {
    auto& inputs = test::Child<QTableWidget>(shown, "inputChannels");
    ASSERT_EQ(inputs.rowCount(), 2);
    EXPECT_EQ(test::Child<QTableWidget>(shown, "outputChannels").rowCount(), 1);
    auto& second = test::Child<QSpinBox>(shown, "inputChannels_register1");
    second.setFocus();
    // Selecting the old 141 lets the typed digits replace it instead of joining it.
    second.selectAll();
    // 140 is already the first input's register, so both inputs now claim it and OK must refuse.
    QTest::keyClicks(&second, "140");
    test::WhenModal refusal(test::ClickOn("OK"));
    test::Click(shown, "ok");
    EXPECT_EQ(refusal.Text(), "Each channel must have a data register of its own.");
    // The second input is taken out of use.
    inputs.setFocus();
    inputs.setCurrentCell(1, 0);
    // The space bar toggles the check of the current cell. The second input keeps 140, but once it
    // is out of use it no longer clashes, and the next OK goes through.
    QTest::keyClick(inputs.viewport(), Qt::Key_Space);
    ASSERT_EQ(inputs.item(1, 0)->checkState(), Qt::Unchecked);
    test::SavePicture(shown, "orvek32_analog_configuration");
    test::Click(shown, "ok");
  });
  EXPECT_TRUE(RunAnalogConfigurationDialog(nullptr, prompts, home, app));
  EXPECT_TRUE(dialog.Came());
  const auto& inputs = app.functionBlocks.analog.inputs;
  EXPECT_NE(inputs.enables[0], 0);
  EXPECT_EQ(inputs.enables[1], 0);
  // The first input was never edited, so it still has the register that the second one clashed
  // with.
  EXPECT_EQ(inputs.operand4[0].number, 140);
}

}  // namespace
}  // namespace orvek::setup
