// The runtime on the emulated 760: an application written by the application file's writer, run
// by the firmware that the firmware build links, seen on the display and touched on the glass.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/flash_map.h"
#include "raster/palette.h"
#include "raster/pixel_image.h"
#include "studio/appfile/application_image.h"
#include "studio/appfile/compile.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/model/application.h"
#include "studio/model/tag_lists.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/button_object.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/text_kinds.h"
#include "studio/objects/touch_kinds.h"
#include "studio/pictures/picture_library.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::firmware {
namespace {

using emulator::Board760;
using emulator::Milliseconds;
using formats::kLargeFlashMap;
using formats::ObjectTypeCode;
using orvek::test::Must;

constexpr model::ProductId kProduct = 523;
constexpr raster::Rect kEntry{100, 300, 159, 315};
constexpr std::uint32_t kBatteryRam = 0x30000000;
/// Power-up to the application's first screen: the start-up checks, then two seconds of the
/// power-up message.
constexpr int kStartUp = 4500;

class Answers final : public os::Prompts {
 public:
  void Notify(const os::Notice&) override {}
  os::Answer Ask(const os::Question&) override { return os::Answer::No; }
  std::optional<std::string> AskText(const os::TextRequest&) override { return std::nullopt; }
  std::optional<Path> ChooseFile(const os::FileRequest&) override { return std::nullopt; }
};

/// The panel's data registers D0000 to D0007 as tags of its own node.
model::TagId AddDataTag(model::Application& app, model::BlockId block, int n) {
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  char address[8];
  std::snprintf(address, sizeof address, "D%04d", n);
  return app.tags
      .InsertTagSorted(
          model::InitTagRecord(formats::DataKind::Register, formats::TagAccess::ReadWrite, address,
                               0, std::string("Data ") + address, 2, 0, own, "D", block),
          app.nodes)
      .id;
}

template <typename Object>
Object& Place(model::Screen& screen, ObjectTypeCode kind, raster::Rect rect, raster::Rgb paper,
              raster::Rgb ink) {
  std::unique_ptr<objects::PanelObject> made = objects::MakeObject(kind);
  auto* object = dynamic_cast<Object*>(made.get());
  EXPECT_NE(object, nullptr);
  object->rect = rect;
  object->background = paper;
  object->foreground = ink;
  Object& placed = *object;
  screen.InsertObjectIntoScreen(std::move(made));
  return placed;
}

class RuntimePanel : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    images = std::make_unique<test::PanelImages>(test::BuildPanelImages(*home, false));
  }
  static void TearDownTestSuite() {
    images.reset();
    home.reset();
  }

  void SetUp() override {
    app_ = model::NewApplication(kProduct, formats::Orientation::Horizontal,
                                 {2026, 12, 28, 9, 0, 0}, "English (United States)");
    app_.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
    library_.emplace(home->WorkingFolder(), objects::LibraryKindOf(kProduct));
    Must(objects::CreateNewApplicationScreens(app_, *library_, {}));
    model::NetworkNode& own = *app_.nodes.FindOwnPanelNode();
    const model::BlockId block =
        own.blocks.Append({.start = "D0000", .size = 8, .registerPrefix = "D"}).id;
    for (int n = 0; n < 8; ++n) data_[n] = AddDataTag(app_, block, n);
  }

  model::Screen& AddScreen(std::uint16_t number, raster::Rgb background) {
    model::Screen screen;
    screen.number = number;
    screen.name = "Screen " + std::to_string(number);
    screen.background = background;
    return app_.screens.InsertScreenSorted(std::move(screen));
  }

  /// Writes the application as a download, installs it with the firmware and powers up.
  void Start() {
    appfile::PanelObjectRecords records;
    Answers answers;
    const appfile::ImageServices services{*home, records, answers};
    Must(appfile::CompileApplication(app_, appfile::OutputKind::Download, services));
    const Bytes image =
        Must(appfile::WriteApplicationImage(app_, appfile::OutputKind::Download, services));
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel("760tx"),
                                        emulator::StateFolder(state_->Get()));
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.firmware, images->firmware);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.ladder, images->ladder);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.application, image);
    board_->PowerUp();
    Run(kStartUp);
  }

  void Run(int milliseconds) {
    const auto& stop = board_->Run(Milliseconds(static_cast<std::uint64_t>(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
  }

  void Touch(raster::Point at) {
    board_->Touch()->Touch({at.x, at.y});
    Run(200);
    board_->Touch()->Release();
    Run(300);
  }

  std::uint32_t Symbol(const char* name) {
    const auto address = test::SymbolAddress(images->firmwareElf, name);
    EXPECT_TRUE(address) << name;
    return address.value_or(0);
  }

  std::uint16_t DataRegister(unsigned n) {
    std::uint8_t bytes[2] = {};
    EXPECT_TRUE(board_->Peek(Symbol("Data_Reg_Arry") + 2 * n, bytes));
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  }
  std::uint16_t ScreenRegister() {
    std::uint8_t bytes[2] = {};
    EXPECT_TRUE(board_->Peek(Symbol("Sys_Reg_Arry") + 10, bytes));
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  }

  model::TagId PanelTag(std::string_view address) {
    const model::Tag* tag = model::FindPanelTagByAddress(app_, address);
    EXPECT_NE(tag, nullptr) << address;
    return tag != nullptr ? tag->id : model::TagId{};
  }

  /// A bit button that runs `task` when it is pressed.
  void TouchArea(model::Screen& screen, raster::Rect rect, const model::Task& task) {
    std::unique_ptr<objects::ButtonObject> button =
        objects::NewBitButton(app_, ObjectTypeCode::BitButton);
    button->rect = rect;
    button->lists[static_cast<std::size_t>(formats::KeyPhase::Press)].push_back(task);
    Must(objects::RenderObjectPictures(*button, *library_, objects::ColoursOf(kProduct),
                                       screen.background));
    screen.InsertObjectIntoScreen(std::move(button));
  }

  model::Task Write(std::string_view address, double value) {
    model::Task task = model::Task::Of(formats::TaskCode::Write);
    task.tagA = PanelTag(address);
    task.constant = value;
    return task;
  }

  static raster::Point Centre(const raster::Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  /// The display as the application sees it.
  raster::Rgb Shown(int x, int y) const {
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
  }

  /// The screen as the editor draws its objects at 1:1.
  raster::PixelImage Edited(const model::Screen& screen) const {
    const raster::ColourModel colours = objects::ColoursOf(kProduct);
    raster::PixelImage image({800, 600}, raster::ColourCodeOf(colours, screen.background));
    const plugins::PluginCanvas canvas = {image.MakeCanvas(), colours};
    for (const auto& object : screen.objects) {
      if (const objects::PanelObject* drawn = objects::AsPanelObject(*object)) drawn->Draw(canvas);
    }
    return image;
  }

  /// The pixels of `area` that differ between the display and the editor's picture.
  int Differences(const raster::PixelImage& edited, raster::Rect area) const {
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) {
        const raster::Rgb shown = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
        if (raster::ToRgb555(shown) != raster::Color16Bit[edited.At(x, y)]) ++count;
      }
    }
    return count;
  }

  /// Leaves the display in build/pictures, twice as large, for a person to look at.
  void SavePicture(const std::string& name) const {
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    QImage image(picture.width * 2, picture.height * 2, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const raster::Rgb rgb =
            picture.pixels[static_cast<std::size_t>(y / 2 * picture.width + x / 2)];
        image.setPixel(x, y, qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb)));
      }
    }
    image.save(QString::fromStdString(orvek::test::PicturePath(name).string()));
  }

  inline static std::unique_ptr<orvek::test::TemporaryHome> home;
  inline static std::unique_ptr<test::PanelImages> images;

  model::Application app_;
  std::optional<pictures::PictureLibrary> library_;
  model::TagId data_[8];
  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

