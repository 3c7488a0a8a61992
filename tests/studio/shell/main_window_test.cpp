/*
 * Runs the main window in a temporary home and works it as a user does, by tool button, menu, key
 * or command number. A modal dialog holds up the command that opens it, so the answers are set up
 * as WhenModal callbacks before the command, and those for a dialog opened from another one often
 * sit inside the outer callback. A file to save under is taken from prompts.next. Afterwards the
 * tests read the session, the project and the files in the home, and some make a second window on
 * the same home to see what was kept.
 */
#include "studio/shell/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTest>
#include <QTreeWidget>

#include "ladder/block/block_file.h"
#include "ladder/block/library.h"
#include "platform/os/files.h"
#include "platform/ui/help_window.h"
#include "studio/editor/screen_editor.h"
#include "studio/objects/language_texts.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/word_button_objects.h"
#include "studio/setup/transfer_dialog.h"
#include "tests/studio/setup/test_ports.h"
#include "tests/support/failing_write.h"
#include "tests/support/folders.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/file_choosing_prompts.h"
#include "tests/support/ui/pick_model.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::test {
namespace {

class Orvek32 : public testing::Test {
 protected:
  Orvek32() {
    prompts.SetOwner(&window);
    Open(window);
  }

  /// New, 760, first entry of its model list.
  void NewOrvek760() {
    // New shows the model picker and then the list of variants within the one click at the end, so
    // both answers must be waiting before it.
    WhenModal picker([&](QDialog& dialog) {
      ClickModel(dialog, 14);
      EXPECT_EQ(Child<QLabel>(dialog, "804").text(), "Orvek760");
      SavePicture(dialog, "orvek32_new_application");
      Click(dialog, "ok");
    });
    WhenModal variant([&](QDialog& dialog) {
      ClickFirstVariant(dialog);
      SavePicture(dialog, "orvek32_select_model");
      Click(dialog, "ok");
    });
    Click(window, "tool451");
  }

  // The window is built from home and prompts, so it stands after them and is destroyed before
  // them.
  TemporaryHome home;
  FileChoosingPrompts prompts;
  studio::MainWindow window{home, prompts};
};

TEST_F(Orvek32, GreysWhatNeedsAProjectAndWhatIsNotBuilt) {
  EXPECT_EQ(window.windowTitle(), "ORVEK");
  EXPECT_TRUE(window.ActionOf(451)->isEnabled());
  EXPECT_FALSE(window.ActionOf(454)->isEnabled());
  EXPECT_FALSE(window.ActionOf(456)->isEnabled()) << "the tag database needs a project";
  EXPECT_FALSE(window.ActionOf(1013)->isEnabled()) << "the blocks need a project";
  EXPECT_FALSE(window.ActionOf(458)->isEnabled()) << "no project";
  EXPECT_FALSE(window.ActionOf(1023)->isEnabled()) << "the screen monitor needs a project's tags";
  EXPECT_FALSE(window.ActionOf(1001)->isEnabled());
  SavePicture(window, "orvek32_main_window");
  NewOrvek760();
  EXPECT_EQ(window.windowTitle(), "ORVEK - [untitled]");
  EXPECT_EQ(window.Session().App()->productId, 523u);
  EXPECT_TRUE(window.Session().App()->screens.HasPasswordScreenZero());
  EXPECT_FALSE(window.Session().App()->List(model::ApplicationList::PowerOn).empty());
  EXPECT_TRUE(window.ActionOf(454)->isEnabled());
  for (const int form : {1011, 1013, 1014, 1015, 1024}) {
    EXPECT_TRUE(window.ActionOf(form)->isEnabled()) << form << ": the 760 runs function blocks";
  }
  // The premise of the next two checks: were this model to get I/O of its own, the commands 1016
  // and 1008 would rightly be enabled.
  ASSERT_TRUE(model::IsModelWithoutBuiltInIO(523));
  EXPECT_FALSE(window.ActionOf(1016)->isEnabled()) << "pulse outputs need I/O of the panel's own";
  EXPECT_FALSE(window.ActionOf(1008)->isEnabled());
  EXPECT_TRUE(window.ActionOf(1006)->isEnabled()) << "ladder on the EV3 panels";
  EXPECT_TRUE(window.ActionOf(1023)->isEnabled()) << "the screen monitor";
  EXPECT_TRUE(window.ActionOf(1001)->isEnabled()) << "the font editor of a graphic EV3 panel";
  EXPECT_TRUE(window.ActionOf(456)->isEnabled());
  EXPECT_FALSE(window.ActionOf(458)->isEnabled());
  for (const char* button : {"tool462", "tool458", "tool455", "tool1018"}) {
    // The lookup is the check: it throws when the window has no such button.
    EXPECT_NO_THROW(Child<QWidget>(window, button)) << button;
  }

  // F5 opens the tag database, F9 the application's task lists.
  window.activateWindow();
  // Shortcuts go to the active window. A dialog that closes may leave the window inactive, so it
  // is made active again before F9.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  WhenModal tags([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "tagdlg");
    dialog.reject();
  });
  QTest::keyClick(&window, Qt::Key_F5);
  EXPECT_TRUE(tags.Came());
  WhenModal tasks([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "app_task_lists");
    dialog.reject();
  });
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_F9);
  EXPECT_TRUE(tasks.Came());

  WhenModal settings([&](QDialog& dialog) {
    SavePicture(dialog, "orvek32_unit_settings");
    // The Help window opens while the settings are modal, so it is looked for among the top-level
    // windows from inside the callback and closed there.
    QTest::keyClick(&dialog, Qt::Key_F1);
    ui::HelpWindow* help = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* found = dynamic_cast<ui::HelpWindow*>(widget)) help = found;
    }
    ASSERT_NE(help, nullptr) << "F1 in a dialog presses its Help button";
    EXPECT_EQ(help->CurrentPage(), "hardwaresetting.htm");
    help->close();
    Type(dialog, "saverTime", "");
    Type(dialog, "queue", "3");
    EXPECT_EQ(Child<QLineEdit>(dialog, "saverTime").text(), "600") << "an empty time is 600";
    Click(dialog, "ok");
  });
  Click(window, "tool475");
  EXPECT_EQ(window.Session().App()->unit.keypadQueueSize, 3);
  // A project that has not been saved yet stays Untitled when its settings change. Changed is for
  // one that has a file.
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Untitled);
}

