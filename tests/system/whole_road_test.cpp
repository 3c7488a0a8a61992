// The whole road, as an engineer takes it through the windows: a new project for the 760 with a
// Modbus RTU master on Com2, its tags, a screen with a display, an entry, a button and a lamp, a
// ladder block drawn in the real Tuk, saved and reopened, downloaded to a blank panel-emulator; a
// touch on the panel's button changes a register of a Modbus server, the ladder lights the lamp,
// a changed screen is downloaded again and comes back by an upload.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include "platform/ui/shown_text.h"
#include "studio/editor/screen_editor.h"
#include "studio/model/task_table.h"
#include "studio/objects/button_object.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/text_kinds.h"
#include "studio/setup/transfer_dialog.h"
#include "studio/shell/main_window.h"
#include "tests/support/folders.h"
#include "tests/support/modbus/modbus_server.h"
#include "tests/support/own_processes.h"
#include "tests/support/studio/project_commands.h"
#include "tests/support/studio/screen_editor_user.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/file_choosing_prompts.h"
#include "tests/support/ui/pick_lists.h"
#include "tests/support/ui/when_modal.h"
#include "tests/support/ui/x_display.h"
#include "tests/system/panel_run.h"

namespace orvek::test {
namespace {

using K = model::ObjectTypeCode;

/// The framing of a node's line, for the PLC at its other end.
Framing FramingOf(const model::PortSettings& line) {
  return {.baudRate = static_cast<int>(
              formats::kPrinterBaudRates.at(line.baudRate + formats::kFirstNodeBaudRate)),
          .parity = line.parity == 1   ? 'E'
                    : line.parity == 2 ? 'O'
                                       : 'N',
          .dataBits = line.dataBits != 0 ? 8 : 7,
          .stopBits = line.stopBits != 0 ? 2 : 1};
}

/// Whether two pictures differ inside a rectangle.
bool DifferIn(const Path& a, const Path& b, const raster::Rect& r) {
  const QImage first(ui::FromPath(a));
  const QImage second(ui::FromPath(b));
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      if (first.pixel(x, y) != second.pixel(x, y)) return true;
    }
  }
  return false;
}

class WholeRoad : public OwnsItsProcesses {
 protected:
  WholeRoad() {
    prompts.SetOwner(&window);
    window.UseTransferPorts(std::make_unique<setup::SerialTransferPorts>(home), clock);
  }

  model::Application& App() { return *window.Session().App(); }
  model::Screen& Screen() { return editor.Screen(); }
  QPoint At(int x, int y) { return editor.At({x, y}); }
  void Place(int tool, QPoint at, std::function<void(QDialog&)> dialog) {
    EXPECT_TRUE(editor.Place(tool, at, std::move(dialog))) << tool;
  }

  /// File > New: the 760, whose first model is the Orvek760.
  void NewProject() {
    test::NewProject(window, 14, [](QDialog& dialog) {
      EXPECT_EQ(Child<QListWidget>(dialog, "models").item(0)->text().split(' ').first(),
                "Orvek760");
      SavePicture(dialog, "road_new_application");
    });
  }

  /// The Modbus RTU master on Com2, the panel's port for PLCs: port 1 carries the download.
  void AddModbusNode() {
    WhenModal nodes([&](QDialog& dialog) {
      Choose(dialog, "port", "Com2");
      Choose(dialog, "protocol", "Modbus RTU master");
      Type(dialog, "name", "PLC");
      Click(dialog, "add");
      SavePicture(dialog, "road_network_configuration");
      Click(dialog, "close");
    });
    Click(window, "tool450");
    ASSERT_TRUE(nodes.Came());
  }

  /// One tag by the tag dialog: on a node, of a register type, at an address and maybe a bit.
  struct TagRow {
    const char* node;
    bool bit;
    const char* type;
    const char* address;
    const char* bitNumber;
    const char* name;
  };
  void AddTags(std::initializer_list<TagRow> rows) {
    WhenModal tags([&](QDialog& dialog) {
      for (const TagRow& row : rows) {
        Choose(dialog, "node", ItemWith(dialog, "node", row.node));
        Click(dialog, row.bit ? "coil" : "register");
        Choose(dialog, "registerType", ItemWith(dialog, "registerType", row.type));
        Type(dialog, "part1", row.address);
        if (*row.bitNumber != 0) Type(dialog, "bit", row.bitNumber);
        Type(dialog, "name", row.name);
        Click(dialog, "add");
      }
      SavePicture(dialog, "road_tags");
      Click(dialog, "close");
    });
    Click(window, "tool456");
    ASSERT_TRUE(tags.Came());
  }
  const model::Tag* Named(std::string_view name) {
    for (const model::Tag& tag : App().tags) {
      if (tag.name == name) return &tag;
    }
    return nullptr;
  }

