/*
 * Checks ui::FormDialog through a small dialog built as a program would build one, together with
 * the helpers that place and run dialogs. The tests drive the fields by object name, with refusals
 * caught by scripted prompts instead of message boxes. Accepting copies the fields into the
 * caller's record; the placement tests need no window, only rectangles.
 */
#include "platform/ui/form_dialog.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include "platform/ui/modal.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::test {
namespace {

using testing::ElementsAre;

/// A dialog as the programs write them, around a record that refuses an empty name.
struct NodeRecord {
  std::string name;
  std::int64_t address = 1;
  bool polled = true;
  int wordOrder = 0;
};

// The second text given to each Add call is the object name by which the tests find the field;
// radio buttons add their index to it, as in float_1.
class NodeDialog : public ui::FormDialog {
 public:
  NodeDialog(QWidget* parent, os::Prompts& prompts, NodeRecord& node)
      : FormDialog(parent, prompts, "Node", "node") {
    AddGroup("Station", "station");
    auto& name = AddText("&Name:", "name", 16);
    auto& address =
        AddNumber("&Address:", "address", os::NumberKind::Decimal, {"1", "247"}, "( 1 to 247 )");
    AddChoice("&Port:", "port", {"COM1", "COM2"});
    AddGroup("Polling");
    auto& polled = AddCheck("&Poll this node", "polled");
    auto& wordOrder = AddRadios("4 bytes Float Format", "float",
                                {"High Word - Low Word", "Low Word - High Word"});
    name.setText(QString::fromStdString(node.name));
    address.SetNumber(node.address);
    polled.setChecked(node.polled);

    OnHelp([this] { ++helpShown; });
    // Runs long after the constructor has returned, so the record has to outlive the dialog. A
    // Refusal keeps the dialog open, and the empty Status lets it close.
    OnAccept([&, &node = node]() -> Status {
      if (name.text().isEmpty()) return Refusal{"Node name can not be empty."};
      if (!address.IsAcceptable()) return Refusal{"Address must be between 1 and 247."};
      // Reached only when both checks have passed, so a refused dialog leaves the record untouched
      // and Number has a value to give.
      node = {name.text().toStdString(), *address.Number(), polled.isChecked(),
              wordOrder.checkedId()};
      return {};
    });
  }

  int helpShown = 0;
};

class FormDialog : public testing::Test {
 protected:
  FormDialog() { Open(main); }

  // The dialog comes last because it refers to the three members above it. It is also destroyed
  // first, which takes it off its parent before the main window would delete its children.
  QMainWindow main;
  ScriptedPrompts prompts;
  NodeRecord node;
  NodeDialog dialog{&main, prompts, node};
};

TEST_F(FormDialog, StaysOpenWithTheRefusalUntilTheFieldsAreMended) {
  Open(dialog);
  Click(dialog, "ok");
  EXPECT_THAT(prompts.TakeShown(), ElementsAre("Node name can not be empty."));
  EXPECT_TRUE(dialog.isVisible());

  Type(dialog, "name", "Boiler");
  // The field drops the last 0, since 300 exceeds 247, and the record gets 30.
  Type(dialog, "address", "300");
  Choose(dialog, "port", "COM2");
  Click(dialog, "polled");
  Click(dialog, "float_1");
  SavePicture(dialog, "form_dialog");
  Click(dialog, "ok");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(node.name, "Boiler");
  EXPECT_EQ(node.address, 30);
  EXPECT_FALSE(node.polled);
  EXPECT_EQ(node.wordOrder, 1);
}

TEST_F(FormDialog, WalksTheFieldsInOrderFromTheKeyboard) {
  Open(dialog);
  // Without an active window focusWidget can be null, and the loop below would use it.
  QApplication::setActiveWindow(&dialog);
  std::vector<QString> visited;
  for (int field = 0; field < 8; ++field) {
    visited.push_back(QApplication::focusWidget()->objectName());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  // The radio group is a single stop for Tab, so float_1 does not appear.
  EXPECT_THAT(visited,
              ElementsAre("name", "address", "port", "polled", "float_0", "ok", "cancel", "help"));
  Click(dialog, "help");
  EXPECT_EQ(dialog.helpShown, 1);
}

TEST_F(FormDialog, RunsModallyAboveTheStatusBarOfItsWindow) {
  main.setGeometry(40, 40, 620, 450);
  // Has to be set up before the dialog runs, because RunModalDialog returns only once the dialog
  // is closed, and the click on cancel in here closes it.
  const WhenModal cancel([&](QDialog& shown) {
    EXPECT_LE(shown.frameGeometry().bottom(),
              main.frameGeometry().bottom() - ui::kStatusBarClearance);
    EXPECT_FALSE(main.isEnabled() && QApplication::activeModalWidget() != &shown);
    Click(shown, "cancel");
  });
  EXPECT_EQ(ui::RunModalDialog(dialog), QDialog::Rejected);
}

TEST(CentredPosition, CentresAndKeepsTheStatusBarInSight) {
  using ui::BottomEdge;
  const QRect main(100, 50, 620, 450);
  // Centring gives 100 + (620 - 200) / 2 = 310 across and 50 + (450 - 100) / 2 = 225 down. A
  // height of 430 would start at 60 and end at 490; keeping clear moves it up to 47, so that it
  // ends at 477, above the window's edge at 500.
  EXPECT_EQ(ui::CentredPosition(main, {200, 100}, BottomEdge::KeepClear), QPoint(310, 225));
  EXPECT_EQ(ui::CentredPosition(main, {200, 430}, BottomEdge::Free), QPoint(310, 60));
  EXPECT_EQ(ui::CentredPosition(main, {200, 430}, BottomEdge::KeepClear), QPoint(310, 47));
}

TEST(KeptOnScreen, MovesAWindowOntoTheScreenAndShowsTheTopLeftOfOneTooLarge) {
  const QRect screen(0, 0, 1600, 1000);
  struct Case {
    QPoint at;
    QSize size;
    QPoint kept;
  };
  const Case cases[] = {
      {{310, 225}, {200, 100}, {310, 225}},    // already on the screen
      {{-62, 4}, {744, 423}, {0, 4}},          // wider than its main window at the left edge
      {{-73, -56}, {767, 483}, {0, 0}},        // and taller
      {{1500, 950}, {200, 100}, {1400, 900}},  // past the right and bottom edges
      {{-10, -10}, {1800, 1200}, {0, 0}},      // larger than the screen
  };
  // Past the right and bottom edges the window moves back to 1600 - 200 = 1400 and 1000 - 100 =
  // 900. One of 1800 by 1200 fits neither way, and the top left corner wins.
  for (const Case& c : cases) EXPECT_EQ(ui::KeptOnScreen(c.at, c.size, screen), c.kept);
}

}  // namespace
}  // namespace orvek::test