TEST_F(Orvek32, TheStatusBarShowsTheCursorAndTheInsertMode) {
  NewOrvek760();
  auto& position = Child<QLabel>(window, "cursor");
  // At zoom 2 the window pixel 100, 50 is 50, 25 on the panel's screen.
  window.ShowCursorPosition(100, 50, 20);
  EXPECT_EQ(position.text(), "X: 50  Y: 25") << "window pixels at zoom 2 are halved";
  // The position -99, -99 stands for a cursor that is off the screen, and empties the field.
  window.ShowCursorPosition(-99, -99);
  EXPECT_TRUE(position.text().isEmpty());
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_FALSE(window.InsertMode());
  QTest::keyClick(&window, Qt::Key_Insert);
  EXPECT_TRUE(window.InsertMode());
  // The field tells the mode by being enabled, not by being shown, so the two are checked apart.
  EXPECT_TRUE(Child<QLabel>(window, "insert").isEnabled());
  EXPECT_FALSE(Child<QLabel>(window, "insert").isVisible()) << "until screens are edited";
}

TEST_F(Orvek32, AProjectSavedAtTheExitQuestionLeadsTheRecentFiles) {
  NewOrvek760();
  const Path file = home.Resolve("..\\Projects") / "At exit.ovk";
  // The project has no file yet, so Yes at the question goes on to ask for one and gets this path.
  prompts.next = file;
  WhenModal ask(ClickOn("Yes"));
  window.close();
  ASSERT_TRUE(ask.Came());
  ASSERT_FALSE(window.Session().IsOpen());
  // A second window on the same home reads the list of recent files that the first one stored.
  studio::MainWindow again(home, prompts);
  EXPECT_EQ(again.Session().Recent()[0], file.string());
}

TEST_F(Orvek32, ThePictureLibraryIsClearedOnlyWithNoProjectOpen) {
  {
    // With no project open the command gets as far as its question, and No leaves the library as
    // it is. The block ends this callback before the new project's dialogs come.
    WhenModal sure(ClickOn("No"));
    window.HandleMainCommand(1002);
    EXPECT_EQ(sure.Text(),
              "Are you sure you want to delete all unused pictures from picture Library?");
  }
  NewOrvek760();
  WhenModal refusal(ClickOn("OK"));
  window.HandleMainCommand(1002);
  EXPECT_EQ(refusal.Text(), "You must close application, for clearing picture Library.");
}

TEST_F(Orvek32, AGoToScreenTaskTakesItsScreenFromTheScreenChooser) {
  NewOrvek760();
  model::Screen first;
  first.number = 1;
  first.name = "Main";
  // The chooser needs a screen to offer, and this one is what its OK takes.
  window.Session().App()->screens.InsertScreenSorted(std::move(first));
  WhenModal tasks([&](QDialog& dialog) {
    // Set up inside the task dialog, since choosing the menu entry does not return until the
    // chooser has closed.
    WhenModal chooser([&](QDialog& shown) {
      EXPECT_EQ(shown.objectName(), "select_scr");
      Click(shown, "ok");
    });
    Choose(dialog, "taskMenu", "Goto Screen");
    EXPECT_TRUE(chooser.Came());
    // The task is kept although the dialog is rejected: the lists change as soon as a task is
    // added, not at the end.
    dialog.reject();
  });
  window.HandleMainCommand(460);
  ASSERT_TRUE(tasks.Came());
  const model::TaskList& powerOn = window.Session().App()->List(model::ApplicationList::PowerOn);
  ASSERT_EQ(powerOn.size(), 2u) << "the start's go to screen 1, and the new one";
  EXPECT_EQ(powerOn[1], model::Task::GoToScreen(1));
}

TEST_F(Orvek32, ScreensOpensOnTheFirstScreenOfTheEngineersOwn) {
  NewOrvek760();
  const model::ScreenList& screens = window.Session().App()->screens;
  ASSERT_NE(screens.FindScreenByNumber(formats::kLoginScreen), nullptr) << "File New made it";
  // The new project holds built-in screens alone, so opening the editor has to make a screen 1 for
  // the engineer.
  window.HandleMainCommand(457);
  ASSERT_NE(window.Editor(), nullptr);
  const model::Screen& shown = window.Editor()->Editing().CurrentScreen();
  EXPECT_EQ(shown.number, 1) << "not one of the password or keypad screens";
  EXPECT_EQ(shown.name, "Screen1");

  // With screens of its own, the editor opens on the lowest of them and makes no other.
  window.HandleMainCommand(917);
  model::ScreenList& own = window.Session().App()->screens;
  model::Screen& first = *own.FindScreenByNumber(1);
  first.number = 9;
  // Changing the number in place leaves the list out of order, so the screen is put back in its
  // place by its id, which does not change with the number.
  own.Reorder(first.id);
  model::Screen fifth;
  fifth.number = 5;
  own.InsertScreenSorted(std::move(fifth));
  window.HandleMainCommand(457);
  ASSERT_NE(window.Editor(), nullptr);
  // Of 5 and 9 the lower one is opened.
  EXPECT_EQ(window.Editor()->Editing().CurrentScreen().number, 5);
  // Number 1 is free again, so this would show a screen made without need.
  EXPECT_EQ(own.FindScreenByNumber(1), nullptr);
}

TEST_F(Orvek32, MinimisedWithTheScreensOpenItRestoresThemOnTheSameScreen) {
  NewOrvek760();
  model::Screen second;
  second.number = 2;
  second.name = "Screen2";
  // The id is kept rather than the number, as it is what the editor opens and what is compared
  // after the window is restored.
  const model::ScreenId two =
      window.Session().App()->screens.InsertScreenSorted(std::move(second)).id;
  window.HandleMainCommand(457);
  ASSERT_NE(window.Editor(), nullptr);
  window.Editor()->OpenScreen(two);
  // Taken after the editor has opened, so a change of state further down could come from
  // minimising or restoring alone.
  const studio::ProjectState state = window.Session().State();

  window.setWindowState(Qt::WindowMinimized);
  // The change of the window's state is handled in the event loop. Minimising closes the editor,
  // and restoring makes a new one.
  QApplication::processEvents();
  EXPECT_EQ(window.Editor(), nullptr);
  window.setWindowState(Qt::WindowNoState);
  QApplication::processEvents();
  ASSERT_NE(window.Editor(), nullptr);
  EXPECT_EQ(window.Editor()->Editing().CurrentScreen().id, two);
  EXPECT_EQ(window.Session().State(), state) << "nothing changed the project";

  // Minimised without them, it restores without them.
  window.HandleMainCommand(917);
  window.setWindowState(Qt::WindowMinimized);
  window.setWindowState(Qt::WindowNoState);
  QApplication::processEvents();
  EXPECT_EQ(window.Editor(), nullptr);
}

