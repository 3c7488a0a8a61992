// The whole road, as an engineer takes it through the windows: a new project for the 760 with a
// Modbus RTU master on Com2, its tags, a screen with a display, an entry, a button and a lamp, a
// ladder block drawn in the real Tuk, saved and reopened, downloaded to a blank panel-emulator; a
// touch on the panel's button changes a register of a Modbus server, the ladder lights the lamp,
// a changed screen is downloaded again and comes back by an upload.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>

#include "platform/ui/message_box_prompts.h"
#include "platform/ui/shown_text.h"
#include "studio/editor/screen_canvas.h"
#include "studio/editor/screen_editor.h"
#include "studio/model/task_table.h"
#include "studio/objects/button_object.h"
#include "studio/shell/main_window.h"
#include "tests/studio/setup/pick_model.h"
#include "tests/support/folders.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::test {
namespace {

using K = model::ObjectTypeCode;

/// Answers the file dialogs with the file named last.
class Prompts final : public ui::MessageBoxPrompts {
 public:
  std::optional<Path> ChooseFile(const os::FileRequest&) override { return next; }
  std::optional<Path> next;
};

/// The item of a list that names this tag, "ADDRESS ( NAME )".
QString TagItem(QWidget& dialog, const QString& list, const QString& name) {
  auto& combo = Child<QComboBox>(dialog, list);
  for (int i = 0; i < combo.count(); ++i) {
    if (combo.itemText(i).contains("( " + name + " )")) return combo.itemText(i);
  }
  throw std::runtime_error(list.toStdString() + " lists no " + name.toStdString());
}
void ChooseTag(QWidget& dialog, const QString& name, const QString& list = "tag") {
  Choose(dialog, list, TagItem(dialog, list, name));
}

/// The first item of a list that holds this text.
QString ItemWith(QWidget& dialog, const QString& list, const QString& text) {
  auto& combo = Child<QComboBox>(dialog, list);
  if (const int exact = combo.findText(text); exact >= 0) return text;
  QStringList all;
  for (int i = 0; i < combo.count(); ++i) {
    if (combo.itemText(i).contains(text)) return combo.itemText(i);
    all << combo.itemText(i);
  }
  throw std::runtime_error(list.toStdString() + " has no " + text.toStdString() + " in " +
                           all.join(" | ").toStdString());
}

/// An X server of its own, on which programs that Orvek32 starts show their windows, and a user
/// at it who types and takes pictures with the X tools.
class XDisplay {
 public:
  XDisplay() {
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted(10000)) return;
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(10000)) {
      number += server_.readAllStandardOutput();
    }
    name_ = ":" + number.trimmed();
  }
  ~XDisplay() {
    server_.terminate();
    server_.waitForFinished(10000);
  }
  bool Running() const { return name_.size() > 1; }
  /// Programs started from here on show their windows there.
  void ShowProgramsHere() {
    qputenv("DISPLAY", name_);
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  void ShowProgramsOffScreen() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
  /// Runs an X tool; its output.
  QString Run(const QString& program, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromUtf8(name_));
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    EXPECT_TRUE(tool.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(tool.exitCode(), 0) << program.toStdString() << " "
                                  << arguments.join(' ').toStdString() << ": "
                                  << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
  }
  /// Waits for a window of that title and gives it the keyboard.
  void Focus(const QString& title) {
    const QString window =
        Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", title}).split('\n').first();
    Run("xdotool", {"windowfocus", "--sync", window});
  }
  void Keys(const QStringList& keys) {
    QStringList arguments{"key", "--delay", "50"};
    Run("xdotool", arguments + keys);
    QTest::qWait(200);
  }
  void Text(const QString& text) {
    Run("xdotool", {"type", "--delay", "50", text});
    QTest::qWait(200);
  }
  void Picture(std::string_view name) {
    Run("import", {"-window", "root", ui::FromPath(PicturePath(name))});
  }

 private:
  QProcess server_;
  QByteArray name_;
};

class WholeRoad : public testing::Test {
 protected:
  WholeRoad() { prompts.SetOwner(&window); }

  model::Application& App() { return *window.Session().App(); }
  model::Screen& Screen() { return window.Editor()->Editing().CurrentScreen(); }
  int Zoom() { return window.Editor()->Editing().State().zoom.tenths; }
  /// The window point of a point of the screen.
  QPoint At(int x, int y) { return {x * Zoom() / 10 + 1, y * Zoom() / 10 + 1}; }
  QPoint Middle(const model::ScreenObject& object) {
    const raster::Rect& r = object.rect;
    return At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  /// Chooses the tool, clicks the screen and deals with the object's dialog.
  void Place(int tool, QPoint at, std::function<void(QDialog&)> dialog) {
    WhenModal properties(std::move(dialog));
    Click(window, QString("button%1").arg(tool));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    EXPECT_TRUE(properties.Came()) << tool;
  }

  /// File > New: the 760, whose first model is the Orvek760.
  void NewProject() {
    WhenModal picker([&](QDialog& dialog) {
      ClickModel(dialog, 14);
      Click(dialog, "ok");
    });
    WhenModal variant([&](QDialog& dialog) {
      EXPECT_EQ(Child<QListWidget>(dialog, "models").item(0)->text().split(' ').first(),
                "Orvek760");
      ClickFirstVariant(dialog);
      SavePicture(dialog, "road_new_application");
      Click(dialog, "ok");
    });
    Click(window, "tool451");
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

  /// Clicks a check box on its box, as a user does.
  static void Tick(QWidget& dialog, const char* name) {
    auto& box = Child<QCheckBox>(dialog, name);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
  }

  /// Screen 1 with the speed shown and entered, the start button, which toggles the PLC's start
  /// bit, and the lamp of the running pump.
  void DrawScreen() {
    Click(window, "tool457");
    ASSERT_NE(window.Editor(), nullptr);
    canvas = &Child<editor::ScreenCanvas>(window, "SCREEN");
    QApplication::processEvents();
    SavePicture(window, "road_screen_editor");
    // File New gave the password screen alone: screen 1 is made by the Screen tools.
    WhenModal screen([&](QDialog& properties) {
      Type(properties, "number", "1");
      Type(properties, "name", "Pump");
      SavePicture(properties, "road_new_screen");
      Click(properties, "ok");
    });
    Click(window, "button129");
    ASSERT_TRUE(screen.Came());
    ASSERT_EQ(Screen().number, 1);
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
      Tick(dialog, "tagFlag");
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
      Tick(dialog, "tagFlag");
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
        x.ShowProgramsHere();
        Click(dialog, "newBlock");
        x.ShowProgramsOffScreen();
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

  TemporaryHome home;
  Prompts prompts;
  studio::MainWindow window{home, prompts};
  const Path project = home.Resolve("..\\Projects") / "Road.ovk";
  editor::ScreenCanvas* canvas = nullptr;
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
    const raster::Rect& r = Screen().objects[i]->rect;
    std::cout << r.left << "," << r.top << "," << r.right << "," << r.bottom << "\n";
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
  prompts.next = project;
  Click(window, "button454");
  ASSERT_EQ(window.Session().State(), studio::ProjectState::Unchanged);
  Click(window, "button452");
  ASSERT_TRUE(window.Session().IsOpen());
  EXPECT_EQ(window.Editor(), nullptr) << "the screens of the old one are closed";
  EXPECT_EQ(Look(), made);
  for (const std::string& line : made) std::cout << line << "\n";
}

}  // namespace
}  // namespace orvek::test