  /// Screen 1 with the speed shown and entered, the start button, which toggles the PLC's start
  /// bit, and the lamp of the running pump.
  void DrawScreen() {
    Click(window, "tool457");
    ASSERT_NE(window.Editor(), nullptr);
    QApplication::processEvents();
    SavePicture(window, "road_screen_editor");
    // File New gave the password and keypad screens alone: the editor opens on the screen 1 that
    // it makes for the engineer's first screen.
    ASSERT_EQ(Screen().number, 1);
    ASSERT_EQ(Screen().name, "Screen1");
    Place(197, At(40, 40), [&](QDialog& dialog) {
      Click(dialog, "registerValue");
      ChooseTag(dialog, "Speed");
      Click(dialog, "ok");
    });
    Place(207, At(40, 100), [&](QDialog& dialog) {
      Click(dialog, "register");
      ChooseTag(dialog, "Speed");
      Choose(dialog, "type", "Unsigned integer");
      Type(dialog, "low", "0");
      Type(dialog, "high", "1000");
      Click(dialog, "ok");
    });
    Place(189, At(40, 200), [&](QDialog& dialog) {
      Click(dialog, "tagFlag");
      ChooseTag(dialog, "Start");
      Type(dialog, "labelText", "Start");
      WhenModal lists([&](QDialog& tasks) {
        WhenModal toggle([&](QDialog& operation) {
          ChooseTag(operation, "Start", "tagA");
          Click(operation, "ok");
        });
        Choose(tasks, "taskMenu", "Toggle Bit");
        Click(tasks, "close");
      });
      Click(dialog, "tasks");
      Click(dialog, "ok");
    });
    Place(198, At(240, 200), [&](QDialog& dialog) {
      Click(dialog, "tagFlag");
      ChooseTag(dialog, "Running");
      Type(dialog, "labelText", "Running");
      Click(dialog, "ok");
    });
    QApplication::processEvents();
    SavePicture(window, "road_screen");
  }

  /// The ladder block "Lamp", drawn in Tuk: the pump runs while its start was seen.
  void DrawLadderInTuk(XDisplay& x) {
    x.Focus("EDIT LOGIC BLOCK");
    x.Keys({"F2"});
    x.Text("B0000");
    x.Keys({"Right", "F6"});
    x.Text("B0001");
    x.Keys({"Down", "shift+F3"});
    x.Picture("road_tuk");
    x.Keys({"ctrl+s"});
    x.Focus("Save");
    x.Text("Lamp");
    x.Keys({"Return"});
    x.Focus("EDIT LOGIC BLOCK - \\[Lamp\\]");
    x.Picture("road_tuk_saved");
  }

  /// The global tasks: the PLC's start bit is copied into the panel, then the block runs.
  void AddGlobalTasks(XDisplay& x) {
    WhenModal lists([&](QDialog& tasks) {
      Click(tasks, "list1");
      {
        WhenModal copy([&](QDialog& operation) {
          ChooseTag(operation, "Start seen", "tagA");
          ChooseTag(operation, "Start", "tagB");
          Click(operation, "ok");
        });
        Choose(tasks, "taskMenu", "Copy TagB to TagA");
      }
      WhenModal block([&](QDialog& dialog) {
        {
          const auto showing = x.ShowProgramsHere();
          Click(dialog, "newBlock");
        }
        DrawLadderInTuk(x);
        // Back in Orvek32, the dialog lists what Tuk stored.
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&dialog, &activation);
        auto& list = Child<QTreeWidget>(dialog, "blocks");
        const QList<QTreeWidgetItem*> found = list.findItems("Lamp", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(found[0]).center());
        SavePicture(dialog, "road_plc_block");
        Click(dialog, "ok");
      });
      Choose(tasks, "taskMenu", "Execute PLC Logic Block");
      SavePicture(tasks, "road_global_tasks");
      Click(tasks, "close");
    });
    Click(window, "button460");
    ASSERT_TRUE(lists.Came());
  }

  /// What the engineer sees of the project: screen 1's objects with their places and tags, and
  /// the task lists.
  std::vector<std::string> Look() {
    std::vector<std::string> look;
    const model::Application& app = App();
    const model::Screen* screen = app.screens.FindScreenByNumber(1);
    if (screen == nullptr) return {"no screen 1"};
    for (const auto& object : screen->objects) {
      const raster::Rect& r = object->rect;
      const model::Tag* tag = app.FindTag(object->valueTag);
      std::ostringstream line;
      line << int(object->Kind()) << " at " << r.left << "," << r.top << "," << r.right << ","
           << r.bottom << " " << (tag != nullptr ? tag->name : "-");
      look.push_back(line.str());
      if (const auto* button = dynamic_cast<const objects::ButtonObject*>(object.get())) {
        for (const model::TaskList& list : button->lists) {
          for (const model::Task& task : list) look.push_back(model::DescribeTask(app, task));
        }
      }
    }
    for (const auto list : {model::ApplicationList::PowerOn, model::ApplicationList::Global}) {
      for (const model::Task& task : app.List(list)) look.push_back(model::DescribeTask(app, task));
    }
    return look;
  }

  /// The screen as the editor draws it, nothing selected.
  QImage ScreenAsDrawn() { return editor.Drawn(At(700, 550)); }

  TemporaryHome home;
  FileChoosingPrompts prompts;
  /// Orvek32's transfers wait by the clock of the panel that runs.
  samples::PanelClock clock;
  studio::MainWindow window{home, prompts};
  ScreenEditorUser editor{window};
  const Path project = home.Resolve("..\\Projects") / "Road.ovk";
};