TEST_F(Orvek32, UndoReachesBackPastTheClosingOfTheScreensSession) {
  NewOrvek760();
  window.HandleMainCommand(457);
  ASSERT_NE(window.Editor(), nullptr);
  auto box = objects::MakeObject(model::ObjectTypeCode::Rectangle);
  box->rect = {10, 10, 40, 30};
  window.Editor()->Editing().Adopt(std::move(box), true);
  const model::ScreenId screen = window.Editor()->Editing().State().screen;
  // Refers to the list in the project and not to anything of the editor, so it stays good while
  // the editor is closed and opened again.
  const auto& objects = window.Session().App()->screens.Find(screen)->objects;
  const std::size_t placed = objects.size();
  window.HandleMainCommand(917);
  ASSERT_EQ(window.Editor(), nullptr);
  window.HandleMainCommand(457);
  ASSERT_NE(window.Editor(), nullptr);
  // Undo is asked of a new editor, so it must stand on the same screen for the counts to mean
  // anything.
  ASSERT_EQ(window.Editor()->Editing().State().screen, screen);
  // Command 337 undoes and takes the rectangle away, though it was placed in the session before.
  // Command 339 redoes it.
  window.HandleMainCommand(337);
  EXPECT_EQ(objects.size(), placed - 1);
  window.HandleMainCommand(339);
  EXPECT_EQ(objects.size(), placed);
}

TEST_F(Orvek32, AnInterruptBlockChosenInTheCounterWizardIsMarkedUsed) {
  // This model has I/O of its own, which the command for the counters needs. On the 760 it is
  // grey.
  window.Session().StartNew(
      model::NewApplication(881, formats::Orientation::Horizontal, {2026, 12, 29}, ""));
  ASSERT_TRUE(window.ActionOf(1008)->isEnabled()) << "a panel with its own I/O";
  const ladder::LadderBlockLibrary library(home.Resolve(ladder::kLibraryFileName));
  // Two blocks are stored so that the end can show that the one chosen is marked and the other is
  // not.
  for (const char* name : {"Fill", "Pump"}) {
    ladder::LadderLibraryEntry entry{.name = name};
    entry.block.blockFile = ladder::WriteBlockFile({});
    ASSERT_TRUE(library.SaveBlockToLibrary(entry));
  }
  // A copy, taken before the wizard runs, to show that setting X0002 leaves the channel of X0000
  // alone.
  const model::HscChannel x0 = window.Session().App()->functionBlocks.highSpeedCounters.channels[0];
  {
    WhenModal wizard([](QDialog& main) {
      EXPECT_EQ(main.windowTitle(), "High speed interrupt configuration");
      Choose(main, "input", "X0002");
      Choose(main, "type", "Interrupt only");
      // Configure opens the interrupt dialog on top of the wizard, and both have to be confirmed
      // with OK for the block to reach the project.
      WhenModal interrupt([](QDialog& shown) {
        Click(shown, "enableInterrupt");
        Choose(shown, "block", "Pump");
        Click(shown, "ok");
      });
      Click(main, "configure");
      Click(main, "ok");
    });
    window.HandleMainCommand(1008);
  }
  const model::HscChannelTable& counters = window.Session().App()->functionBlocks.highSpeedCounters;
  // The channels are numbered like the inputs: X0002 is channel 2.
  EXPECT_STREQ(counters.channels[2].interruptBlock.data(), "Pump");
  EXPECT_EQ(counters.channels[0], x0);
  EXPECT_TRUE(library.IsLibraryBlockUsed("Pump")) << "so that the ladder editor keeps it";
  EXPECT_FALSE(library.IsLibraryBlockUsed("Fill"));
}

TEST_F(Orvek32, AnExecuteLogicBlockTaskTakesItsBlockFromThePlcBlockDialog) {
  NewOrvek760();
  const ladder::LadderBlockLibrary library(home.Resolve(ladder::kLibraryFileName));
  ladder::LadderBlockStore contact;
  // One rung: a normally open contact on X0003 that drives the output Y0001, with the end on the
  // row below. Its two operands are what the tags counted at the end come from.
  contact.PutElement(ladder::Code::NormallyOpen, 1, 0);
  contact.EditCell(1, 0).operand = "X0003";
  contact.PutElement(ladder::Code::Output, ladder::kOutputColumn, 0);
  contact.EditCell(ladder::kOutputColumn, 0).operand = "Y0001";
  contact.PutElement(ladder::Code::End, ladder::kOutputColumn, 1);
  for (const char* name : {"Fill", "Pump"}) {
    ladder::LadderLibraryEntry entry{.name = name};
    entry.block.blockFile = ladder::WriteBlockFile(contact);
    entry.block.capture.code = "\tBitOnOff('1',0,2,'0',1,'0');\n";
    ASSERT_TRUE(library.SaveBlockToLibrary(entry));
  }
  const auto choose = [](QDialog& shown, const QString& block) {
    auto& blocks = Child<QTreeWidget>(shown, "blocks");
    // An exact match that must be found once, so a block that is missing or listed twice stops the
    // helper before it chooses anything.
    const QList<QTreeWidgetItem*> found = blocks.findItems(block, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    blocks.setCurrentItem(found[0]);
    Click(shown, "ok");
  };
  WhenModal tasks([&](QDialog& dialog) {
    // Moves to the list of the global tasks, the one read back after the dialog has closed.
    Click(dialog, "list1");
    WhenModal adding([&](QDialog& shown) {
      EXPECT_EQ(shown.objectName(), "PLC_BLOCK");
      choose(shown, "Pump");
    });
    Choose(dialog, "taskMenu", "Execute PLC Logic Block");
    EXPECT_TRUE(adding.Came());
    // Editing the task opens the dialog on the block that it runs.
    WhenModal editing([&](QDialog& shown) {
      EXPECT_EQ(Child<QTreeWidget>(shown, "blocks").currentItem()->text(0), "Pump");
      choose(shown, "Fill");
    });
    auto& list = Child<QListWidget>(dialog, "tasks1");
    ASSERT_EQ(list.count(), 1);
    // The position is taken from the item itself, and the first click selects the task that the
    // double click then opens for editing.
    const QPoint at = list.visualItemRect(list.item(0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(editing.Came());
    dialog.reject();
  });
  window.HandleMainCommand(460);
  ASSERT_TRUE(tasks.Came());
  const model::Application& app = *window.Session().App();
  const model::TaskList& global = app.List(model::ApplicationList::Global);
  ASSERT_EQ(global.size(), 1u);
  EXPECT_TRUE(global[0].Is(formats::TaskCode::RunLadderBlock, 0));
  // Editing replaced the block in the task and added no second task.
  EXPECT_EQ(global[0].text, "Fill");
  EXPECT_TRUE(library.IsLibraryBlockUsed("Fill"));
  EXPECT_FALSE(library.IsLibraryBlockUsed("Pump")) << "the block the task ran before is free again";
  int ladderTags = 0;
  for (const model::Tag& tag : app.tags) ladderTags += tag.name.ends_with("_Ladder") ? 1 : 0;
  // Pump and Fill both use X0003 and Y0001. Running one and then the other must therefore give two
  // tags and not four.
  EXPECT_EQ(ladderTags, 2) << "X0003 and Y0001, each once";
}

TEST_F(Orvek32, PlcSelectionAsksToCloseTheApplicationFirst) {
  NewOrvek760();
  QMenu& utilities = Child<QMenu>(window, "Utilities");
  // A popup returns at once and leaves the menu open, so the test can wait for it and then press
  // the letter of the item.
  utilities.popup(window.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&utilities));
  WhenModal note(ClickOn("OK"));
  QTest::keyClick(&utilities, Qt::Key_P);
  EXPECT_EQ(note.Text(), "To add or remove PLC's, Close present application.");
}

TEST_F(Orvek32, F1OpensTheGuide) {
  QTest::keyClick(&window, Qt::Key_F1);
  ui::HelpWindow* help = nullptr;
  // The Help window is not modal, so no callback meets it. It is found by its type among the
  // top-level windows once the key has been handled.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* found = dynamic_cast<ui::HelpWindow*>(widget)) help = found;
  }
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->CurrentPage(), "frontpage.htm");
  SavePicture(*help, "orvek32_help");
  help->close();
}