TEST_F(RuntimePanel, DrawsTheScreenAsTheEditorDoesAndTakesAValueThroughThePopupKeypad) {
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  auto& title = Place<objects::TextObject>(screen, ObjectTypeCode::Text, {20, 20, 139, 27},
                                           0xC0C0C0, 0x000080);
  title.text = "Mixer line 2";
  Place<objects::ShapeObject>(screen, ObjectTypeCode::Rectangle, {20, 60, 219, 159}, 0x00FF00,
                              0x000000);
  Place<objects::ShapeObject>(screen, ObjectTypeCode::Ellipse, {260, 60, 419, 159}, 0xFFFF00,
                              0xFF0000);
  Place<objects::ShapeObject>(screen, ObjectTypeCode::RoundRectangle, {460, 60, 619, 159}, 0x00FFFF,
                              0x0000FF);
  auto& entry = Place<objects::RegisterObject>(screen, ObjectTypeCode::RegisterEntry, kEntry,
                                               0xFFFFFF, 0x000000);
  entry.valueTag = data_[1];
  entry.format = {'5', '0'};
  entry.maximum = 100;
  entry.usesPopup = true;
  entry.popupScreen = objects::kNumericKeypadScreen;
  entry.border = formats::Border::Single;
  Start();
  SavePicture("runtime_screen1.png");

  const raster::PixelImage edited = Edited(screen);
  EXPECT_EQ(Differences(edited, {0, 0, 799, 250}), 0) << "texts and shapes";

  // Touch the entry, then 4, 2 and ENT on its popup.
  Touch({130, 307});
  SavePicture("runtime_popup.png");
  const model::Screen& popup = *app_.screens.FindScreenByNumber(objects::kNumericKeypadScreen);
  const auto& keypad = dynamic_cast<const objects::KeypadObject&>(*popup.objects.front());
  const auto centre = [&](formats::KeyFunction function) {
    for (const objects::KeypadObject::TouchKey& key : keypad.TouchKeys()) {
      if (key.code == static_cast<std::uint8_t>(function)) {
        return raster::Point{(key.area.left + key.area.right) / 2,
                             (key.area.top + key.area.bottom) / 2};
      }
    }
    ADD_FAILURE() << "no key " << int(function);
    return raster::Point{};
  };
  EXPECT_GT(Differences(edited, popup.popupArea), 0) << "the popup lies over the screen";
  Touch(centre(formats::DigitKey(4)));
  Touch(centre(formats::DigitKey(2)));
  SavePicture("runtime_typed.png");
  EXPECT_EQ(DataRegister(1), 0) << "nothing is written before ENT";
  Touch(centre(formats::KeyFunction::AcceptEntry));
  Run(300);
  EXPECT_EQ(DataRegister(1), 42);
  SavePicture("runtime_written.png");
  EXPECT_EQ(Differences(edited, {0, 0, 799, 250}), 0) << "what lay under the popup is drawn again";

  // A value above the entry's limit is not written.
  Touch({130, 307});
  for (const unsigned digit : {4u, 2u, 2u}) Touch(centre(formats::DigitKey(digit)));
  Touch(centre(formats::KeyFunction::AcceptEntry));
  Run(300);
  EXPECT_EQ(DataRegister(1), 42);
}

