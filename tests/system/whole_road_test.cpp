// The whole road, as an engineer takes it through the windows: a new project for the 760 with a
// Modbus RTU master on Com2, its tags, a screen with a display, an entry, a button and a lamp, a
// ladder block drawn in the real Tuk, saved and reopened, downloaded to a blank panel-emulator; a
// touch on the panel's button changes a register of a Modbus server, the ladder lights the lamp,
// a changed screen is downloaded again and comes back by an upload.
#include <gtest/gtest.h>
#include <modbus/modbus.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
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
#include "studio/objects/keypad_objects.h"
#include "studio/objects/text_kinds.h"
#include "studio/setup/transfer_dialog.h"
#include "studio/shell/main_window.h"
#include "tests/studio/setup/pick_model.h"
#include "tests/support/folders.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"
#include "tests/system/panel_run.h"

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
  /// Programs started while it lives show their windows there.
  class Showing {
   public:
    explicit Showing(const QByteArray& display)
        : display_(Kept("DISPLAY")), platform_(Kept("QT_QPA_PLATFORM")) {
      qputenv("DISPLAY", display);
      qputenv("QT_QPA_PLATFORM", "xcb");
    }
    ~Showing() {
      Restore("DISPLAY", display_);
      Restore("QT_QPA_PLATFORM", platform_);
    }

   private:
    static std::optional<QByteArray> Kept(const char* name) {
      if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
      return qgetenv(name);
    }
    static void Restore(const char* name, const std::optional<QByteArray>& value) {
      if (value) {
        qputenv(name, *value);
      } else {
        qunsetenv(name);
      }
    }
    std::optional<QByteArray> display_;
    std::optional<QByteArray> platform_;
  };
  Showing ShowProgramsHere() const { return Showing(name_); }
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

/// The PLC: a Modbus RTU server of an independent library on the panel's COM2, in a thread of
/// its own.
class ModbusServer {
 public:
  ModbusServer(const Path& port, const model::PortSettings& line, int address) {
    const char parity = line.parity == 1 ? 'E' : line.parity == 2 ? 'O' : 'N';
    context_ = modbus_new_rtu(port.c_str(),
                              static_cast<int>(formats::kPrinterBaudRates.at(
                                  line.baudRate + formats::kFirstNodeBaudRate)),
                              parity, line.dataBits != 0 ? 8 : 7, line.stopBits != 0 ? 2 : 1);
    EXPECT_NE(context_, nullptr);
    modbus_set_slave(context_, address);
    mapping_ = modbus_mapping_new(64, 64, 64, 64);
    EXPECT_EQ(modbus_connect(context_), 0) << modbus_strerror(errno);
    modbus_set_indication_timeout(context_, 0, 50000);
    modbus_set_response_timeout(context_, 0, 50000);
    modbus_set_error_recovery(context_, MODBUS_ERROR_RECOVERY_PROTOCOL);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ModbusServer() {
    stop_ = true;
    thread_.join();
    modbus_close(context_);
    modbus_mapping_free(mapping_);
    modbus_free(context_);
  }

  /// Holding register 4000NN, where NN counts from 1.
  std::uint16_t Holding(int number) {
    const std::lock_guard lock(mutex_);
    return mapping_->tab_registers[number - 1];
  }
  void SetHolding(int number, std::uint16_t value) {
    const std::lock_guard lock(mutex_);
    mapping_->tab_registers[number - 1] = value;
  }
  int Answered() const { return answered_; }

 private:
  void Serve() {
    std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!stop_) {
      const int length = modbus_receive(context_, request);
      if (length <= 0) continue;
      const std::lock_guard lock(mutex_);
      modbus_reply(context_, request, length, mapping_);
      ++answered_;
    }
  }

  modbus_t* context_ = nullptr;
  modbus_mapping_t* mapping_ = nullptr;
  std::mutex mutex_;
  std::thread thread_;
  std::atomic<bool> stop_ = false;
  std::atomic<int> answered_ = 0;
};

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

class WholeRoad : public testing::Test {
 protected:
  WholeRoad() { prompts.SetOwner(&window); }