TEST_F(Orvek32, ThePickerRefusesTheModelsThisVersionLacks) {
  WhenModal picker([&](QDialog& dialog) {
    WhenModal refusal(ClickOn("OK"));
    ClickModel(dialog, 10);
    Click(dialog, "ok");
    EXPECT_EQ(refusal.Text(), "Selected model is not available with this version.");
    // The refusal leaves the picker open for another choice. It has to be closed here, or the
    // click on the tool button would not return.
    EXPECT_TRUE(dialog.isVisible());
    Click(dialog, "close");
  });
  Click(window, "tool451");
  EXPECT_FALSE(window.Session().IsOpen());
}

TEST_F(Orvek32, TheWizardObjectsTextsGoOutToAFileAndComeBackEdited) {
  NewOrvek760();
  model::Application& app = *window.Session().App();
  app.unit.languageCount = 2;
  // A name of the project's 8-bit texts, kept in the file as the project keeps it.
  app.unit.languageNames[1] =
      "Fran\xE7"
      "ais";
  app.languageFlags[1] = 0;
  model::Screen added;
  added.number = 7;
  added.name = "Texts";
  // The reference is to the screen in the project, so the object inserted through it is the one
  // that is exported.
  model::Screen& screen = app.screens.InsertScreenSorted(std::move(added));
  auto text = std::make_unique<objects::TextWizardObject>();
  text->rect = {20, 20, 119, 79};
  text->settings.objectText[0] = u"Level";
  text->settings.objectText[1] = u"Pegel";
  screen.InsertObjectIntoScreen(std::move(text));
  const Path project = home.Resolve("..\\Projects") / "plant.ovk";
  const Path out = home.Resolve("..\\Projects") / "plant.out";
  prompts.next = project;
  Click(window, "tool454");
  // Saved first, so that the state can tell later whether an import has changed the project.
  ASSERT_EQ(window.Session().State(), studio::ProjectState::Unchanged);
  // Looks the object up anew at each call and returns a copy of its texts, so a check sees what
  // the project holds at that moment.
  const auto shownText = [&] {
    const auto& object = dynamic_cast<const objects::TextWizardObject&>(
        *app.screens.FindScreenByNumber(7)->objects.front());
    return object.settings.objectText;
  };

  // Without the languages dialog the export lists the project's languages and flags.
  {
    // The three callbacks follow the order in which the dialogs come up: the paths, the languages
    // opened from them, and the message at the end.
    WhenModal paths([&](QDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), "Export");
      EXPECT_EQ(Child<QLineEdit>(dialog, "outputPath").text(), QString::fromStdString(out.string()))
          << "the project's name with \".out\"";
      SavePicture(dialog, "orvek32_text_export");
      Click(dialog, "selectLanguages");
      Click(dialog, "ok");
    });
    // Looked at and cancelled: the languages stay the project's.
    WhenModal languages([](QDialog& shown) {
      EXPECT_EQ(shown.windowTitle(), "Import / Export Data for Text Objects");
      // The first language's box can't be changed. The second is unticked, as its flag is 0, and
      // the third is off because the project has two languages.
      EXPECT_FALSE(Child<QCheckBox>(shown, "allowEdit0").isEnabled());
      EXPECT_FALSE(Child<QCheckBox>(shown, "allowEdit1").isChecked());
      EXPECT_FALSE(Child<QCheckBox>(shown, "allowEdit2").isEnabled());
      SavePicture(shown, "orvek32_text_languages");
      Click(shown, "cancel");
    });
    WhenModal told(ClickOn("OK"));
    window.HandleMainCommand(907);
    EXPECT_EQ(told.Text().toStdString(),
              "Data exported successfully into the file " + out.string() + "\n");
  }
  objects::LanguageTextFile file = *objects::ReadLanguageTextFile(os::ReadFile(out).ValueOr({}));
  ASSERT_EQ(file.languageNames.size(), 2u);
  EXPECT_EQ(file.languageNames[0], app.unit.languageNames[0]);
  EXPECT_EQ(file.languageNames[1],
            "Fran\xE7"
            "ais");
  // The flags match the boxes seen above: 1 for the first language, and the 0 set at the start for
  // the second.
  EXPECT_EQ(file.allowEdit, (std::vector<std::int32_t>{1, 0}));

  // Runs the whole export with the given action in the languages dialog and returns the final
  // message, which tells whether it went well.
  const auto exportThrough = [&](const std::function<void(QDialog&)>& languages) {
    WhenModal paths([&](QDialog& dialog) {
      Click(dialog, "selectLanguages");
      Click(dialog, "ok");
    });
    WhenModal chosen(languages);
    WhenModal told(ClickOn("OK"));
    window.HandleMainCommand(907);
    return told.Text().toStdString();
  };
  // Confirmed, the languages dialog gives the project's names as they are.
  EXPECT_EQ(exportThrough([](QDialog& shown) { Click(shown, "ok"); }),
            "Data exported successfully into the file " + out.string() + "\n");
  EXPECT_EQ(objects::ReadLanguageTextFile(os::ReadFile(out).ValueOr({}))->languageNames[1],
            "Fran\xE7"
            "ais");
  // An export whose write fails tells so and leaves the file that was there.
  const Bytes exported = os::ReadFile(out).ValueOr({});
  {
    // Makes the write fail for as long as it lives. The block ends it before the file is read and
    // written again below.
    orvek::test::FailingWrite failing(0);
    EXPECT_EQ(exportThrough([](QDialog& shown) { Click(shown, "cancel"); }),
              "Error in exporting data to file " + out.string() + "\n");
  }
  // The earlier export must survive byte for byte, not be cut or emptied by the failed one.
  EXPECT_EQ(os::ReadFile(out).ValueOr({}), exported);

  // A file cut short changes nothing.
  const Bytes whole = os::ReadFile(out).ValueOr({});
  // Three bytes short, the file no longer reads as whole, and the import has to refuse it before
  // it touches a text.
  ASSERT_TRUE(os::ReplaceFile(out, ByteView(whole).first(whole.size() - 3)));
  const auto import = [&](const std::string& expected) {
    WhenModal paths([&](QDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), "Import");
      Click(dialog, "ok");
    });
    WhenModal told(ClickOn("OK"));
    window.HandleMainCommand(906);
    EXPECT_EQ(told.Text().toStdString(), expected);
  };
  // Every import draws the wizard objects' pictures again, whatever it changed.
  auto& placed =
      dynamic_cast<objects::TextWizardObject&>(*app.screens.FindScreenByNumber(7)->objects.front());
  // The index -1 is a mark: if it is 0 or more afterwards, the picture has been drawn again, even
  // by an import that was refused.
  placed.pictures.index[0] = -1;
  import("Error in importing data from file " + out.string() + "\r\nInvalid file format.");
  EXPECT_EQ(shownText()[1], u"Pegel");
  EXPECT_GE(placed.pictures.index[0], 0);
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Unchanged);

  // One text edited in the file comes back in its own language, and the project has changed.
  const auto ours = std::find_if(file.items.begin(), file.items.end(), [](const auto& item) {
    return item.screen == 7 && item.kind == 41;
  });
  ASSERT_NE(ours, file.items.end());
  ours->texts[1] = u"Stand";
  objects::TextExchangeRequest written = objects::ProjectLanguages(app);
  // All items go back into the file with one text edited, so whatever else differs in the project
  // afterwards would be the import's doing.
  ASSERT_TRUE(os::ReplaceFile(out, objects::WriteLanguageTextFile(written, file.items)));
  import("Data imported successfully from the file " + out.string() + "\n");
  // The first language keeps its text: the edit was made at index 1 and must land there.
  EXPECT_EQ(shownText()[0], u"Level");
  EXPECT_EQ(shownText()[1], u"Stand");
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Changed);
  WhenModal ask([](QDialog& dialog) {
    SavePicture(dialog, "orvek32_text_import_close");
    ClickOn("No")(dialog);
  });
  window.HandleMainCommand(902);
  EXPECT_TRUE(ask.Came()) << "Close asks to save";
}