TEST_F(WholeRoad, AProjectMadeThroughTheWindowsRunsOnThePanelAndComesBack) {
  window.resize(1400, 1000);
  Open(window);
  NewProject();
  ASSERT_TRUE(window.Session().IsOpen());
  ASSERT_EQ(App().productId, 523u);
  AddModbusNode();
  const model::NetworkNode* plc = App().nodes.FindPlcNodeOnPort(model::Port::Com2);
  ASSERT_NE(plc, nullptr);
  EXPECT_EQ(plc->name, "PLC");
  AddTags({{"PLC", false, "Holding", "00001", "", "Speed"},
           {"PLC", true, "Holding", "00002", "00", "Start"},
           {"Panel", true, "B", "0000", "", "Start seen"},
           {"Panel", true, "B", "0001", "", "Running"}});
  for (const char* name : {"Speed", "Start", "Start seen", "Running"}) {
    const model::Tag* tag = Named(name);
    ASSERT_NE(tag, nullptr) << name;
  }
  DrawScreen();
  ASSERT_EQ(Screen().objects.size(), 4u);
  const K kinds[] = {K::RegisterDisplay, K::RegisterEntry, K::BitButton, K::BitLamp};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Screen().objects[i]->Kind(), kinds[i]) << i;
  }
  XDisplay x;
  ASSERT_TRUE(x.Running());
  AddGlobalTasks(x);
  const model::TaskList& global = App().List(model::ApplicationList::Global);
  ASSERT_EQ(global.size(), 2u);
  EXPECT_EQ(global[0].code, model::TaskCode::Copy);
  EXPECT_TRUE(global[1].Is(model::TaskCode::RunLadderBlock, 0));
  EXPECT_EQ(global[1].text, "Lamp");

  // Saved, and opened again in a new Orvek32.
  const std::vector<std::string> made = Look();
  ASSERT_TRUE(SaveAndOpenAgain(window, prompts, project));
  EXPECT_EQ(window.Editor(), nullptr) << "the screens of the old one are closed";
  EXPECT_EQ(Look(), made);

  // A blank panel on COM1 takes the application, the firmware, the ladder and the fonts.
  TemporaryFolder state;
  const Path board = state / "board";
  const Path com1 = home.Home() / "ports" / "COM1";
  const Path com2 = state / "COM2";
  {
    PanelRun blank(board, com1, com2, "wait 3600\n", state / "blank.txt");
    ASSERT_TRUE(blank.Started(clock));
    Download(window, {"101", "102", "103", "104"}, "road_download");
  }

  // Powered up again, it runs the screen against the PLC: a touch on Start sets the PLC's start
  // bit, the panel copies it in, and the ladder lights the lamp.
  const model::Screen& shown = *App().screens.FindScreenByNumber(1);
  const raster::Rect button = shown.objects[2]->rect;
  const raster::Rect lamp = shown.objects[3]->rect;
  const Path before = state / "before.png";
  const Path typing = state / "typing.png";
  const Path after = state / "after.png";
  const Path touched = state / "touched.png";
  const auto& entry = dynamic_cast<const objects::RegisterObject&>(*shown.objects[1]);
  ASSERT_TRUE(entry.usesPopup);
  const model::Screen* keypadScreen = App().screens.FindScreenByNumber(entry.popupScreen);
  ASSERT_NE(keypadScreen, nullptr);
  const auto& keypad = dynamic_cast<const objects::KeypadObject&>(*keypadScreen->objects.front());
  std::ostringstream script;
  const auto touch = [&](const raster::Rect& r) {
    script << "touch " << (r.left + r.right) / 2 << " " << (r.top + r.bottom) / 2
           << "\nwait 0.2\nrelease\nwait 0.5\n";
  };
  const auto key = [&](formats::KeyFunction function) {
    for (const objects::KeypadObject::TouchKey& key : keypad.TouchKeys()) {
      if (key.code == static_cast<std::uint8_t>(function)) return touch(key.area);
    }
    ADD_FAILURE() << "the keypad has no key " << int(function);
  };
  script << "wait 15\nscreenshot " << before.string() << "\n";
  touch(button);
  // The speed, typed on the entry's keypad.
  touch(entry.rect);
  key(formats::DigitKey(4));
  key(formats::DigitKey(2));
  script << "screenshot " << typing.string() << "\n";
  key(formats::KeyFunction::AcceptEntry);
  script << "wait 3\nscreenshot " << after.string() << "\nscreenshot " << touched.string()
         << "\nwait 3600\n";
  PanelRun running(board, com1, com2, script.str(), state / "running.txt");
  ASSERT_TRUE(running.Started(clock));
  const model::NetworkNode& plcNode = *App().nodes.FindPlcNodeOnPort(model::Port::Com2);
  ModbusServer server(com2, plcNode.address, FramingOf(App().portSettings[1]));
  server.Holding(0, 1234);
  ASSERT_TRUE(running.Wrote(touched));
  KeepPicture(before, "road_panel_before_touch");
  KeepPicture(typing, "road_panel_typing");
  KeepPicture(after, "road_panel_after_touch");
  EXPECT_GT(server.Answered(), 0) << "the panel polls the PLC";
  EXPECT_EQ(server.HoldingOf(1) & 1, 1) << "the touch set the start bit";
  EXPECT_EQ(server.HoldingOf(0), 42) << "the speed typed on the keypad";
  EXPECT_TRUE(DifferIn(before, after, lamp)) << "the lamp lit";

  // The screen gets a lamp that shows the start as the panel saw it, and goes to the running
  // panel alone.
  Click(window, "tool457");
  QApplication::processEvents();
  ASSERT_EQ(Screen().number, 1);
  Place(198, At(440, 200), [&](QDialog& dialog) {
    Click(dialog, "tagFlag");
    ChooseTag(dialog, "Start seen");
    Click(dialog, "ok");
  });
  ASSERT_EQ(Screen().objects.size(), 5u);
  const raster::Rect seen = Screen().objects[4]->rect;
  Download(window, {"101"}, "road_download_changed_screen");
  running.Stop();
  const QImage drawn = ScreenAsDrawn();
  const std::vector<std::string> changed = Look();

  // Powered up again, the panel shows the changed screen, and gives the project back.
  const Path shownAgain = state / "changed.png";
  const Path done = state / "changed.done.png";
  PanelRun again(board, com1, com2,
                 "wait 15\nscreenshot " + shownAgain.string() + "\nscreenshot " + done.string() +
                     "\nwait 3600\n",
                 state / "again.txt");
  ASSERT_TRUE(again.Started(clock));
  std::optional<ModbusServer> plcAgain;
  plcAgain.emplace(com2, plcNode.address, FramingOf(App().portSettings[1]));
  plcAgain->Holding(0, 42);
  plcAgain->Holding(1, 1);
  ASSERT_TRUE(again.Wrote(done));
  KeepPicture(shownAgain, "road_panel_changed_screen");
  EXPECT_TRUE(DifferIn(after, shownAgain, seen)) << "the new lamp is shown";
  EXPECT_FALSE(DifferIn(after, shownAgain, lamp)) << "the running lamp still lit";

  // Whether to save the changed project, then what an upload cannot bring back.
  const std::vector<QString> said = Upload(window, "road_upload", {ClickOn("No"), ClickOn("OK")});
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[1], "Ladder blocks used with application can not be uploaded.");
  ASSERT_TRUE(window.Session().IsOpen());
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Untitled);
  EXPECT_EQ(Look(), changed);
  Click(window, "tool457");
  QApplication::processEvents();
  ASSERT_EQ(Screen().number, 1);
  EXPECT_EQ(ScreenAsDrawn(), drawn) << "the uploaded screen looks as it was made";
  SavePicture(window, "road_uploaded_screen");
}

}  // namespace
}  // namespace orvek::test