TEST_F(RuntimePanel, ChangesScreensByTheScreenRegisterAndOpensAProtectedOneWithItsPassword) {
  model::Screen& first = AddScreen(1, 0xC0C0C0);
  TouchArea(first, {0, 500, 99, 599}, Write("S0005", 2));
  TouchArea(first, {200, 500, 299, 599}, Write("S0005", 3));
  TouchArea(first, {400, 500, 499, 599}, Write("S0005", 99));
  model::Screen& second = AddScreen(2, 0x808080);
  Place<objects::TextObject>(second, ObjectTypeCode::Text, {20, 20, 79, 27}, 0x808080, 0).text =
      "Second";
  TouchArea(second, {0, 500, 99, 599}, model::Task::GoToScreen(1));
  model::Screen& secret = AddScreen(3, 0xFFFFFF);
  secret.password = 12;
  Place<objects::TextObject>(secret, ObjectTypeCode::Text, {20, 20, 79, 27}, 0xFFFFFF, 0).text =
      "Secret";
  TouchArea(secret, {400, 500, 499, 599}, Write("S0005", 99));
  Start();
  ASSERT_EQ(ScreenRegister(), 1);

  Touch({50, 550});
  EXPECT_EQ(ScreenRegister(), 2);
  SavePicture("runtime_screen2.png");
  EXPECT_EQ(Differences(Edited(second), {0, 0, 799, 499}), 0);
  Touch({50, 550});
  ASSERT_EQ(ScreenRegister(), 1);

  // The protected screen asks first; a wrong password leaves the password screen up.
  Touch({250, 550});
  EXPECT_EQ(ScreenRegister(), 0);
  const model::Screen& password = *app_.screens.FindScreenByNumber(0);
  const objects::PasswordKeypadObject* keypad = nullptr;
  for (const auto& object : password.objects) {
    if (const auto* found = dynamic_cast<const objects::PasswordKeypadObject*>(object.get())) {
      keypad = found;
    }
  }
  ASSERT_NE(keypad, nullptr);
  const objects::PasswordKeypadObject laid = keypad->LaidOut();
  const auto key = [&](formats::KeyFunction function) {
    for (const objects::PasswordKeyCell& cell : laid.keys) {
      if (cell.function == function) return Centre(cell.rect);
    }
    ADD_FAILURE() << "no key " << int(function);
    return raster::Point{};
  };
  for (const unsigned digit : {1u, 3u}) Touch(key(formats::DigitKey(digit)));
  Touch(key(formats::KeyFunction::AcceptPassword));
  EXPECT_EQ(ScreenRegister(), 0);
  SavePicture("runtime_wrong_password.png");
  for (const unsigned digit : {1u, 2u}) Touch(key(formats::DigitKey(digit)));
  SavePicture("runtime_password.png");
  Touch(key(formats::KeyFunction::AcceptPassword));
  EXPECT_EQ(ScreenRegister(), 3);
  SavePicture("runtime_secret.png");
  EXPECT_EQ(Differences(Edited(secret), {0, 0, 799, 499}), 0);

  // A number that names no screen.
  Touch({450, 550});
  Run(300);
  SavePicture("runtime_not_defined.png");
  EXPECT_EQ(ScreenRegister(), 99);
}