TEST_F(Orvek32, SavesReopensFromTheRecentFilesAndShowsTheMemoryUsed) {
  NewOrvek760();
  const Path file = home.Resolve("..\\Projects") / "Line 1.ovk";
  prompts.next = file;
  Click(window, "tool454");
  ASSERT_EQ(window.Session().State(), studio::ProjectState::Unchanged);
  const Bytes bytes = os::ReadFile(file).ValueOr({});
  ASSERT_GE(bytes.size(), 4u);
  // The file begins with its length in three bytes, the lowest first: 0x10, 0x27, 0x00 would be
  // 0x2710, or 10000. The memory dialog must show the same number.
  const std::size_t length = bytes[0] | bytes[1] << 8 | bytes[2] << 16;

  WhenModal memory([&](QDialog& dialog) {
    EXPECT_EQ(Child<QLabel>(dialog, "used0").text(), QString::number(length));
    auto& details = Child<QTreeWidget>(dialog, "details");
    ASSERT_EQ(details.topLevelItemCount(), 10);
    EXPECT_EQ(details.topLevelItem(0)->text(0), "Nodes");
    EXPECT_EQ(details.topLevelItem(0)->text(1), "1") << "the panel's own node";
    EXPECT_EQ(details.topLevelItem(9)->text(2), "144");
    SavePicture(dialog, "orvek32_memory_status");
    Click(dialog, "ok");
  });
  QMenu& utilities = Child<QMenu>(window, "Utilities");
  // The menu is opened as a popup, which does not block, and M then picks the item for the memory
  // status.
  utilities.popup(window.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&utilities));
  QTest::keyClick(&utilities, Qt::Key_M);
  EXPECT_TRUE(memory.Came());

  // Close with the window, then a new window opens it again from the recent files.
  window.Session().MarkChanged();  // Memory Status counts as a command that may change.
  // No closes the project without saving, and the file that was saved before stays the one to
  // reopen.
  WhenModal ask(ClickOn("No"));
  window.close();
  EXPECT_EQ(ask.Text(), QString::fromStdString("Application ( " + file.string() +
                                               " ) has been changed.\nDo you want to save?"));
  EXPECT_FALSE(window.Session().IsOpen());

  // The new window shares nothing with the first but the home and the prompts, so the recent file
  // must come from what is stored there.
  studio::MainWindow again(home, prompts);
  Open(again);
  QMenu& fileMenu = Child<QMenu>(again, "File");
  QAction* recent = nullptr;
  for (QAction* action : fileMenu.actions()) {
    // The action named 500 is the first entry of the recent files. It stays null if the menu has
    // no such entry.
    if (action->objectName() == "500") recent = action;
  }
  ASSERT_NE(recent, nullptr);
  EXPECT_TRUE(recent->text().contains(QString::fromStdString(file.string())));
  fileMenu.popup(again.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fileMenu));
  SavePicture(fileMenu, "orvek32_recent_files");
  fileMenu.hide();
  recent->trigger();
  EXPECT_EQ(again.Session().CurrentFile(), file.string());
  // Opening a project from the list must not mark it as changed.
  EXPECT_EQ(again.Session().State(), studio::ProjectState::Unchanged);
  again.close();
}