  model::Application& App() { return *window.Session().App(); }
  model::Screen& Screen() { return window.Editor()->Editing().CurrentScreen(); }
  int Zoom() { return window.Editor()->Editing().State().zoom.tenths; }
  /// The window point of a point of the screen.
  QPoint At(int x, int y) { return {x * Zoom() / 10 + 1, y * Zoom() / 10 + 1}; }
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
  QImage ScreenAsDrawn() {
    Click(window, "button212");
    QTest::mouseClick(canvas, Qt::LeftButton, {}, At(700, 550));
    QApplication::processEvents();
    return canvas->grab().toImage();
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

  // A blank panel on COM1 takes the application, the firmware, the ladder and the fonts.
  TemporaryFolder state;
  const Path board = state / "board";
  const Path com1 = home.Home() / "ports" / "COM1";
  const Path com2 = state / "COM2";
  {
    PanelRun blank(board, com1, com2, "wait 3600\n", state / "blank.txt");
    ASSERT_TRUE(blank.Started());
    Download(window, "tool477", {"101", "102", "103", "104"}, "road_download");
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
  ASSERT_TRUE(running.Started());
  const model::NetworkNode& plcNode = *App().nodes.FindPlcNodeOnPort(model::Port::Com2);
  ModbusServer server(com2, App().portSettings[1], plcNode.address);
  server.SetHolding(1, 1234);
  ASSERT_TRUE(running.Wrote(touched));
  std::filesystem::copy_file(before, PicturePath("road_panel_before_touch"),
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(typing, PicturePath("road_panel_typing"),
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(after, PicturePath("road_panel_after_touch"),
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_GT(server.Answered(), 0) << "the panel polls the PLC";
  EXPECT_EQ(server.Holding(2) & 1, 1) << "the touch set the start bit";
  EXPECT_EQ(server.Holding(1), 42) << "the speed typed on the keypad";
  EXPECT_TRUE(DifferIn(before, after, lamp)) << "the lamp lit";

  // The screen gets a lamp that shows the start as the panel saw it, and goes to the running
  // panel alone.
  Click(window, "tool457");
  QApplication::processEvents();
  canvas = &Child<editor::ScreenCanvas>(window, "SCREEN");
  ASSERT_EQ(Screen().number, 1);
  Place(198, At(440, 200), [&](QDialog& dialog) {
    Tick(dialog, "tagFlag");
    ChooseTag(dialog, "Start seen");
    Click(dialog, "ok");
  });
  ASSERT_EQ(Screen().objects.size(), 5u);
  const raster::Rect seen = Screen().objects[4]->rect;
  Download(window, "button477", {"101"}, "road_download_changed_screen");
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
  ASSERT_TRUE(again.Started());
  std::optional<ModbusServer> plcAgain;
  plcAgain.emplace(com2, App().portSettings[1], plcNode.address);
  plcAgain->SetHolding(1, 42);
  plcAgain->SetHolding(2, 1);
  ASSERT_TRUE(again.Wrote(done));
  std::filesystem::copy_file(shownAgain, PicturePath("road_panel_changed_screen"),
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(DifferIn(after, shownAgain, seen)) << "the new lamp is shown";
  EXPECT_FALSE(DifferIn(after, shownAgain, lamp)) << "the running lamp still lit";

  WhenModal upload([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "dnld_upld_EV3");
    Click(dialog, "807");
    auto& transfer = static_cast<setup::TransferDialog&>(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !transfer.Busy(); }, 120000));
    EXPECT_EQ(transfer.StatusText().toStdString(), "\nUpload is completed successfully.");
    SavePicture(dialog, "road_upload");
    Click(dialog, "808");
  });
  WhenModal save(ClickOn("No"));
  WhenModal note(ClickOn("OK"));
  Click(window, window.Editor() != nullptr ? "button453" : "tool453");
  ASSERT_TRUE(upload.Came());
  EXPECT_EQ(note.Text(), "Ladder blocks used with application can not be uploaded.");
  ASSERT_TRUE(window.Session().IsOpen());
  EXPECT_EQ(window.Session().State(), studio::ProjectState::Untitled);
  EXPECT_EQ(Look(), changed);
  Click(window, "tool457");
  QApplication::processEvents();
  canvas = &Child<editor::ScreenCanvas>(window, "SCREEN");
  ASSERT_EQ(Screen().number, 1);
  EXPECT_EQ(ScreenAsDrawn(), drawn) << "the uploaded screen looks as it was made";
  SavePicture(window, "road_uploaded_screen");
}

}  // namespace
}  // namespace orvek::test