TEST_F(RuntimePanel, RunsTheWhileShowingListAndKeepsAnAlarmsHistoryOverAPowerCycle) {
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  model::TaskList& whileShowing = screen.List(model::ScreenPhase::WhileShowing);
  model::Task addToD0 = model::Task::Of(formats::TaskCode::Add);
  addToD0.tagA = data_[0];
  addToD0.constant = 1;
  model::Task delay = model::Task::Of(formats::TaskCode::Delay);
  delay.option = 1;
  delay.value = 2;
  model::Task addToD1 = addToD0;
  addToD1.tagA = data_[1];
  whileShowing.push_back(addToD0);
  whileShowing.push_back(delay);
  whileShowing.push_back(addToD1);

  app_.alarms = model::AlarmTable::For(kProduct);
  app_.alarms->texts[0] = "Pump hot";
  app_.alarms->options[0] = 3;  // every time it comes, into the history
  app_.alarms->groupTags[0] = data_[2];
  auto& window = Place<objects::AlarmWindowObject>(screen, ObjectTypeCode::AlarmWindow,
                                                   {20, 100, 419, 131}, 0xFFFFFF, 0);
  auto& history = Place<objects::AlarmWindowObject>(screen, ObjectTypeCode::HistoryAlarmWindow,
                                                    {20, 200, 419, 231}, 0xFFFFC0, 0);
  for (objects::AlarmWindowSettings* settings :
       {static_cast<objects::AlarmWindowSettings*>(&window),
        static_cast<objects::AlarmWindowSettings*>(&history)}) {
    settings->columnCount = 4;
    settings->columns[0] = {.field = formats::AlarmField::Number};
    settings->columns[1] = {.field = formats::AlarmField::Text, .format = 10};
    settings->columns[2] = {.field = formats::AlarmField::OnTime, .format = 0};
    settings->columns[3] = {.field = formats::AlarmField::Acknowledged};
  }
  TouchArea(screen, {0, 500, 99, 599}, Write("D0002", 1));
  TouchArea(screen, {200, 500, 299, 599}, model::Task::Key(formats::KeyFunction::AcknowledgeAlarm));
  Start();

  const std::uint16_t d0 = DataRegister(0);
  const std::uint16_t d1 = DataRegister(1);
  Run(6000);
  EXPECT_GE(DataRegister(0) - d0, 100) << "on every pass";
  EXPECT_GE(DataRegister(1) - d1, 2);
  EXPECT_LE(DataRegister(1) - d1, 4) << "about every 2 seconds";

  Touch({50, 550});
  Run(500);
  SavePicture("runtime_alarm.png");
  Touch({250, 550});
  Run(500);
  SavePicture("runtime_acknowledged.png");
  std::uint8_t ring[4] = {};
  ASSERT_TRUE(board_->Peek(
      Symbol("_ZN5orvek8firmware5board18AlarmHistoryMemoryEv") == 0 ? 0x30000000 : 0x30000000,
      ring));
  EXPECT_EQ(ring[2] | ring[3] << 8, 1) << "one record in the history";

  board_->PowerDown();
  board_->PowerUp();
  Run(kStartUp);
  ASSERT_TRUE(board_->Peek(kBatteryRam, ring));
  EXPECT_EQ(ring[2] | ring[3] << 8, 1) << "the history stays over a power cycle";
  SavePicture("runtime_after_power_cycle.png");
}

}  // namespace
}  // namespace orvek::firmware