TEST_F(Orvek32, AConvertedProjectIsChangedAndReopensAsTheNewModel) {
  NewOrvek760();
  const Path file = home.Resolve("..\\Projects") / "Converted.ovk";
  prompts.next = file;
  Click(window, "tool454");
  // The project has to be saved before the conversion, or the state Changed below could not show
  // that the conversion caused it.
  ASSERT_EQ(window.Session().State(), studio::ProjectState::Unchanged);
  ASSERT_TRUE(window.ActionOf(1009)->isEnabled());

  WhenModal convert([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "CONVERT_760");
    auto& models = Child<QListWidget>(dialog, "801");
    ASSERT_EQ(models.count(), 3);
    EXPECT_EQ(models.currentRow(), 0);
    // The third entry is the model 525, as the product id shows after the conversion.
    models.setCurrentRow(2);
    SavePicture(dialog, "orvek32_convert_application");
    // The question comes from the OK of the dialog, so its answer has to be there before that
    // click.
    WhenModal sure(ClickOn("Yes"));
    Click(dialog, "ok");
    EXPECT_EQ(sure.Text(), "Are you sure you want to convert this application to selected model?");
  });
  window.ActionOf(1009)->trigger();
  ASSERT_TRUE(convert.Came());
  EXPECT_EQ(window.Session().App()->productId, 525u);
  // The conversion changes the project in memory. The file still holds the old model until it is
  // saved below.
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Changed);
  EXPECT_TRUE(window.windowTitle().endsWith("]"));
  Click(window, "tool454");
  ASSERT_EQ(window.Session().State(), studio::ProjectState::Unchanged);
  window.close();

  // Reads the project back from the file in a fresh window, so the new model can't come from what
  // the first one has in memory.
  studio::MainWindow again(home, prompts);
  Open(again);
  ASSERT_TRUE(again.Session().Open(file));
  EXPECT_EQ(again.Session().App()->productId, 525u);
  again.close();
}

TEST_F(Orvek32, AConversionToAModelWithoutUsbTakesTheTransfersBackToTheSerialLine) {
  // The 525 can transfer over USB, which the 522 that it becomes can't.
  window.Session().StartNew(model::NewApplication(525, formats::Orientation::Horizontal, {}, ""));
  const auto chooseMode = [&](const char* mode) {
    WhenModal dialog([&](QDialog& modes) {
      auto& button = Child<QRadioButton>(modes, mode);
      // Clicks only when the button is not already on, so the helper works whatever mode the
      // dialog opens with.
      if (!button.isChecked()) button.click();
      Click(modes, "close");
    });
    window.HandleMainCommand(1020);
    ASSERT_TRUE(dialog.Came());
  };
  chooseMode("USB");
  WhenModal convert([&](QDialog& dialog) {
    // The second entry is the 522, checked after the conversion, since the rest of the test
    // depends on a model without USB.
    Child<QListWidget>(dialog, "801").setCurrentRow(1);
    WhenModal sure(ClickOn("Yes"));
    Click(dialog, "ok");
  });
  window.ActionOf(1009)->trigger();
  ASSERT_EQ(window.Session().App()->productId, 522u);
  WhenModal modes([&](QDialog& dialog) {
    // The mode chosen before the conversion is gone: with USB greyed, the serial line must be the
    // one selected.
    EXPECT_TRUE(Child<QRadioButton>(dialog, "Serial").isChecked());
    EXPECT_FALSE(Child<QRadioButton>(dialog, "USB").isEnabled());
    Click(dialog, "close");
  });
  window.HandleMainCommand(1020);
  EXPECT_TRUE(modes.Came());
}

TEST_F(Orvek32, TheGlobalKeysListTheScreensThatGiveTheKeyTasksOfTheirOwn) {
  model::Application app = model::NewApplication(524, formats::Orientation::Horizontal, {}, "");
  for (const std::uint16_t number : {1, 2}) {
    model::Screen screen;
    screen.number = number;
    screen.name = "Screen" + std::to_string(number);
    app.screens.InsertScreenSorted(std::move(screen));
  }
  // Screen 2 gives key 1, where the dialog opens on this keypad, a list of its own.
  model::KeyTaskLists own;
  own.keyCode = 1;
  // Two screens exist and only number 2 gets a list for the key, so one entry in the chooser shows
  // that screen 1 was left out.
  own.List(model::KeyPhase::Press).push_back(model::Task::GoToScreen(1));
  app.screens.FindScreenByNumber(2)->keys.push_back(own);
  window.Session().StartNew(std::move(app));

  WhenModal keys([&](QDialog& global) {
    EXPECT_EQ(global.windowTitle(), "Global Keys' Task-lists");
    WhenModal screens([&](QDialog& chooser) {
      EXPECT_EQ(chooser.windowTitle(), "Screens for which the selected Key is defined");
      auto& list = Child<QListWidget>(chooser, "806");
      ASSERT_EQ(list.count(), 1);
      EXPECT_EQ(list.item(0)->text(), "00002     Screen2");
      EXPECT_FALSE(chooser.findChild<QWidget*>("ok")) << "the chooser only leads on";
      SavePicture(chooser, "orvek32_screens_of_a_key");
      // The third dialog deep: the global keys open the chooser, and the chooser opens the keys of
      // the screen. Each answer is set up in the callback of the dialog that leads to it.
      WhenModal screenKeys([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Orvek : Task-lists of Keys for Screen [ 2 : Screen2 ]");
        dialog.reject();
      });
      Click(chooser, "116");
      EXPECT_TRUE(screenKeys.Came());
      // Coming back from the screen's keys leaves the chooser open, so it and the global keys are
      // closed in turn.
      Click(chooser, "cancel");
    });
    SavePicture(global, "orvek32_global_keys");
    Click(global, "118");
    EXPECT_TRUE(screens.Came());
    global.reject();
  });
  window.HandleMainCommand(458);
  EXPECT_TRUE(keys.Came());
  // Looking at the keys and rejecting the dialog neither adds a list to the screen nor takes one
  // away.
  EXPECT_EQ(window.Session().App()->screens.FindScreenByNumber(2)->keys.size(), 1u);
}

