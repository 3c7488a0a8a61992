/*
 * Tests the dialog that picks a ladder block for a task, together with the library file it lists
 * and the editor program it starts. Most tests fill the library first, because the dialog chooses
 * its current block on opening. The editor is a small script where only its start matters, and the
 * real program where the dialog has to follow its work and close it again. Dialog, library and
 * editor meet in files in the home's working folder, so the tests read those files and poll for
 * changes that arrive later.
 */
#include "studio/tags/plc_block_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include "ladder/block/block_file.h"
#include "ladder/block/editor_exchange.h"
#include "ladder/block/library.h"
#include "ladder/block/range_profile.h"
#include "platform/os/instance.h"
#include "platform/ui/help_window.h"
#include "studio/resources/help_topics.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"

namespace orvek::tags {
namespace {

using test::Child;
using test::Click;

/// A library of a compiled block with one contact and of a draft never compiled.
void StoreBlocks(const os::Installation& home) {
  const ladder::LadderBlockLibrary library(home.Resolve(ladder::kLibraryFileName));
  ladder::LadderBlockStore contact;
  // One rung is enough to give the block two operands, X0003 and Y0001, from which the dialog has
  // to make tags. The End element on the next row has no operand.
  contact.PutElement(ladder::Code::NormallyOpen, 1, 0);
  contact.EditCell(1, 0).operand = "X0003";
  contact.PutElement(ladder::Code::Output, ladder::kOutputColumn, 0);
  contact.EditCell(ladder::kOutputColumn, 0).operand = "Y0001";
  contact.PutElement(ladder::Code::End, ladder::kOutputColumn, 1);
  ladder::LadderLibraryEntry pump{.name = "Pump", .description = "Fills the tank"};
  pump.block.blockFile = ladder::WriteBlockFile(contact);
  // The stored code is what makes this block count as compiled. The draft below gets none and is
  // refused for that reason.
  pump.block.capture.code = "\tBitOnOff('1',0,2,'0',1,'0');\n";
  ladder::LadderLibraryEntry draft{.name = "Draft", .description = "Not finished"};
  draft.block.blockFile = ladder::WriteBlockFile({});
  // The order of saving matters: the tests expect Pump first in the list, although Draft would
  // come first by name.
  ASSERT_OK(library.SaveBlockToLibrary(pump));
  ASSERT_OK(library.SaveBlockToLibrary(draft));
}

/// An editor that only notes that it was started, and from where.
Path FakeEditor(const test::TemporaryFolder& folder) {
  const Path program = folder / "editor";
  // In the script $0 is its own path, so the mark appears beside it as editor.started and holds
  // the folder it was started in.
  EXPECT_OK(os::ReplaceFile(program, "#!/bin/sh\npwd > \"$0.started\"\n"));
  // Without the execute permission the file could be written but not started as a program.
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  return program;
}

void SelectBlock(QTreeWidget& list, const QString& name, bool twice = false) {
  const QList<QTreeWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
  // A fatal assertion returns from the function it stands in, so this helper has to be void, and a
  // failure here does not by itself end the calling test.
  ASSERT_EQ(found.size(), 1) << name.toStdString();
  const QPoint at = list.visualItemRect(found[0]).center();
  // The double click follows a plain click at the same place, as it would from a real mouse.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  if (twice) QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

/// Lets the dialog hear of the library's change, for a while at most.
int CountWhenListed(const QTreeWidget& list, int count) {
  // The wait lasts about five seconds at most. The count is returned even when it is not the
  // expected one, so a failing assertion shows what was listed.
  for (int tries = 0; tries < 500 && list.topLevelItemCount() != count; ++tries) QTest::qWait(10);
  return list.topLevelItemCount();
}

bool WaitForFile(const Path& file) {
  for (int tries = 0; tries < 1000 && !os::FileExists(file); ++tries) QTest::qWait(10);
  // The file is looked at once more after the loop, so one that appears during the last wait still
  // counts.
  return os::FileExists(file);
}

// Follows one visit to the dialog from the list through the editor to the adopted block. The steps
// depend on each other: the double click leaves Draft selected, which is why the first OK is
// refused, and the library mark set afterwards must still hold when Pump is taken.
TEST(PlcBlockDialog, ListsTheLibraryStartsTheEditorAndTakesACompiledBlockWithItsTags) {
  const test::TemporaryHome home;
  StoreBlocks(home);
  const test::TemporaryFolder bin;
  const Path editor = FakeEditor(bin);
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  test::ScriptedPrompts prompts;
  PlcBlockDialog dialog(nullptr, app, home, prompts, {}, editor);
  test::Open(dialog);
  auto& list = Child<QTreeWidget>(dialog, "blocks");
  ASSERT_EQ(list.topLevelItemCount(), 2);
  EXPECT_EQ(list.topLevelItem(0)->text(0), "Pump");
  EXPECT_EQ(list.topLevelItem(0)->text(1), "Fills the tank");
  EXPECT_EQ(list.currentItem(), list.topLevelItem(0));
  test::SavePicture(dialog, "plc_block");

  // A double click edits the block: the editor is asked for it and started in the working folder.
  SelectBlock(list, "Draft", true);
  // The editor runs as a process of its own, so its mark has to be awaited before anything it
  // writes is read.
  ASSERT_TRUE(WaitForFile(bin / "editor.started"));
  // The record is the byte 2, the length 5 and the name, 1 + 1 + 5 = 7 bytes. The literal is split
  // because D is a hex digit and would otherwise be read as part of the escape before it.
  EXPECT_EQ(home.Read(ladder::kLaunchRecordName), std::string("\x02\x05"
                                                              "Draft",
                                                              7));
  EXPECT_TRUE(home.Has(ladder::kRangeProfileName));
  EXPECT_EQ(AsText(test::Must(os::ReadFile(bin / "editor.started"))),
            home.WorkingFolder().string() + "\n");
  Click(dialog, "newBlock");
  // A new block has no name to pass on, so the record shrinks to the single byte 1 and nothing of
  // the earlier request for Draft remains.
  EXPECT_EQ(home.Read(ladder::kLaunchRecordName), std::string("\x01", 1));

  // A block without code is refused and the dialog stays; a compiled one is taken.
  Click(dialog, "ok");
  EXPECT_EQ(prompts.Last(), "This logic block is not compiled, hence can not be added.");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.Adopted());

  Click(dialog, "removeLibrary");
  EXPECT_TRUE(Child<QLabel>(dialog, "note").isVisible());
  test::SavePicture(dialog, "plc_block_remove_library");
  SelectBlock(list, "Pump");
  Click(dialog, "ok");
  ASSERT_TRUE(dialog.Adopted());
  EXPECT_TRUE(dialog.Adopted()->Is(formats::TaskCode::RunLadderBlock, 0));
  EXPECT_EQ(dialog.Adopted()->text, "Pump");
  // The choice about the library reaches the application together with the adopted block.
  EXPECT_TRUE(app.removeLibraryOnClose);
  // A library object made anew on the same path is asked, so the mark must have been stored and
  // not just held by the dialog.
  EXPECT_TRUE(ladder::LadderBlockLibrary(home.Resolve(ladder::kLibraryFileName))
                  .IsLibraryBlockUsed("Pump"));
  std::vector<std::string> tags;
  for (const model::Tag& tag : app.tags) {
    // The application has tags of its own from the start, and the suffix picks out those made for
    // the block's operands.
    if (tag.name.ends_with("_Ladder")) tags.push_back(tag.name);
  }
  EXPECT_EQ(tags, (std::vector<std::string>{"X0003_Ladder", "Y0001_Ladder"}));
}

TEST(PlcBlockDialog, OpensOnTheBlockTheProjectRunsWhenTheTaskNamesNone) {
  const test::TemporaryHome home;
  StoreBlocks(home);
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  // The project runs Draft, the second block in the library, so an opening on Draft can not come
  // from the list's order.
  app.List(model::ApplicationList::PowerOn)
      .push_back({.code = formats::TaskCode::RunLadderBlock, .text = "Draft"});
  test::ScriptedPrompts prompts;
  const test::TemporaryFolder bin;
  // An empty task and a task naming a block that is not in the library both fall back to the
  // project's Draft. A task that names an existing block wins over the project.
  for (const auto& [pending, offered] :
       {std::pair{model::Task{}, "Draft"},
        {model::Task{.code = formats::TaskCode::RunLadderBlock, .text = "Absent"}, "Draft"},
        {model::Task{.code = formats::TaskCode::RunLadderBlock, .text = "Pump"}, "Pump"}}) {
    PlcBlockDialog dialog(nullptr, app, home, prompts, pending, FakeEditor(bin));
    test::Open(dialog);
    EXPECT_EQ(Child<QTreeWidget>(dialog, "blocks").currentItem()->text(0), offered) << pending.text;
    // Only the round with the empty task takes the picture, otherwise the later rounds would write
    // it again.
    if (pending.text.empty()) test::SavePicture(dialog, "plc_block_on_the_projects_block");
  }
  // A project that runs no block leaves the choice to the library's order.
  model::Application fresh =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  PlcBlockDialog dialog(nullptr, fresh, home, prompts, {}, FakeEditor(bin));
  test::Open(dialog);
  EXPECT_EQ(Child<QTreeWidget>(dialog, "blocks").currentItem()->text(0), "Pump");
}

TEST(PlcBlockDialog, NamesAnEditorThatDidNotStart) {
  const test::TemporaryHome home;
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  test::ScriptedPrompts prompts;
  // The path lies inside the temporary home, where nothing by that name is created, so the start
  // is bound to fail.
  const Path missing = home.Home() / "no-editor";
  PlcBlockDialog dialog(nullptr, app, home, prompts, {}, missing);
  test::Open(dialog);
  Click(dialog, "newBlock");
  EXPECT_EQ(prompts.Last(), "Can not start " + missing.string() + ".");
}

TEST(PlcBlockDialog, ShowsTheEditorsNewBlocksAtOnceAndClosesTheEditorOnCancel) {
  const test::TemporaryHome home;
  StoreBlocks(home);
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  model::Task pending{.code = formats::TaskCode::RunLadderBlock, .text = "Draft"};
  // The real editor below is a separate program with windows of its own. The platform variable is
  // set before the dialog can start it, and the final 0 leaves a value that is already set in
  // place.
  test::ScriptedPrompts prompts;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  PlcBlockDialog dialog(nullptr, app, home, prompts, pending, test::BuildFolder() / "bin/Tuk");
  test::Open(dialog);
  auto& list = Child<QTreeWidget>(dialog, "blocks");
  EXPECT_EQ(list.currentItem()->text(0), "Draft");
  EXPECT_FALSE(Child<QLabel>(dialog, "note").isVisible());

  // The editor comes up on the block and publishes its title.
  Click(dialog, "editBlock");
  const std::string title = ladder::EditorTitle("Draft");
  // Should the test stop early, the editor goes with it.
  const struct EndEditor {
    const os::Installation& home;
    const std::string& title;
    ~EndEditor() { os::RequestClose(home, title); }
  } endEditor{home, title};
  const Path record = home.Resolve(ladder::kTitleRecordName);
  // The title is published by the other process at its own pace, so the record is polled every 20
  // ms, for about ten seconds at most.
  for (int tries = 0; tries < 500 && ladder::ReadEditorTitleRecord(record) != title; ++tries) {
    QTest::qWait(20);
  }
  ASSERT_EQ(ladder::ReadEditorTitleRecord(record), title);

  // What it stores shows at once, and the block chosen in the list stays chosen.
  const ladder::LadderBlockLibrary library(home.Resolve(ladder::kLibraryFileName));
  // The test itself stores the block through a second library object, in the editor's place. The
  // dialog is not told and has to notice that the file changed.
  ladder::LadderLibraryEntry valve{.name = "Valve"};
  valve.block.blockFile = ladder::WriteBlockFile({});
  ASSERT_OK(library.SaveBlockToLibrary(valve));
  ASSERT_EQ(CountWhenListed(list, 3), 3) << "listed only on coming back";
  EXPECT_EQ(list.currentItem()->text(0), "Draft");
  // The choice is moved away from Draft, so that the next refill shows whether the dialog keeps
  // the chosen block or returns to the edited one.
  SelectBlock(list, "Pump");
  ladder::LadderLibraryEntry mixer{.name = "Mixer"};
  mixer.block.blockFile = ladder::WriteBlockFile({});
  ASSERT_OK(library.SaveBlockToLibrary(mixer));
  ASSERT_EQ(CountWhenListed(list, 4), 4);
  EXPECT_EQ(list.currentItem()->text(0), "Pump");
  // Coming back to the dialog lists the library again, on the block last edited.
  QEvent activation(QEvent::WindowActivate);
  // The event is sent directly and handled before the call returns, so no polling is needed for
  // the list below.
  QCoreApplication::sendEvent(&dialog, &activation);
  ASSERT_EQ(list.topLevelItemCount(), 4);
  EXPECT_EQ(list.currentItem()->text(0), "Draft");

  // Cancel returns only once the editor has closed.
  Click(dialog, "cancel");
  // A request that finds nobody listening returns false, and here that is the wanted result.
  EXPECT_FALSE(os::RequestClose(home, title)) << "the editor still runs";
  EXPECT_FALSE(dialog.Adopted());
}

TEST(PlcBlockDialog, HelpOpensTheLadderGuideInItsOwnWindowBesideTheProgramsGuide) {
  const test::TemporaryHome home;
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  test::ScriptedPrompts prompts;
  // No editor is named, since this test never starts one.
  PlcBlockDialog dialog(nullptr, app, home, prompts, {}, {});
  test::Open(dialog);
  // The program's guide is opened first, so that a ladder guide shown in the same window would
  // replace its page and leave just one entry in the set.
  resources::ShowHelpPage("frontpage.htm");
  Click(dialog, "help");
  std::set<std::string> shown;
  // The visible help windows are closed while they are being counted, so that none is left open
  // for a later test.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* help = dynamic_cast<ui::HelpWindow*>(widget);
    if (help == nullptr || !help->isVisible()) continue;
    shown.insert(help->CurrentPage());
    help->close();
  }
  EXPECT_EQ(shown, (std::set<std::string>{"frontpage.htm", "plcblockdialog.htm"}));
  dialog.reject();
}

}  // namespace
}  // namespace orvek::tags