TEST_F(Orvek32, TheDefineMenuOpensAFormForEachFunctionBlock) {
  NewOrvek760();
  QMenu& define = Child<QMenu>(window, "Define");
  define.popup(window.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&define));
  SavePicture(define, "orvek32_define_menu");
  WhenModal form([&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Configure PID Block");
    Type(dialog, "count", "1");
    Click(dialog, "ok");
  });
  // P is also the mnemonic of the project tools' item, so the item is clicked.
  QAction* pid = window.ActionOf(1013);
  // The place of the item is asked of the menu, which must be on show for that, hence the wait
  // above.
  QTest::mouseClick(&define, Qt::LeftButton, {}, define.actionGeometry(pid).center());
  EXPECT_TRUE(form.Came()) << "the item opens Configure PID Block";
  EXPECT_EQ(window.Session().App()->functionBlocks.pid.count, 1);
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Untitled);
}

TEST_F(Orvek32, DisplayLoggedDataShowsTheUploadedPagesRowByRow) {
  NewOrvek760();
  {
    // No group logs a tag yet, so the command ends with this notice and shows no data.
    WhenModal notice(ClickOn("OK"));
    window.ActionOf(1012)->trigger();
    EXPECT_EQ(notice.Text(),
              "No tags are logged in this application, hence can not display logged data.");
  }
  // The Data Logger dialog opens from the menu on the open application.
  {
    WhenModal logger([](QDialog& dialog) {
      SavePicture(dialog, "orvek32_data_logger_from_menu");
      Click(dialog, "cancel");
    });
    window.ActionOf(455)->trigger();
    EXPECT_TRUE(logger.Came());
  }

  model::Application& app = *window.Session().App();
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  const model::BlockId block =
      own.blocks.Append({.start = "D0000", .size = 8, .registerPrefix = "D"}).id;
  // Each round fills the next free channel: Level goes to channel 0 at D0000 and Speed to channel
  // 1 at D0001, and the count then ends at 2. The order gives the columns of the text below.
  for (const char* name : {"Level", "Speed"}) {
    const int n = app.logger.groups[0].channelCount;
    app.logger.groups[0].channels[n] =
        app.tags
            .InsertTagSorted(
                model::InitTagRecord(formats::DataKind::Register, formats::TagAccess::ReadWrite,
                                     n == 0 ? "D0000" : "D0001", 0, name, 2, 0, own, "D", block),
                app.nodes)
            .id;
    app.logger.groups[0].channelCount = n + 1;
  }
  app.logger.groupCount = 1;
  // The interval is one second, which is why the three expected rows run from 10:00:01 to
  // 10:00:03.
  app.logger.groups[0].interval = {1, 0, 0};
  // The RAM page of an upload: one page of three records, from 10:00:01.
  Bytes logged(0x40000, 0);
  const std::uint8_t page[] = {26,   12, 26, 10,   0,    1, 0, 6,    0,    0, 0x34,
                               0x12, 5,  0,  0x34, 0x12, 5, 0, 0x34, 0x12, 6, 0};
  std::copy(std::begin(page), std::end(page), logged.begin());
  // The command reads its data from this file in the working folder, the same one that an upload
  // of logged data writes.
  ASSERT_TRUE(os::ReplaceFile(home.WorkingFolder() / "Logger.bin", logged));

  WhenModal shown([](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "LoggedData.txt");
    EXPECT_EQ(Child<QPlainTextEdit>(dialog, "text").toPlainText(),
              "Logged data fro Group:1,\n"
              "Date,Time,Level,Speed\n"
              "26/12/26,10:00:01,04660,00005\n"
              "26/12/26,10:00:02,04660,00005\n"
              "26/12/26,10:00:03,04660,00006\n");
    SavePicture(dialog, "orvek32_logged_data");
    dialog.reject();
  });
  QMenu& utilities = Child<QMenu>(window, "Utilities");
  utilities.popup(window.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&utilities));
  QTest::mouseClick(&utilities, Qt::LeftButton, {},
                    utilities.actionGeometry(window.ActionOf(1012)).center());
  EXPECT_TRUE(shown.Came());
  // The text shown is also left as a file in the working folder.
  EXPECT_TRUE(std::filesystem::exists(home.WorkingFolder() / "LoggedData.txt"));
}

TEST_F(Orvek32, AFailedBuildOffersNoDownload) {
  NewOrvek760();
  // No compiler can be found, so the unit's firmware and ladder can not be built.
  const std::string path = qEnvironmentVariable("PATH").toStdString();
  ::setenv("PATH", home.WorkingFolder().c_str(), 1);
  // The command runs with PATH pointing at a folder without a compiler. PATH counts for the whole
  // process, so it is put back straight after the command and before the checks.
  WhenModal failure(ClickOn("OK"));
  window.HandleMainCommand(studio::kDownloadCommand);
  ::setenv("PATH", path.c_str(), 1);
  // A transfer dialog here would be a modal that nothing waits for, and fail the test.
  EXPECT_TRUE(failure.Came());
  // The message must name the real cause, that a program is not installed, and not just tell of a
  // failed build.
  EXPECT_TRUE(failure.Text().contains("is not installed")) << failure.Text().toStdString();
}

TEST_F(Orvek32, AnOlderPanelsDownloadOffersItsApplicationOrItsDriver) {
  // The 40 is one of the older models, whose download has a dialog of its own, as the object name
  // shows.
  window.Session().StartNew(model::NewApplication(40, formats::Orientation::Horizontal, {}, ""));
  ASSERT_TRUE(window.ActionOf(studio::kDownloadCommand)->isEnabled());
  WhenModal transfer([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "dnld_upld");
    Click(dialog, "808");
  });
  window.HandleMainCommand(studio::kDownloadCommand);
  EXPECT_TRUE(transfer.Came());
  // The image is written before the dialog opens: it is there although the dialog was closed
  // without a transfer.
  EXPECT_TRUE(std::filesystem::exists(home.WorkingFolder() / "dnld_ovk.ovz"));
}

TEST_F(Orvek32, PrintWaitsForTheScreensToCloseAndForAScreenToPicture) {
  NewOrvek760();
  window.HandleMainCommand(457);
  ASSERT_NE(window.Editor(), nullptr);
  // With the editor open the command stops at this message, so the selection dialog must not come
  // up before 917 has closed the screens.
  WhenModal refusal(ClickOn("OK"));
  window.HandleMainCommand(904);
  EXPECT_EQ(refusal.Text(), "You must close screen session for printing orvek application.");
  window.HandleMainCommand(917);

  WhenModal selection([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "PRINT_SELECTION");
    // 911 belongs to the choice made with 905 and stays grey until that is clicked.
    EXPECT_FALSE(Child<QWidget>(dialog, "911").isEnabled());
    Click(dialog, "905");
    EXPECT_TRUE(Child<QWidget>(dialog, "911").isEnabled());
    EXPECT_FALSE(Child<QWidget>(dialog, "907").isEnabled()) << "a touch screen has no keys";
    WhenModal none(ClickOn("OK"));
    // No screen has been picked, so OK is refused and the dialog stays open for the picture and
    // the Cancel that follow.
    Click(dialog, "ok");
    EXPECT_EQ(none.Text(), "Screen not selected.");
    SavePicture(dialog, "print_selection");
    Click(dialog, "cancel");
  });
  window.HandleMainCommand(904);
  EXPECT_TRUE(selection.Came());
}

TEST_F(Orvek32, PrintGoesToThePrinterChosenAndLoggedDataNeedPrintTags) {
  NewOrvek760();
  const Path file = PicturePath("orvek32_print").replace_extension(".pdf");
  // A file left by an earlier run would make the last check pass without a print, so it is removed
  // first.
  std::filesystem::remove(file);
  int chosen = 0;
  // Takes the place of the system's printer dialog and prints to a PDF file. The counter tells
  // whether the command got as far as asking for a printer.
  window.UsePrinterChooser([&](QWidget*) {
    ++chosen;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(file.string()));
    return printer;
  });
  WhenModal logged([&](QDialog& dialog) {
    Click(dialog, "912");
    // The range runs from 31 December 2025 to 1 January 2026, over the end of a year, and is
    // valid, so the refusal below is about the tags and not the dates.
    Type(dialog, "701", "31");
    Type(dialog, "702", "12");
    Type(dialog, "703", "2025");
    Type(dialog, "705", "1");
    Type(dialog, "706", "1");
    Type(dialog, "707", "2026");
    Click(dialog, "ok");
  });
  WhenModal refusal(ClickOn("OK"));
  window.HandleMainCommand(904);
  EXPECT_EQ(refusal.Text(), "No tags are defined for printing.\nHence can not proceed.");
  EXPECT_EQ(refusal.Title(), "Error");
  // The refusal comes before a printer is asked for.
  EXPECT_EQ(chosen, 0);

  WhenModal tags([&](QDialog& dialog) {
    Click(dialog, "912");
    Click(dialog, "901");
    Click(dialog, "904");
    Click(dialog, "ok");
  });
  window.HandleMainCommand(904);
  EXPECT_TRUE(tags.Came());
  // One printer for the whole print, and still one in all, as the refused attempt asked for none.
  EXPECT_EQ(chosen, 1);
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(Orvek32, LoggedDataOutsideTheDatesAreToldAfterThePrint) {
  NewOrvek760();
  model::Application& app = *window.Session().App();
  app.logger.groupCount = 1;
  // With a tag to print, the command gets past the refusal for missing tags and on to the search
  // for data.
  app.logger.groups[0].printTags.push_back({.tag = app.tags.begin()->id, .label = "First"});
  window.UsePrinterChooser([&](QWidget*) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(
        QString::fromStdString((home.WorkingFolder() / "none.pdf").string()));
    return printer;
  });
  WhenModal dates([&](QDialog& dialog) {
    Click(dialog, "912");
    EXPECT_TRUE(Child<QWidget>(dialog, "701").isEnabled());
    Click(dialog, "ok");
  });
  // Set up after the answer for the dates, as it comes after them. This home holds no logged data,
  // so whatever dates the dialog offers, none are found.
  WhenModal none(ClickOn("OK"));
  window.HandleMainCommand(904);
  EXPECT_EQ(none.Text(), "No logged data found for selected printing date.");
}

TEST_F(Orvek32, UploadReplacesTheProjectWithWhatThePanelHoldsAsAnUntitledOne) {
  // Without a project there is nothing to send, but an upload brings a project along and needs
  // none.
  EXPECT_FALSE(window.ActionOf(studio::kDownloadCommand)->isEnabled());
  EXPECT_TRUE(window.ActionOf(studio::kUploadCommand)->isEnabled());
  NewOrvek760();
  EXPECT_TRUE(window.ActionOf(studio::kDownloadCommand)->isEnabled());
  SavePicture(window, "orvek32_with_transfers");
  QMenu& communicate = Child<QMenu>(window, "Communicate");
  communicate.popup(window.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&communicate));
  SavePicture(communicate, "orvek32_communicate_menu");
  communicate.hide();
  // The panel holds this project's download image, filled to a whole frame from its flash.
  const auto size = window.Session().WriteDownloadImage();
  ASSERT_TRUE(size);
  Bytes area = os::ReadFile(home.WorkingFolder() / "dnld_ovk.ovz").ValueOr({});
  ASSERT_GE(area.size(), *size);
  // Rounds the image up to whole frames of 1000 and adds one more: a size of 2500 gives 3000 +
  // 1000 = 4000 bytes, so the last frame can be filled from the panel.
  area.resize((*size + 999) / 1000 * 1000 + 1000, 0xFF);
  // Set after the image was written, so this title exists in the open project alone. An empty
  // title at the end shows that the project really was replaced.
  window.Session().App()->title = "Not on the panel";

  auto ports = std::make_unique<TestPorts>();
  FakeUploadPanel panel(ports->link, area);
  // The window takes over the pointer, but the object stays where it is, so the reference still
  // reaches the clock and the panel's link stays good.
  TestPorts& held = *ports;
  window.UseTransferPorts(std::move(ports), held.clock);
  WhenModal upload([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "dnld_upld_EV3");
    Click(dialog, "807");
    // The upload goes on after the click, so the callback waits inside the dialog before it reads
    // the result and closes it.
    QTRY_VERIFY_WITH_TIMEOUT(!static_cast<setup::TransferDialog&>(dialog).Busy(), 20000);
    EXPECT_EQ(Child<QLabel>(dialog, "804").text(), "\nUpload is completed successfully.");
    Click(dialog, "808");
  });
  // The open project has not been saved, so the upload asks before closing it. No drops it and
  // lets the transfer start.
  WhenModal save(ClickOn("No"));
  Click(window, "tool453");
  EXPECT_TRUE(panel.released);
  ASSERT_TRUE(window.Session().IsOpen());
  // The project comes from the panel and has no file of its own yet, so it is Untitled, as after
  // New.
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Untitled);
  EXPECT_EQ(window.windowTitle(), "ORVEK - [untitled]");
  EXPECT_EQ(window.Session().App()->productId, 523u);
  EXPECT_EQ(window.Session().App()->title, "");
  // The same size as the image that was put on the panel: the bytes that filled up the last frame
  // are not counted.
  EXPECT_EQ(window.Session().ImageSize(), size);
}

}  // namespace
}  // namespace orvek::test
