// The runtime on the emulated 760: an application written by the application file's writer, run
// by the firmware that the firmware build links, seen on the display and touched on the glass.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>

#include "emulator/boards/board_760.h"
#include "emulator/bootloader/boot_loader.h"
#include "emulator/bootloader/image_install.h"
#include "formats/board_760.h"
#include "formats/flash_map.h"
#include "plugins/charboard/text_keypad_sheet.h"
#include "plugins/common/pc_text.h"
#include "plugins/fillgauge/multibar_rules.h"
#include "plugins/numentry/keypad_sheet.h"
#include "raster/palette.h"
#include "raster/pixel_image.h"
#include "raster/text.h"
#include "studio/appfile/application_image.h"
#include "studio/appfile/compile.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/model/application.h"
#include "studio/model/tag_lists.h"
#include "studio/objects/builtin_screens.h"
#include "studio/objects/button_object.h"
#include "studio/objects/gauge_objects.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/text_kinds.h"
#include "studio/objects/touch_kinds.h"
#include "studio/objects/trend_objects.h"
#include "studio/objects/word_button_objects.h"
#include "studio/pictures/picture_library.h"
#include "tests/firmware/760/support/panel_images.h"
#include "tests/firmware/760/support/plc_application.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/same_answer_prompts.h"

namespace orvek::firmware {
namespace {

using emulator::Board760;
using emulator::Milliseconds;
using formats::kLargeFlashMap;
using formats::ObjectTypeCode;
using orvek::test::Must;

// The product that every application, colour model and picture library here is made for. Start
// names the emulated board apart from it, as "760tx", so a change of product needs a look at both.
constexpr model::ProductId kProduct = 523;
// 60 x 16 pixels around (130, 307), where the tests tap it. It lies below row 250, so the
// comparisons of rows 0 to 250 leave it out: what it shows changes while a test types.
constexpr raster::Rect kEntry{100, 300, 159, 315};
// Where the alarm history begins in the board's memory. The alarm test peeks four bytes here and
// reads the last two, low byte first, as the number of records.
constexpr std::uint32_t kBatteryRam = 0x30000000;
/// The colours of the panel's own messages.
constexpr raster::Colour kMessagePaper = 26, kMessageInk = 240;
/// Power-up to the application's first screen: the start-up checks, then two seconds of the
/// power-up message.
constexpr int kStartUp = 4500;

/// The panel's data registers D0000 to D0007 as tags of its own node.
model::TagId AddDataTag(model::Application& app, model::BlockId block, int n) {
  // The application must already have its own panel node, as NewApplication leaves it, and `block`
  // must be one of that node's blocks that covers register `n`.
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  // Eight bytes hold the letter, four digits and the terminator for numbers up to 9999: 20 becomes
  // "D0020".
  char address[8];
  std::snprintf(address, sizeof address, "D%04d", n);
  // A 2-byte register tag, so one tag stands for one D register. The caller gets its id, which
  // objects and tasks are bound to, and may go on inserting tags.
  return app.tags
      .InsertTagSorted(
          model::InitTagRecord(formats::DataKind::Register, formats::TagAccess::ReadWrite, address,
                               0, std::string("Data ") + address, 2, 0, own, "D", block),
          app.nodes)
      .id;
}

// Makes an object through the studio's own factory, sets its place and colours, and hands it to
// the screen. `Object` must be the class that the factory makes for `kind`. The rectangle's right
// and bottom are part of it: {20, 20, 139, 27} is 120 x 8 pixels. The caller sets the remaining
// properties through the returned reference, before Start writes the application.
template <typename Object>
Object& Place(model::Screen& screen, ObjectTypeCode kind, raster::Rect rect, raster::Rgb paper,
              raster::Rgb ink) {
  std::unique_ptr<objects::PanelObject> made = objects::MakeObject(kind);
  auto* object = dynamic_cast<Object*>(made.get());
  EXPECT_NE(object, nullptr);
  object->rect = rect;
  object->background = paper;
  object->foreground = ink;
  // Taken before the move, which empties `made` but leaves the object where it is. The screen owns
  // the object from then on, so the reference lasts as long as the screen keeps it.
  Object& placed = *object;
  screen.InsertObjectIntoScreen(std::move(made));
  return placed;
}

// Carries an application from the studio's model to a running panel. A test fills app_ with
// screens, tags and tasks, then calls Start, which compiles it, installs it beside the firmware on
// a fresh board and powers up; Touch and Run then move the panel's time on. Results are read from
// registers in memory or by comparing the display with the editor's drawing. What is added to app_
// after Start does not reach the panel, and the helpers that read the board need Start to have
// run.
class RuntimePanel : public testing::Test {
 protected:
  // Linking the firmware is done once for a suite, as the tests just read the images.
  // RuntimeTrends inherits this, so googletest runs it again for that suite, on the same static
  // members.
  static void SetUpTestSuite() {
    home = std::make_unique<orvek::test::TemporaryHome>();
    images = std::make_unique<test::PanelImages>(test::BuildPanelImages(*home, false));
  }
  // In the reverse order of SetUpTestSuite: the images were built with the home folder, so they go
  // before it.
  static void TearDownTestSuite() {
    images.reset();
    home.reset();
  }

  void SetUp() override {
    app_ = model::NewApplication(kProduct, formats::Orientation::Horizontal,
                                 {2026, 12, 28, 9, 0, 0}, "English (United States)");
    // Power-up ends on screen 1, so each test has to add a screen with that number. Tasks inserted
    // at the front of this list stand before the screen change, those pushed at its back after it.
    app_.List(model::ApplicationList::PowerOn).push_back(model::Task::GoToScreen(1));
    // Made before the built-in screens, which take it as an argument. Those screens bring the
    // numeric and ASCII keypad popups and the password screen 0, which the tests later look up by
    // number.
    library_.emplace(home->WorkingFolder(), objects::LibraryKindOf(kProduct));
    Must(objects::CreateNewApplicationScreens(app_, *library_, {}));
    model::NetworkNode& own = *app_.nodes.FindOwnPanelNode();
    // Registers D0000 to D0007 in one block; data_[n] becomes the tag of D000n. Tests that need
    // more registers append blocks of their own from D0010 on.
    const model::BlockId block =
        own.blocks.Append({.start = "D0000", .size = 8, .registerPrefix = "D"}).id;
    for (int n = 0; n < 8; ++n) data_[n] = AddDataTag(app_, block, n);
  }

  model::Screen& AddScreen(std::uint16_t number, raster::Rgb background) {
    model::Screen screen;
    screen.number = number;
    screen.name = "Screen " + std::to_string(number);
    screen.background = background;
    // Tests keep this reference while they add further screens and still draw from it after Start,
    // so it has to stay valid when the list grows.
    return app_.screens.InsertScreenSorted(std::move(screen));
  }

  /// Writes the application as a download, installs it with the firmware and powers up.
  void Start() {
    appfile::PanelObjectRecords records;
    // Whatever the compiler or the writer asks is answered with No, so a test does not wait for a
    // person.
    orvek::test::SameAnswerPrompts answers(os::Answer::No);
    const appfile::ImageServices services{*home, records, answers};
    // Compiling comes before writing, with the same output kind and services, so that the image is
    // made from the application as the compiler leaves it.
    Must(appfile::CompileApplication(app_, appfile::OutputKind::Download, services));
    const Bytes image =
        Must(appfile::WriteApplicationImage(app_, appfile::OutputKind::Download, services));
    // A state folder for this board alone, so that one test's board does not start from what
    // another's has kept.
    state_ = std::make_unique<orvek::test::TemporaryFolder>();
    board_ = std::make_unique<Board760>(*emulator::FindBoardModel("760tx"),
                                        emulator::StateFolder(state_->Get()));
    // Held as a member, not a local, because it refers to the board and is still wanted when a
    // test switches the power off and on again.
    loader_ = std::make_unique<emulator::BootLoader>(*board_);
    // Firmware, ladder and application each go to their own region of the large flash map. The
    // three have to be in place before PowerUp, since the panel starts from this flash.
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.firmware, images->firmware);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.ladder, images->ladder);
    emulator::InstallImage(board_->Flash(), kLargeFlashMap.application, image);
    board_->PowerUp();
    // On return screen 1 should stand, so tests read the display and tap keys straight after
    // Start.
    Run(kStartUp);
  }

  // Moves the emulated board on by its own milliseconds, not the wall clock's. A stop reported by
  // the emulator fails the test with its description. Being an ASSERT in a helper, it leaves this
  // function alone: the calling test goes on with the failure recorded.
  void Run(int milliseconds) {
    const auto& stop = board_->Run(Milliseconds(static_cast<std::uint64_t>(milliseconds)));
    ASSERT_FALSE(stop) << stop->Describe();
  }

  // One tap: 200 ms on the glass and 300 ms off it, half a second of panel time in all. Tests read
  // registers directly after it, so the press and release lists must have been served by then. A
  // test that needs a longer hold, or a press at a chosen moment, drives the touch device itself.
  void Touch(raster::Point at) {
    board_->Touch()->Touch({at.x, at.y});
    Run(200);
    board_->Touch()->Release();
    Run(300);
  }

  /// The pen's interrupt: whether it is enabled, and whether it waits for the lift (a rising
  /// edge) rather than a press.
  struct Pen {
    bool enabled;
    bool forLift;
  };
  Pen PenInterrupt() {
    namespace gpio = formats::board760::gpio;
    // The shift binds tighter than the mask, so this moves the pen's bit down to bit 0 and then
    // tests it alone.
    const auto bit = [this](std::uint32_t reg) {
      return (board_->Bus().Read32(reg) >> gpio::kPenPin & 1) != 0;
    };
    // Enabled asks for two bits: the interrupt enable and the pin's interrupt type. With either
    // one clear, the pen counts as held off. The polarity bit is the direction, set for the rising
    // edge of a lift, and tells something just when `enabled` is true.
    return {bit(gpio::kInterruptEnable) && bit(gpio::kInterruptType),
            bit(gpio::kInterruptPolarity)};
  }

  // Finds a firmware variable by name in the ELF file from the same link as the flashed image, so
  // the address fits what runs. An unknown name is recorded as a failure and gives 0.
  std::uint32_t Symbol(const char* name) {
    const auto address = test::SymbolAddress(images->firmwareElf, name);
    EXPECT_TRUE(address) << name;
    return address.value_or(0);
  }

  // Reads D register `n` straight from the firmware's array, two bytes each, low byte first: D0005
  // lies 10 bytes in, and the bytes 0x2A, 0x00 give 42. The zeroed buffer makes a failed peek read
  // as 0, with the failure recorded.
  std::uint16_t DataRegister(unsigned n) {
    std::uint8_t bytes[2] = {};
    EXPECT_TRUE(board_->Peek(Symbol("Data_Reg_Arry") + 2 * n, bytes));
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  }
  // System register S0005, 2 * 5 = 10 bytes into its array. It holds the number of the screen that
  // shows, and 0 while the password screen is up; the tests also change screens by writing to it.
  std::uint16_t ScreenRegister() {
    std::uint8_t bytes[2] = {};
    EXPECT_TRUE(board_->Peek(Symbol("Sys_Reg_Arry") + 10, bytes));
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  }

  // Looks up a register by its panel address, such as "S0005" or "D0001". An address without a tag
  // fails the test and gives an empty id, so the caller's task is still built.
  model::TagId PanelTag(std::string_view address) {
    const model::Tag* tag = model::FindPanelTagByAddress(app_, address);
    EXPECT_NE(tag, nullptr) << address;
    return tag != nullptr ? tag->id : model::TagId{};
  }

  /// A bit button that runs `task` when it is pressed.
  void TouchArea(model::Screen& screen, raster::Rect rect, const model::Task& task) {
    std::unique_ptr<objects::ButtonObject> button =
        objects::NewBitButton(app_, ObjectTypeCode::BitButton);
    // The rectangle is set before the pictures are rendered, because they are drawn for the button
    // as it stands at that moment; a later change of size would leave them behind.
    button->rect = rect;
    // A button has one task list for each key phase. Filling the Press list alone makes the task
    // run when the finger lands, not when it lifts.
    button->lists[static_cast<std::size_t>(formats::KeyPhase::Press)].push_back(task);
    Must(objects::RenderObjectPictures(*button, *library_, objects::ColoursOf(kProduct),
                                       screen.background));
    screen.InsertObjectIntoScreen(std::move(button));
  }

  // Builds a task that puts a constant into a register; nothing is written here. The panel does it
  // when the list that the task was added to runs. The tag must exist in app_ by then, since it is
  // looked up now.
  model::Task Write(std::string_view address, double value) {
    model::Task task = model::Task::Of(formats::TaskCode::Write);
    task.tagA = PanelTag(address);
    task.constant = value;
    return task;
  }

  // Halves are cut off: {100, 100, 219, 179} gives (159, 139), which is still inside.
  static raster::Point Centre(const raster::Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  /// The display as the application sees it.
  raster::Rgb Shown(int x, int y) const {
    // The picture is fetched at each call, so a loop that runs the panel sees it change. Pixels
    // lie row by row: on a display 800 wide, (799, 599) is number 599 * 800 + 799 = 479999.
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
  }

  /// The screen as the editor draws its objects at 1:1, in the fonts that the panel has.
  raster::PixelImage Edited(const model::Screen& screen) const {
    const raster::ColourModel colours = objects::ColoursOf(kProduct);
    // The picture holds colour codes, not RGB values, and starts as the screen's bare background.
    // Objects are then drawn over it in the screen's own order, so a later one covers an earlier
    // one.
    raster::PixelImage image({800, 600}, raster::ColourCodeOf(colours, screen.background));
    // The fonts are read from the emulated flash, so this works after Start has made the board.
    // The canvas below holds a pointer to this array, which therefore has to live until the last
    // object is drawn.
    const std::array<raster::Font, 4> fonts =
        test::BoardFonts(&board_->Flash().Contents()[kLargeFlashMap.fonts.start]);
    const plugins::PluginCanvas canvas = {image.MakeCanvas(), colours, &fonts};
    for (const auto& object : screen.objects) {
      if (const objects::PanelObject* drawn = objects::AsPanelObject(*object)) drawn->Draw(canvas);
    }
    return image;
  }

  /// The pixels of `area` that differ between the display and the editor's picture.
  int Differences(const raster::PixelImage& edited, raster::Rect area) const {
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    int count = 0;
    // Both ends of the area count: {0, 0, 799, 250} compares 800 x 251 pixels. The area has to lie
    // on the display and in the edited picture.
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) {
        const raster::Rgb shown = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
        // The two sides hold colours differently, so both are brought to 16-bit pixels first: the
        // display's RGB value is reduced, and the editor's colour code is looked up in the table.
        // Two colours that fall on the same 16-bit pixel count as equal.
        if (raster::ToRgb555(shown) != raster::Color16Bit[edited.At(x, y)]) ++count;
      }
    }
    return count;
  }

  /// Leaves the editor's drawing of a screen in build/pictures, as the panel's 16-bit pixels show
  /// it and twice as large, beside the display's.
  static void SaveEdited(const raster::PixelImage& edited, const std::string& name) {
    QImage image(edited.Extent().width * 2, edited.Extent().height * 2, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // Going through the 16-bit table gives the file the same colours as the comparison uses,
        // so a difference seen between the two saved pictures is one that Differences counts.
        const raster::Rgb rgb = raster::FromRgb555(raster::Color16Bit[edited.At(x / 2, y / 2)]);
        image.setPixel(x, y, qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb)));
      }
    }
    image.save(QString::fromStdString(orvek::test::PicturePath(name).string()));
  }

  /// A power-on task gives the tag the value that the editor's samples of the gauges show.
  void WriteAtPowerOn(model::TagId tag, double value) {
    model::Task write = model::Task::Of(formats::TaskCode::Write);
    write.tagA = tag;
    write.constant = value;
    // Appended, so it stands after the change to screen 1 that SetUp put first; the objects may be
    // drawn once with the old value and must then follow the new one.
    app_.List(model::ApplicationList::PowerOn).push_back(write);
  }
  /// Puts the object on the screen with its pictures rendered, as placing it does.
  void AddRendered(model::Screen& screen, std::unique_ptr<objects::PanelObject> object) {
    // Size, settings and tags that the pictures depend on must be set before this call, since
    // rendering comes first and the object then passes to the screen.
    Must(objects::RenderObjectPictures(*object, *library_, objects::ColoursOf(kProduct),
                                       screen.background));
    screen.InsertObjectIntoScreen(std::move(object));
  }
  /// Every object of the screen shows on the panel as the editor draws it, pixel for pixel.
  void ExpectObjectsAsEdited(const model::Screen& screen, const std::string& name) {
    const raster::PixelImage edited = Edited(screen);
    SaveEdited(edited, name + "_edited");
    // Each object is compared inside its own rectangle. Whatever an object draws outside it, such
    // as a double border, is not covered here; tests that care about borders compare a grown
    // rectangle.
    for (const auto& object : screen.objects) {
      EXPECT_EQ(Differences(edited, object->rect), 0)
          << "kind " << int(object->Kind()) << " at " << object->rect.left << ", "
          << object->rect.top;
    }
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
  // Optional because the library needs the home folder, which exists when SetUp runs but not when
  // googletest constructs the fixture.
  std::optional<pictures::PictureLibrary> library_;
  model::TagId data_[8];
  // Members are destroyed in reverse order, so the loader goes before the board it was made for,
  // and the board before the folder that its state lies in. Keep the three in this order.
  std::unique_ptr<orvek::test::TemporaryFolder> state_;
  std::unique_ptr<Board760> board_;
  std::unique_ptr<emulator::BootLoader> loader_;
};

// Follows one entry from drawing to written value: the static screen is compared first, then a tap
// opens the popup keypad, 4 and 2 are typed, and ENT stores 42 and closes the popup. A second
// round types 422, which the entry's maximum refuses.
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
  // Five digits and none after the point; 7 would show as 00007.
  entry.format = {'5', '0'};
  // The limit that tells the two rounds apart: 42 passes, 422 does not.
  entry.maximum = 100;
  entry.usesPopup = true;
  entry.popupScreen = objects::kNumericKeypadScreen;
  entry.border = formats::Border::Single;
  Start();
  SavePicture("runtime_screen1");

  const raster::PixelImage edited = Edited(screen);
  EXPECT_EQ(Differences(edited, {0, 0, 799, 250}), 0) << "texts and shapes";

  // Touch the entry, then 4, 2 and ENT on its popup.
  Touch({130, 307});
  SavePicture("runtime_popup");
  const model::Screen& popup = *app_.screens.FindScreenByNumber(objects::kNumericKeypadScreen);
  const auto& keypad = dynamic_cast<const objects::KeypadObject&>(*popup.objects.front());
  // Finds a key by its function and returns the middle of its touch area. Positions come from the
  // same keypad object that was compiled into the application, so the taps follow any change of
  // its layout.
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
  // A difference is wanted here: without it, a popup that had not opened would show up later as
  // keys that do nothing.
  EXPECT_GT(Differences(edited, popup.popupArea), 0) << "the popup lies over the screen";
  // The keypad and its close button as the editor draws the popup, the display of the value
  // being typed apart.
  const raster::PixelImage editedPopup = Edited(popup);
  // Key by key rather than the whole popup, because the value display differs from the editor's
  // once the popup is live. The keypad is the popup's first object and the close button its last.
  for (const objects::KeypadObject::TouchKey& key : keypad.TouchKeys()) {
    EXPECT_EQ(Differences(editedPopup, key.area), 0) << "key " << int(key.code);
  }
  EXPECT_EQ(Differences(editedPopup, popup.objects.back()->rect), 0) << "the close button";
  Touch(centre(formats::DigitKey(4)));
  Touch(centre(formats::DigitKey(2)));
  SavePicture("runtime_typed");
  EXPECT_EQ(DataRegister(1), 0) << "nothing is written before ENT";
  Touch(centre(formats::KeyFunction::AcceptEntry));
  Run(300);
  EXPECT_EQ(DataRegister(1), 42);
  SavePicture("runtime_written");
  EXPECT_EQ(Differences(edited, {0, 0, 799, 250}), 0) << "what lay under the popup is drawn again";

  // A value above the entry's limit is not written.
  Touch({130, 307});
  // The register still holds 42 from the first round, so a reading of 42 afterwards means that 422
  // was neither stored nor cut down to the maximum of 100.
  for (const unsigned digit : {4u, 2u, 2u}) Touch(centre(formats::DigitKey(digit)));
  Touch(centre(formats::KeyFunction::AcceptEntry));
  Run(300);
  EXPECT_EQ(DataRegister(1), 42);
}

// Goes from screen to screen by writing numbers into S0005: an ordinary screen, one with a
// password and one that does not exist. The register is read after each step, as it tells which
// screen the firmware believes is up.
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
  // Typed on the keypad as the digits 1 and 2. A number other than 0 is what makes the panel put
  // screen 0, the password screen, in front of this one.
  secret.password = 12;
  Place<objects::TextObject>(secret, ObjectTypeCode::Text, {20, 20, 79, 27}, 0xFFFFFF, 0).text =
      "Secret";
  TouchArea(secret, {400, 500, 499, 599}, Write("S0005", 99));
  Start();
  ASSERT_EQ(ScreenRegister(), 1);

  Touch({50, 550});
  EXPECT_EQ(ScreenRegister(), 2);
  SavePicture("runtime_screen2");
  EXPECT_EQ(Differences(Edited(second), {0, 0, 799, 499}), 0);
  // The same spot on screen 2 holds a key that leads back to screen 1, where the protected
  // screen's key is.
  Touch({50, 550});
  ASSERT_EQ(ScreenRegister(), 1);

  // The protected screen asks first; a wrong password leaves the password screen up.
  Touch({250, 550});
  EXPECT_EQ(ScreenRegister(), 0);
  const model::Screen& password = *app_.screens.FindScreenByNumber(0);
  const objects::PasswordKeypadObject* keypad = nullptr;
  // The password screen is searched by type, since the keypad's position among its objects is not
  // fixed here.
  for (const auto& object : password.objects) {
    if (const auto* found = dynamic_cast<const objects::PasswordKeypadObject*>(object.get())) {
      keypad = found;
    }
  }
  ASSERT_NE(keypad, nullptr);
  EXPECT_EQ(Differences(Edited(password), {0, 0, 799, 599}), 0)
      << "the password screen and its keypad as the editor draws them";
  // The keys get their rectangles when the keypad is laid out, so the tap positions are taken from
  // the laid-out copy.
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
  SavePicture("runtime_wrong_password");
  // Typed with no clearing key after the refused 13. Screen 3 opens only if the refusal emptied
  // the entry; otherwise the panel would go on from the old digits.
  for (const unsigned digit : {1u, 2u}) Touch(key(formats::DigitKey(digit)));
  SavePicture("runtime_password");
  Touch(key(formats::KeyFunction::AcceptPassword));
  EXPECT_EQ(ScreenRegister(), 3);
  SavePicture("runtime_secret");
  EXPECT_EQ(Differences(Edited(secret), {0, 0, 799, 499}), 0);

  // A number that names no screen.
  Touch({450, 550});
  Run(300);
  SavePicture("runtime_not_defined");
  // The register keeps the number that was asked for, although no such screen exists; the message
  // on the display is the answer to it.
  EXPECT_EQ(ScreenRegister(), 99);
  // The message alone, in the 10 x 14 font, five characters in and two rows down.
  raster::PixelImage message({800, 600}, kMessagePaper);
  const raster::Font font = raster::Font::FromImage(
      &board_->Flash().Contents()[kLargeFlashMap.fonts.start], formats::FontSize::Font10x14);
  // Four cell widths and two cell heights from the corner, so the text starts in the fifth column
  // of the third row. The trailing space belongs to the message and is drawn in the message's
  // paper.
  raster::DrawText(message.MakeCanvas(), {4 * font.Width(), 2 * font.Height()},
                   "Screen not defined ", font, kMessageInk, kMessagePaper);
  EXPECT_EQ(Differences(message, {0, 0, 799, 599}), 0) << "\"Screen not defined \" alone shows";
}

// A finger held on a key that changes the screen presses nothing on the new one, where another
// key lies under it, until it has lifted and pressed again: the pen is armed for the lift.
TEST_F(RuntimePanel, AFingerHeldAcrossAScreenChangePressesTheNewScreensKeyOnlyAfterItLifts) {
  model::Screen& first = AddScreen(1, 0xC0C0C0);
  TouchArea(first, {0, 500, 99, 599}, Write("S0005", 2));
  model::Screen& second = AddScreen(2, 0x808080);
  // The same rectangle as the key on screen 1, so the finger already rests on this key when screen
  // 2 appears. If the panel took the held touch as a new press, the register would read 3.
  TouchArea(second, {0, 500, 99, 599}, Write("S0005", 3));
  AddScreen(3, 0xFFFFFF);
  Start();
  ASSERT_EQ(ScreenRegister(), 1);

  board_->Touch()->Touch({50, 550});
  // Long enough for the screen change and for many looks at the finger that is still down. Touch
  // would lift after 200 ms, so the device is driven directly.
  Run(2000);
  EXPECT_EQ(ScreenRegister(), 2);
  EXPECT_TRUE(PenInterrupt().enabled && PenInterrupt().forLift) << "the pen waits for the lift";
  board_->Touch()->Release();
  Run(500);
  EXPECT_EQ(ScreenRegister(), 2) << "the lift presses nothing";
  // A fresh press on the same spot must work again; otherwise a panel that had gone deaf would
  // pass the checks above.
  Touch({50, 550});
  EXPECT_EQ(ScreenRegister(), 3);
}

// A finger that presses while the new screen is still being drawn, with the pen held off, is
// measured once the screen stands: its key is served.
TEST_F(RuntimePanel, ATouchThatBeginsWhileTheNewScreenIsDrawnPressesItsKey) {
  model::Screen& first = AddScreen(1, 0xC0C0C0);
  // The change hangs on the Release phase, so the glass is free when drawing begins and the second
  // press can land in the middle of it. A Press task would still have the first finger down.
  std::unique_ptr<objects::ButtonObject> onLift =
      objects::NewBitButton(app_, ObjectTypeCode::BitButton);
  onLift->rect = {0, 500, 99, 599};
  onLift->lists[static_cast<std::size_t>(formats::KeyPhase::Release)].push_back(Write("S0005", 2));
  Must(objects::RenderObjectPictures(*onLift, *library_, objects::ColoursOf(kProduct),
                                     first.background));
  first.InsertObjectIntoScreen(std::move(onLift));
  // A background unlike screen 1's, so the top left pixel tells when the new screen starts to
  // cover the old one.
  model::Screen& second = AddScreen(2, 0x0000FF);
  TouchArea(second, {0, 500, 99, 599}, Write("S0005", 3));
  AddScreen(3, 0xFFFFFF);
  Start();
  ASSERT_EQ(ScreenRegister(), 1);

  const raster::Rgb before = Shown(0, 0);
  board_->Touch()->Touch({50, 550});
  Run(200);
  board_->Touch()->Release();
  // Until the new screen's paper starts to cover the old one, which takes many milliseconds.
  int waited = 0;
  // Steps of one millisecond catch the drawing near its start. The limit of 500 ends the loop when
  // no new screen comes, and the ASSERT after it then reports that.
  while (Shown(0, 0) == before && waited < 500) {
    Run(1);
    ++waited;
  }
  ASSERT_NE(Shown(0, 0), before) << "screen 2 is drawn";
  // The last pixel still has the old colour, which proves that the next press comes during the
  // drawing and not after it.
  ASSERT_EQ(Shown(799, 599), before) << "and not yet whole";
  EXPECT_FALSE(PenInterrupt().enabled) << "the pen is held off while the screen is drawn";
  board_->Touch()->Touch({50, 550});
  Run(300);
  board_->Touch()->Release();
  Run(300);
  // The press on the half-drawn screen was kept and served once the screen stood, so its key led
  // to screen 3.
  EXPECT_EQ(ScreenRegister(), 3);
  EXPECT_TRUE(PenInterrupt().enabled && !PenInterrupt().forLift) << "the pen waits for a press";
}

// Two matters on one screen: a list that repeats while the screen shows, with a delay in its
// middle, and an alarm that is raised, acknowledged and kept in the history through a loss of
// power.
TEST_F(RuntimePanel, RunsTheWhileShowingListAndKeepsAnAlarmsHistoryOverAPowerCycle) {
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  model::TaskList& whileShowing = screen.List(model::ScreenPhase::WhileShowing);
  model::Task addToD0 = model::Task::Of(formats::TaskCode::Add);
  addToD0.tagA = data_[0];
  addToD0.constant = 1;
  model::Task delay = model::Task::Of(formats::TaskCode::Delay);
  // The delay stands between the two additions, so it should hold back D0001 but not D0000. With
  // this option and value the checks below expect one step of D0001 about every 2 seconds.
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
  // Alarm 0 hangs on the lowest bit of D0002. The key that writes 1 there raises this alarm alone.
  app_.alarms->groupTags[0] = data_[2];
  auto& window = Place<objects::AlarmWindowObject>(screen, ObjectTypeCode::AlarmWindow,
                                                   {20, 100, 419, 131}, 0xFFFFFF, 0);
  auto& history = Place<objects::AlarmWindowObject>(screen, ObjectTypeCode::HistoryAlarmWindow,
                                                    {20, 200, 419, 231}, 0xFFFFC0, 0);
  // The live window and the history window share their settings through a common base. The casts
  // give the braced list one element type, so a single loop sets the same four columns on both.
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

  // The counters have been running since power-up, so the checks use the growth over the next 6
  // seconds. One step every 2 seconds makes 3; 2 to 4 are allowed, because the window may begin or
  // end anywhere within a delay.
  const std::uint16_t d0 = DataRegister(0);
  const std::uint16_t d1 = DataRegister(1);
  Run(6000);
  EXPECT_GE(DataRegister(0) - d0, 100) << "on every pass";
  EXPECT_GE(DataRegister(1) - d1, 2);
  EXPECT_LE(DataRegister(1) - d1, 4) << "about every 2 seconds";

  Touch({50, 550});
  Run(500);
  SavePicture("runtime_alarm");
  Touch({250, 550});
  Run(500);
  SavePicture("runtime_acknowledged");
  std::uint8_t ring[4] = {};
  ASSERT_TRUE(board_->Peek(kBatteryRam, ring));
  // The alarm came once and was then acknowledged, and there is still one record: acknowledging
  // does not add a second.
  EXPECT_EQ(ring[2] | ring[3] << 8, 1) << "one record in the history";

  // The same board object is switched off and on, with no new installation, so the count read
  // afterwards comes from what the board itself kept.
  board_->PowerDown();
  board_->PowerUp();
  Run(kStartUp);
  ASSERT_TRUE(board_->Peek(kBatteryRam, ring));
  EXPECT_EQ(ring[2] | ring[3] << 8, 1) << "the history stays over a power cycle";
  SavePicture("runtime_after_power_cycle");
}

// Each row of a table pairs a register's contents and a display's settings with the text that must
// show. A power-on task writes the contents, the panel formats them, and the pixels are compared
// with that text drawn by hand, so the editor's own formatting has no part in it.
TEST_F(RuntimePanel, ShowsEveryDataTypeFormatAndArithmeticAsWrittenByHand) {
  model::NetworkNode& own = *app_.nodes.FindOwnPanelNode();
  // Two registers, D0010 and D0011, that carry one 4-byte tag.
  const model::BlockId wide =
      own.blocks.Append({.start = "D0010", .size = 2, .registerPrefix = "D"}).id;
  const model::TagId d10 =
      app_.tags
          .InsertTagSorted(
              model::InitTagRecord(formats::DataKind::Register, formats::TagAccess::ReadWrite,
                                   "D0010", 0, "Wide", 4, 0, own, "D", wide),
              app_.nodes)
          .id;
  // The steps run in order: 7 * 10 + 5 = 75 shows as 00075.
  formats::Arithmetic timesTenPlusFive;
  timesTenPlusFive.steps[0] = {formats::Operation::Multiply, 10};
  timesTenPlusFive.steps[1] = {formats::Operation::Add, 5};
  // 100 / 4 - 5 = 20 shows as 00020; with the steps the other way round it would be 23.
  formats::Arithmetic quarterLessFive;
  quarterLessFive.steps[0] = {formats::Operation::Divide, 4};
  quarterLessFive.steps[1] = {formats::Operation::Subtract, 5};
  // Checks the sign through the arithmetic: 0xFFF6 is -10 as a signed register, and three times
  // that is -30, shown as -0030.
  formats::Arithmetic timesThree;
  timesThree.steps[0] = {formats::Operation::Multiply, 3};
  formats::AsciiLayout twoCharacters;
  twoCharacters.length = 2;
  using formats::DataType;
  // One display and its expected text. The members with defaults come last, so plain rows can
  // leave them out.
  struct Row {
    DataType type;
    // For decimal values, the digits in all and those after the point: 6 and 1 turn 0xFF85, which
    // is -123, into -12.3 in seven characters. Binary counts one lower: 7 shows eight digits, and
    // 3 four marks.
    formats::FormatCode format;
    // Leading zeros become spaces. With false, 1234 in five digits is 01234.
    bool blank;
    double contents;  ///< What the register holds, written by a power-on task.
    const char* shown;
    formats::Arithmetic arithmetic = {};
    bool hidden = false;
    bool wide = false;  ///< A 4-byte register; with a whole number, as a float otherwise.
    // The constant is written as a real number. The table uses it together with `wide`, since a
    // float needs four bytes.
    bool floating = false;
    formats::AsciiLayout ascii = {};
  };
  // The marks tell what went wrong with a value. Number signs fill a field that is too short:
  // 65535 in four digits, or -32768 in five, where six just hold it. Dollar signs stand for a
  // register that is not BCD, such as 0x12AB, and asterisks for hidden data. A real that does not
  // fit keeps its point: ####.##.
  const Row rows[] = {
      {DataType::Unsigned, {'5', '0'}, false, 1234, "01234"},
      {DataType::Unsigned, {'5', '0'}, true, 65535, "65535"},
      {DataType::Unsigned, {'4', '0'}, true, 65535, "####"},
      {DataType::Signed, {'6', '1'}, true, 0xFF85, "  -12.3"},
      {DataType::Signed, {'6', '0'}, false, 0x8000, "-32768"},
      {DataType::Signed, {'5', '0'}, false, 0x8000, "#####"},
      {DataType::Hexadecimal, {'4', '0'}, false, 0xBEEF, "BEEF"},
      {DataType::Bcd, {'4', '0'}, false, 0x1234, "1234"},
      {DataType::Bcd, {'4', '0'}, false, 0x12AB, "$$$$"},
      {DataType::Binary, {'7', '0'}, false, 0xA5, "10100101"},
      {DataType::Unsigned, {'5', '0'}, false, 7, "00075", timesTenPlusFive},
      {DataType::Unsigned, {'5', '0'}, false, 7, "*****", {}, true},
      {DataType::Float, {'6', '2'}, false, 12.5, "0012.50", {}, false, true, true},
      {DataType::Float, {'6', '2'}, false, -2.5, "-002.50", {}, false, true, true},
      {DataType::Float, {'6', '2'}, false, 123456, "####.##", {}, false, true, true},
      {DataType::Unsigned, {'9', '0'}, false, 305419896, "305419896", {}, false, true},
      {DataType::Hexadecimal, {'2', '0'}, false, 0xBEEF, "##"},
      {DataType::Binary, {'3', '0'}, false, 0xA5, "####"},
      {DataType::Unsigned, {'5', '0'}, false, 100, "00020", quarterLessFive},
      {DataType::Signed, {'5', '0'}, false, 0xFFF6, "-0030", timesThree},
      {DataType::Ascii,
       {'0', '0'},
       false,
       'A' | 'B' << 8,
       "AB",
       {},
       false,
       false,
       false,
       twoCharacters},
  };
  // D0 to D7 and D20 on for the 2-byte rows; the 4-byte D10, then D40 on, for the wide ones.
  const model::BlockId more =
      own.blocks.Append({.start = "D0020", .size = 12, .registerPrefix = "D"}).id;
  const model::BlockId wider =
      own.blocks.Append({.start = "D0040", .size = 6, .registerPrefix = "D"}).id;
  // 8 tags from SetUp and 12 more make 20, enough for the 17 narrow rows. The ASSERT in the loop
  // below stops the test if the table outgrows them.
  std::vector<model::TagId> narrowTags(data_, data_ + 8);
  for (int n = 20; n < 32; ++n) narrowTags.push_back(AddDataTag(app_, more, n));
  std::vector<model::TagId> wideTags = {d10};
  // Steps of two, as each tag covers two registers: D0040, D0042 and D0044. With D0010 in front,
  // that makes the four wide tags.
  for (int n = 40; n < 46; n += 2) {
    const std::string address = "D00" + std::to_string(n);
    wideTags.push_back(
        app_.tags
            .InsertTagSorted(
                model::InitTagRecord(formats::DataKind::Register, formats::TagAccess::ReadWrite,
                                     address, 0, "Wide " + address, 4, 0, own, "D", wider),
                app_.nodes)
            .id);
  }
  std::vector<model::TagId> tags;
  std::size_t narrow = 0, wideUsed = 0;
  // Each row gets a register of its own, so no power-on write disturbs another row's value. Tags
  // are given out in table order, narrow and wide counted apart.
  for (const Row& row : rows) {
    if (row.wide) {
      ASSERT_LT(wideUsed, wideTags.size());
      tags.push_back(wideTags[wideUsed++]);
    } else {
      ASSERT_LT(narrow, narrowTags.size());
      tags.push_back(narrowTags[narrow++]);
    }
  }

  model::Screen& screen = AddScreen(1, 0xFFFFFF);
  std::vector<raster::Rect> places;
  model::TaskList& powerOn = app_.List(model::ApplicationList::PowerOn);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    // Displays stand 20 pixels apart and are 8 tall, so the 21 rows end at y 427, well inside the
    // 600 lines.
    const int top = 20 + static_cast<int>(i) * 20;
    const raster::Rect rect{100, top, 199, top + 7};
    places.push_back(rect);
    auto& display =
        Place<objects::RegisterObject>(screen, ObjectTypeCode::RegisterDisplay, rect, 0xFFFFFF, 0);
    display.type = row.type;
    display.format = row.format;
    display.leadingZerosBlank = row.blank;
    display.arithmetic = row.arithmetic;
    display.hideData = row.hidden;
    display.valueTag = tags[i];
    display.ascii = row.ascii;
    model::Task write = model::Task::Of(formats::TaskCode::Write);
    write.tagA = tags[i];
    write.constant = row.contents;
    if (row.floating) write.valueFormat = static_cast<std::uint8_t>(formats::ConstantType::Float);
    // Put in front of the change to screen 1, so the registers are filled before their displays
    // are first drawn. This reverses the order of the writes, which does not matter as each has
    // its own tag.
    powerOn.insert(powerOn.begin(), write);
  }
  Start();
  SavePicture("runtime_values");

  const std::uint8_t* fonts = &board_->Flash().Contents()[kLargeFlashMap.fonts.start];
  const raster::Font font = raster::Font::FromImage(fonts, formats::FontSize::Font5x7);
  const emulator::LcdPicture picture = board_->Lcd().Picture();
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const raster::Rect rect = places[i];
    raster::PixelImage expected({800, 600}, 0);
    const raster::Colour white = raster::ColourCodeOf(objects::ColoursOf(kProduct), 0xFFFFFF);
    // Limited to the display's rectangle and filled with its paper first, so what follows a short
    // text must be blank on the panel too.
    const raster::Canvas canvas = expected.MakeCanvas().Within(rect);
    canvas.Fill(rect, white);
    raster::DrawText(canvas, rect.TopLeft(), rows[i].shown, font, 0, white);
    int wrong = 0;
    for (int y = rect.top; y <= rect.bottom; ++y) {
      for (int x = rect.left; x <= rect.right; ++x) {
        const raster::Rgb shown = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
        if (raster::ToRgb555(shown) != raster::Color16Bit[expected.At(x, y)]) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "row " << i << ": \"" << rows[i].shown << "\"";
  }
  // 305419896 is 0x12345678. It belongs to the fourth wide row, which was given D0044, so that
  // register and the next hold its halves.
  EXPECT_EQ(DataRegister(44), 0x5678) << "a 32-bit value's low word first";
  EXPECT_EQ(DataRegister(45), 0x1234);
}

// One register drives a bar and a rectangle's visibility, and two others drive a lamp and a
// colour. Each tap changes one register, and the display is compared with how it looked before.
TEST_F(RuntimePanel, ABarALampAndTheAnimationsFollowTheirTagsAcrossTheirThresholds) {
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  // D0 steps by 10 with each touch of the button; the objects follow it.
  auto& bar = Place<objects::SingleBarObject>(screen, ObjectTypeCode::SingleBar, {20, 20, 41, 121},
                                              0xFFFFFF, 0x000000);
  bar.valueTag = data_[0];
  bar.direction = formats::FillDirection::BottomToTop;
  auto& shown = Place<objects::ShapeObject>(screen, ObjectTypeCode::Rectangle, {100, 20, 149, 69},
                                            0x00FF00, 0x000000);
  // Shows while D0000 is from 20 to 40, so of the steps 0, 10 and on to 50 just 20, 30 and 40 show
  // it.
  shown.showHide = {.mode = formats::RangeMode::Within, .tag = data_[0], .low = 20, .high = 40};
  auto& coloured = Place<objects::ShapeObject>(screen, ObjectTypeCode::Rectangle,
                                               {200, 20, 249, 69}, 0x00FF00, 0x000000);
  // The registers are given by number, not by tag: D0003 holds the paper's colour code and D0004
  // the ink's.
  coloured.colourAnimation = {.on = true, .backgroundRegister = 3, .foregroundRegister = 4};
  std::unique_ptr<objects::ButtonObject> lamp =
      objects::NewBitButton(app_, ObjectTypeCode::BitLamp);
  lamp->rect = {300, 20, 359, 67};
  lamp->valueTag = data_[1];
  Must(objects::RenderObjectPictures(*lamp, *library_, objects::ColoursOf(kProduct),
                                     screen.background));
  screen.InsertObjectIntoScreen(std::move(lamp));
  model::Task step = model::Task::Of(formats::TaskCode::Add);
  step.tagA = data_[0];
  step.constant = 10;
  TouchArea(screen, {0, 500, 99, 599}, step);
  model::Task light = Write("D0001", 1);
  TouchArea(screen, {200, 500, 299, 599}, light);
  model::Task paint = Write("D0003", 40);  // a colour code of the background
  TouchArea(screen, {400, 500, 499, 599}, paint);
  Start();

  // A copy of the display with every register at 0, kept as the state that later pictures are
  // compared with. The pixel at (90, 90) lies between the objects and so gives the bare screen's
  // colour.
  const emulator::LcdPicture off = board_->Lcd().Picture();
  const auto at = [&](const emulator::LcdPicture& picture, int x, int y) {
    return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
  };
  const raster::Rgb screenColour = at(off, 90, 90);
  EXPECT_EQ(at(off, 120, 40), screenColour) << "0 lies outside 20 to 40: hidden";
  const auto lampPixels = [&](const emulator::LcdPicture& picture) {
    std::vector<raster::Rgb> pixels;
    for (int y = 20; y <= 67; ++y) {
      for (int x = 300; x <= 359; ++x) pixels.push_back(at(picture, x, y));
    }
    return pixels;
  };
  const std::vector<raster::Rgb> lampOff = lampPixels(off);

  // The bar is filled from the bottom as far as D0 has come of 0 to 100; the rectangle shows
  // from 20 to 40, both limits included.
  for (int value = 10; value <= 50; value += 10) {
    Touch({50, 550});
    EXPECT_EQ(DataRegister(0), value);
    const emulator::LcdPicture picture = board_->Lcd().Picture();
    // The bar's rectangle runs from row 20 to 121 with an outline of one pixel, which leaves rows
    // 21 to 120: one row for each unit. At 30, rows 91 to 120 are filled and 90 is the last empty
    // one, so row 91 must differ from row 88.
    const int filledTop = 120 - value;  // 100 rows inside the outline
    EXPECT_NE(at(picture, 30, filledTop + 1), at(picture, 30, filledTop - 2)) << value;
    const bool within = value >= 20 && value <= 40;
    EXPECT_EQ(at(picture, 120, 40) != screenColour, within) << value;
  }
  SavePicture("runtime_animations");
  Touch({250, 550});
  // All 60 x 48 pixels are compared as one list; any difference will do, since how the lamp looks
  // is left to the tests that compare with the editor.
  EXPECT_NE(lampPixels(board_->Lcd().Picture()), lampOff) << "the lamp is on with D1";
  const raster::Rgb before = at(board_->Lcd().Picture(), 220, 40);
  Touch({450, 550});
  EXPECT_NE(at(board_->Lcd().Picture(), 220, 40), before) << "the colour follows D3";
  SavePicture("runtime_animations_on");
}

// Puts one object of each kind in a grid and compares it with the editor's drawing. Kinds that
// show no value must match in full; for those that show one, just the frame is compared, because
// the editor draws a sample value there.
TEST_F(RuntimePanel, DrawsEveryKindAsTheEditorDoesValuesApart) {
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  // Five columns of 140 x 90 pixels with gaps of 15 and 20, wide enough for a border outside the
  // area. Number 7 is column 2 of row 1: x 320, y 120.
  const auto cell = [](int i) {
    const int x = 10 + (i % 5) * 155;
    const int y = 10 + (i / 5) * 110;
    return raster::Rect{x, y, x + 139, y + 89};
  };
  int next = 0;
  struct Drawn {
    ObjectTypeCode kind;
    raster::Rect rect;
    bool shows_value;
  };
  std::vector<Drawn> drawn;
  // Takes the next free cell and records it in `drawn`, which later decides how the object is
  // checked. A caller that makes its object smaller than the cell corrects drawn.back()
  // afterwards, as the buttons and the bitmap do.
  const auto add = [&](ObjectTypeCode kind, bool value) -> raster::Rect {
    const raster::Rect rect = cell(next++);
    drawn.push_back({kind, rect, value});
    return rect;
  };
  Place<objects::TextObject>(
      screen, ObjectTypeCode::Text,
      [&] {
        const raster::Rect r = add(ObjectTypeCode::Text, false);
        return raster::Rect{r.left, r.top, r.left + 71, r.top + 7};
      }(),
      0xC0C0C0, 0x000080)
      .text = "Every kind";
  for (const ObjectTypeCode kind :
       {ObjectTypeCode::Rectangle, ObjectTypeCode::Ellipse, ObjectTypeCode::RoundRectangle}) {
    Place<objects::ShapeObject>(screen, kind, add(kind, false), 0x00FF00, 0x000000).border =
        formats::Border::None;
  }
  {
    const raster::Rect r = add(ObjectTypeCode::Line, false);
    Place<objects::PointsObject>(screen, ObjectTypeCode::Line, r, 0, 0xFF0000).points = {
        r.TopLeft(), {r.right, r.bottom}};
  }
  for (const ObjectTypeCode kind : {ObjectTypeCode::BitButton, ObjectTypeCode::BitLamp}) {
    std::unique_ptr<objects::ButtonObject> button = objects::NewBitButton(app_, kind);
    const raster::Rect r = add(kind, false);
    button->rect = {r.left, r.top, r.left + 59, r.top + 47};
    drawn.back().rect = button->rect;
    Must(objects::RenderObjectPictures(*button, *library_, objects::ColoursOf(kProduct),
                                       screen.background));
    screen.InsertObjectIntoScreen(std::move(button));
  }
  {
    raster::PixelImage image({40, 30},
                             raster::ColourCodeOf(objects::ColoursOf(kProduct), 0xFFFFFF));
    image.MakeCanvas().Fill({5, 5, 24, 19}, 0);
    image.MakeCanvas().Fill({30, 2, 37, 27},
                            raster::ColourCodeOf(objects::ColoursOf(kProduct), 0xFF0000));
    auto bitmap = std::make_unique<objects::BitmapObject>();
    const raster::Rect r = add(ObjectTypeCode::Bitmap, false);
    bitmap->rect = {r.left, r.top, r.left + 39, r.top + 29};
    drawn.back().rect = bitmap->rect;
    // The picture has to be in the library before its index is known, and the object's own copy of
    // the bytes is then read back by that index.
    bitmap->pictureIndex = Must(library_->AddPicture(image, ObjectTypeCode::Bitmap));
    bitmap->ownCopy = Must(library_->EntryBytes(bitmap->pictureIndex));
    screen.InsertObjectIntoScreen(std::move(bitmap));
  }
  // The kinds that show a value: the editor draws a sample of it, the panel the tag's.
  auto& coil = Place<objects::CoilObject>(screen, ObjectTypeCode::CoilDisplay,
                                          add(ObjectTypeCode::CoilDisplay, true), 0xFFFFFF, 0);
  coil.valueTag = data_[0];
  auto& number =
      Place<objects::RegisterObject>(screen, ObjectTypeCode::RegisterDisplay,
                                     add(ObjectTypeCode::RegisterDisplay, true), 0xFFFFFF, 0);
  number.valueTag = data_[0];
  Place<objects::TimeObject>(screen, ObjectTypeCode::Time, add(ObjectTypeCode::Time, true),
                             0xFFFFFF, 0);
  Place<objects::DateObject>(screen, ObjectTypeCode::Date, add(ObjectTypeCode::Date, true),
                             0xFFFFFF, 0);
  auto& bar = Place<objects::SingleBarObject>(screen, ObjectTypeCode::SingleBar,
                                              add(ObjectTypeCode::SingleBar, true), 0xFFFFFF, 0);
  bar.valueTag = data_[0];
  auto& coilEntry = Place<objects::CoilObject>(screen, ObjectTypeCode::CoilEntry,
                                               add(ObjectTypeCode::CoilEntry, true), 0xFFFFFF, 0);
  coilEntry.valueTag = data_[0];
  auto& registerText = Place<objects::RegisterTextObject>(
      screen, ObjectTypeCode::RegisterText, add(ObjectTypeCode::RegisterText, true), 0xFFFFFF, 0);
  registerText.valueTag = data_[0];
  Place<objects::PasswordEntryObject>(screen, ObjectTypeCode::PasswordEntry,
                                      add(ObjectTypeCode::PasswordEntry, true), 0xFFFFFF, 0);
  for (const ObjectTypeCode kind :
       {ObjectTypeCode::AlarmWindow, ObjectTypeCode::HistoryAlarmWindow}) {
    Place<objects::AlarmWindowObject>(screen, kind, add(kind, true), 0xFFFFFF, 0);
  }
  // Their frames, borders and outlines are compared: a double border around each text.
  for (const auto& object : screen.objects) {
    if (auto* panelObject = objects::AsPanelObject(*object)) {
      for (const Drawn& d : drawn) {
        if (!d.shows_value || d.rect != panelObject->rect) continue;
        // The bar has its outline whatever its border.
        if (d.kind != ObjectTypeCode::SingleBar) panelObject->border = formats::Border::Double;
      }
    }
  }
  Start();
  SavePicture("runtime_every_kind");
  const raster::PixelImage edited = Edited(screen);
  for (const Drawn& object : drawn) {
    if (!object.shows_value) {
      EXPECT_EQ(Differences(edited, object.rect), 0) << "kind " << int(object.kind);
      continue;
    }
    // Values apart: the band between two rectangles, where the frame lies. A double border
    // stands in the four pixels outside the area; a bar's outline is its own outer pixel,
    // inside which its level shows.
    const auto band = [&](const raster::Rect& outer, const raster::Rect& inner) {
      // Four strips around the inner rectangle: the top and bottom ones take the corners, the side
      // ones just the rows between, so no pixel counts twice. A 10 x 10 area grown by 4 gives 72 +
      // 72 + 40 + 40 = 224 pixels, which is 18 x 18 less 10 x 10.
      return Differences(edited, {outer.left, outer.top, outer.right, inner.top - 1}) +
             Differences(edited, {outer.left, inner.bottom + 1, outer.right, outer.bottom}) +
             Differences(edited, {outer.left, inner.top, inner.left - 1, inner.bottom}) +
             Differences(edited, {inner.right + 1, inner.top, outer.right, inner.bottom});
    };
    const raster::Rect r = object.rect;
    const int rim =
        object.kind == ObjectTypeCode::SingleBar ? band(r, r.Grown(-1)) : band(r.Grown(4), r);
    EXPECT_EQ(rim, 0) << "the frame of kind " << int(object.kind);
  }
}

TEST_F(RuntimePanel, ABorderedEntryShowsItsWholeValueAsTheEditorDrawsThatText) {
  // Entries sized to their four digits as placement sizes them, one for each border, that a
  // power-on task sets to 1234; the editor draws the text "1234" in their places alike.
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  // This screen is not part of the application and does not reach the panel. It exists so that
  // Edited can draw plain texts where the panel shows entries.
  model::Screen alike;
  alike.background = screen.background;
  model::TaskList& powerOn = app_.List(model::ApplicationList::PowerOn);
  std::vector<raster::Rect> places;
  for (const formats::Border border : {formats::Border::Single, formats::Border::Double}) {
    // The number of places so far serves as the row: the first entry stands at y 300 and the
    // second at 320, which leaves room between them for both borders.
    const raster::Rect rect = raster::Rect::At({100, 300 + static_cast<int>(places.size()) * 20},
                                               raster::TextSize(formats::FontSize::Font5x7, 4));
    // Read before `places` grows below, so the two entries get D0001 and D0002.
    const model::TagId tag = data_[1 + places.size()];
    places.push_back(rect);
    auto& entry = Place<objects::RegisterObject>(screen, ObjectTypeCode::RegisterEntry, rect,
                                                 0xFFFFFF, 0x000000);
    entry.valueTag = tag;
    entry.format = {'4', '0'};
    entry.maximum = 9999;
    entry.border = border;
    auto& text = Place<objects::TextObject>(alike, ObjectTypeCode::Text, rect, 0xFFFFFF, 0x000000);
    text.text = "1234";
    text.border = border;
    model::Task write = model::Task::Of(formats::TaskCode::Write);
    write.tagA = tag;
    write.constant = 1234;
    powerOn.insert(powerOn.begin(), write);
  }
  Start();
  SavePicture("runtime_bordered_entries");
  const raster::PixelImage edited = Edited(alike);
  // The four digits whole in the area, written by hand, with no border over them.
  const raster::Font font = raster::Font::FromImage(
      &board_->Flash().Contents()[kLargeFlashMap.fonts.start], formats::FontSize::Font5x7);
  const raster::Colour white = raster::ColourCodeOf(objects::ColoursOf(kProduct), 0xFFFFFF);
  raster::PixelImage digits({800, 600}, 0);
  for (const raster::Rect& place : places) {
    const raster::Canvas canvas = digits.MakeCanvas().Within(place);
    canvas.Fill(place, white);
    raster::DrawText(canvas, place.TopLeft(), "1234", font, 0, white);
    // Two comparisons, as the first shows that no border covers a digit, and the second, 4 pixels
    // wider on each side, that the border itself lies where the editor puts it.
    EXPECT_EQ(Differences(digits, place), 0) << "the digits of the entry at y " << place.top;
    EXPECT_EQ(Differences(edited, place.Grown(4)), 0) << "the entry at y " << place.top;
  }
}

TEST_F(RuntimePanel, DrawsMetersAndBarGraphsAsTheEditorDoesAtTheSameValues) {
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  // A power-on task gives the tag the value that the editor's samples show.
  model::Task write = model::Task::Of(formats::TaskCode::Write);
  write.tagA = data_[0];
  // The same number is set as the simulated value of each gauge below. The editor draws from that
  // one and the panel from the register, so the pictures can match only while the two are equal.
  write.constant = 250;
  app_.List(model::ApplicationList::PowerOn).push_back(write);
  const raster::ColourModel colours = objects::ColoursOf(kProduct);
  const auto add = [&](std::unique_ptr<objects::PanelObject> object) {
    Must(objects::RenderObjectPictures(*object, *library_, colours, screen.background));
    screen.InsertObjectIntoScreen(std::move(object));
  };
  // Both dial styles, and a dial over three quarters of a turn.
  const struct {
    dialgauge::DialStyle style;
    // In degrees. A start above the end runs through zero: 315 to 225 covers 45 + 225 = 270.
    int start;
    int end;
    raster::Rect rect;
  } kMeters[] = {
      {dialgauge::DialStyle::Arc, 0, 180, {20, 20, 189, 129}},
      {dialgauge::DialStyle::HalfDial, 0, 180, {210, 20, 379, 129}},
      {dialgauge::DialStyle::Arc, 315, 225, {400, 20, 549, 189}},
  };
  for (const auto& m : kMeters) {
    auto meter = std::make_unique<objects::MeterObject>();
    meter->rect = m.rect;
    meter->valueTag = data_[0];
    dialgauge::MeterAttributeRecord& s = meter->settings;
    s.model = kProduct;
    s.dialType = m.style;
    s.startAngle = m.start;
    s.endAngle = m.end;
    s.simulationValue = 250;
    s.needleColour = 0x0000F0;
    // The colours around the dial are the screen's own, so the meter's corners do not stand out
    // from the paper on either side.
    s.backColour = s.meterColour = s.screenBackColour = screen.background;
    add(std::move(meter));
  }
  for (int style = 1; style <= 4; ++style) {
    auto bars = std::make_unique<objects::MultibarObject>();
    // Graphs 180 wide at x 20, 210, 400 and 590; the last ends at 769.
    const int left = 20 + (style - 1) * 190;
    bars->rect = {left, 230, left + 179, 399};
    bars->valueTag = data_[0];
    // The further bars follow the same register as the first, so one power-on write sets the whole
    // graph.
    bars->barTags = {data_[0], data_[0], data_[0]};
    fillgauge::MultibarSettings& s = bars->settings;
    s.model = kProduct;
    s.style = static_cast<fillgauge::BarStyle>(style);
    s.labelShown = true;
    // Together with the gap below, this varies the layout from style to style, so the four graphs
    // cover both label positions and two spacings.
    s.labelPosition = style % 2;
    s.gap = style > 2 ? 10 : 18;
    const raster::Rgb fills[] = {0xF00000, 0x00F000, 0x0000F0, 0x00F0F0};
    for (std::size_t b = 0; b < s.bars.size(); ++b) {
      s.bars[b].simulatedValue = 250;
      s.bars[b].fillColour = fills[b];
    }
    add(std::move(bars));
  }
  Start();
  SavePicture("runtime_gauges");
  const raster::PixelImage edited = Edited(screen);
  SaveEdited(edited, "runtime_gauges_edited");
  for (const auto& object : screen.objects) {
    EXPECT_EQ(Differences(edited, object->rect), 0)
        << "kind " << int(object->Kind()) << " at " << object->rect.left << ", "
        << object->rect.top;
  }
}

// The gauges here get their sizes and settings from the functions that the editor's tools use,
// rather than from rectangles written by hand, so the defaults are compared as well.
TEST_F(RuntimePanel, DrawsMetersAndBarGraphsAsTheirToolsPlaceThemAsTheEditorDoes) {
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  WriteAtPowerOn(data_[0], 250);
  // A new meter of each dial style, as its sheet leaves it with its scale and texts shown.
  const struct {
    dialgauge::DialStyle style;
    int end;
    raster::Point at;
  } kMeters[] = {
      {dialgauge::DialStyle::Arc, 180, {20, 20}},
      {dialgauge::DialStyle::HalfDial, 180, {200, 20}},
      {dialgauge::DialStyle::Arc, 90, {380, 20}},
  };
  for (const auto& m : kMeters) {
    dialgauge::MeterAttributeRecord s = objects::NewMeterSettings(app_, screen);
    s.dialType = m.style;
    s.endAngle = m.end;
    s.labelOn = s.meterTextOn = true;
    s.simulationValue = 250;
    // The rectangle comes from the settings, so dial style, angles, label and text have to be
    // chosen before this call.
    std::unique_ptr<objects::MeterObject> meter = objects::NewPlacedMeter(app_, m.at, s);
    meter->valueTag = data_[0];
    AddRendered(screen, std::move(meter));
  }
  // A new bar graph of each style, its bars on the one tag.
  for (int style = 1; style <= 4; ++style) {
    fillgauge::MultibarSettings s = objects::NewMultibarSettings(app_, screen);
    // Chosen before the other settings are changed, so that whatever the style brings with it does
    // not undo them.
    fillgauge::ChooseBarStyle(s, static_cast<fillgauge::BarStyle>(style));
    s.labelShown = style % 2 == 0;
    for (fillgauge::Bar& bar : s.bars) bar.simulatedValue = 250;
    auto bars = std::make_unique<objects::MultibarObject>();
    bars->settings = s;
    // First the rectangle for the chosen spot, then a fit to the width, gap and number of the
    // bars. Both take the display's 800 x 600 as the limit.
    bars->rect = objects::PlacedMultibarRect({20 + (style - 1) * 195, 250}, {800, 600}, s);
    objects::FitMultibarRect(*bars, s.barWidth, s.gap, s.barCount, {800, 600});
    bars->valueTag = data_[0];
    bars->barTags = {data_[0], data_[0], data_[0]};
    AddRendered(screen, std::move(bars));
  }
  Start();
  SavePicture("runtime_placed_gauges");
  ExpectObjectsAsEdited(screen, "runtime_placed_gauges");
}

TEST_F(RuntimePanel, DrawsPlacedKeypadsWithTheirKeysAsTheEditorDoes) {
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  // As their tools place them: a numeric keypad and an ASCII keypad beside it, each accepted in
  // its sheet with a label of its own.
  for (const auto& [kind, at] : {std::pair{ObjectTypeCode::Keypad, raster::Point{20, 40}},
                                 std::pair{ObjectTypeCode::TextKeypad, raster::Point{220, 40}}}) {
    std::unique_ptr<objects::PanelObject> keypad = objects::NewPlacedKeypad(app_, screen, kind, at);
    if (auto* numeric = dynamic_cast<objects::KeypadObject*>(keypad.get())) {
      // The callback takes the place of the person at the sheet: it changes the working copy, and
      // true accepts it. The label is set this way, not directly, so that what the sheet does on
      // acceptance is part of the test.
      numentry::DisplayKeyPad(at, {at.x + 20, at.y + 20}, numeric->settings,
                              [](numentry::KeypadSettings& working, const raster::Rect&) {
                                working.labelText[0] = u"Level";
                                return true;
                              });
      ASSERT_TRUE(numeric->settings.labelDrawnApart);
    } else {
      auto& ascii = dynamic_cast<objects::TextKeypadObject&>(*keypad);
      // Unlike the numeric sheet, this one returns the accepted settings, which have to be stored
      // back.
      ascii.settings = charboard::DisplayCharboardDlg(ascii.settings,
                                                      [](charboard::TextKeypadAttributes& working) {
                                                        working.labelText[0] = u"Name";
                                                        return true;
                                                      });
    }
    Must(objects::RenderObjectPictures(*keypad, *library_, objects::ColoursOf(kProduct),
                                       screen.background));
    screen.InsertObjectIntoScreen(std::move(keypad));
  }
  Start();
  SavePicture("runtime_keypads");

  const raster::PixelImage edited = Edited(screen);
  SaveEdited(edited, "runtime_keypads_edited");
  const emulator::LcdPicture picture = board_->Lcd().Picture();
  // Pixels of a key's text colour within an area of the display: its caption is not blank.
  const auto ink = [&](const raster::Rect& edges, raster::Rgb colour) {
    // Counts pixels of one colour in the live picture. The comparison with the editor alone would
    // pass if both sides left a caption blank; this shows that the text is really there. The
    // colour takes the same way through code and 16-bit table as the drawing does.
    const std::uint16_t wanted =
        raster::Color16Bit[raster::ColourCodeOf(objects::ColoursOf(kProduct), colour)];
    int count = 0;
    for (int y = edges.top; y < edges.bottom; ++y) {
      for (int x = edges.left; x < edges.right; ++x) {
        const raster::Rgb shown = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
        if (raster::ToRgb555(shown) == wanted) ++count;
      }
    }
    return count;
  };
  for (const auto& object : screen.objects) {
    EXPECT_EQ(Differences(edited, object->rect), 0) << "kind " << int(object->Kind());
    if (const auto* numeric = dynamic_cast<const objects::KeypadObject*>(object.get())) {
      const numentry::KeypadSettings& s = numeric->settings;
      for (std::size_t cell = 0; cell < 16; ++cell) {
        const numentry::KeypadKey& key = s.keys[cell];
        // A key may spread over several cells. Those owned by another cell have no caption of
        // their own and are passed over; a cell with no owner, or that owns itself, is checked.
        if (key.shape.owner != numentry::kNoCell && key.shape.owner != int(cell)) continue;
        if (key.text[0].empty()) continue;
        const raster::Rect& c = key.caption;
        EXPECT_GT(ink(c, key.textColour), 0) << "numeric key " << cell;
      }
      EXPECT_GT(ink(s.label, s.labelTextColour), 0) << "the label";
    } else {
      const auto& ascii = dynamic_cast<const objects::TextKeypadObject&>(*object);
      const charboard::TextKeypadAttributes& a = ascii.settings;
      ASSERT_EQ(a.keyCount, 56);
      for (int n = 0; n < a.keyCount; ++n) {
        const charboard::TextKey& key = a.keys[static_cast<std::size_t>(n)];
        EXPECT_GT(ink(key.rect, key.textColour), 0) << "ASCII key " << n;
      }
      const raster::Rect bar = {object->rect.left, object->rect.top, object->rect.right,
                                object->rect.top + a.labelHeight};
      EXPECT_GT(ink(bar, a.labelTextColour), 0) << "the label";
    }
  }
}

TEST_F(RuntimePanel, TheAsciiKeypadTypesText) {
  constexpr std::uint16_t kAsciiKeypadScreen = 65004;
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  auto& entry = Place<objects::RegisterObject>(screen, ObjectTypeCode::RegisterEntry, kEntry,
                                               0xFFFFFF, 0x000000);
  entry.valueTag = data_[4];
  entry.type = formats::DataType::Ascii;
  // Four characters, two to a register: the text lies in D0004 and D0005.
  entry.ascii.length = 4;
  entry.usesPopup = true;
  entry.popupScreen = kAsciiKeypadScreen;
  Start();
  Touch({130, 307});
  SavePicture("runtime_ascii_popup");

  const model::Screen& popup = *app_.screens.FindScreenByNumber(kAsciiKeypadScreen);
  const auto& keypad = dynamic_cast<const objects::TextKeypadObject&>(*popup.objects.front());
  const auto press = [&](formats::KeyFunction function) {
    for (const charboard::TextKey& key : keypad.settings.keys) {
      if (key.code == static_cast<int>(function)) {
        Touch({(key.rect.left + key.rect.right) / 2, (key.rect.top + key.rect.bottom) / 2});
        return;
      }
    }
    ADD_FAILURE() << "no key " << int(function);
  };
  const auto character = [](char c) {
    // The key codes follow the order of this string, counted from FirstCharacter: 'a' is at 16,
    // 'k' at 26 and 'o' at 30. It has no capitals, so those are typed with Shift before the
    // letter.
    const std::string_view layout = "`1234567890-=,.;abcdefghijklmnopqrstuvwxyz[]\\/'";
    return static_cast<formats::KeyFunction>(
        static_cast<unsigned>(formats::KeyFunction::FirstCharacter) + layout.find(c));
  };
  press(character('o'));
  press(formats::KeyFunction::Shift);
  press(character('k'));
  SavePicture("runtime_ascii_typed");
  press(formats::KeyFunction::AcceptText);
  Run(300);
  // The first character goes into the low byte: 'o' is 0x6F and 'K' 0x4B, so the register reads
  // 0x4B6F. The next register's low byte is 0, as just two of the four characters were typed.
  EXPECT_EQ(DataRegister(4), 'o' | 'K' << 8);
  EXPECT_EQ(DataRegister(5) & 0xFF, 0);
}

/// A word button or lamp of three states, 0 to 100, 101 to 200 and 201 to 300, each of its own
/// fill and caption, whose value tag is `tag`.
std::unique_ptr<objects::WordButtonObject> ThreeStateButton(ObjectTypeCode kind, raster::Rect rect,
                                                            model::TagId tag, int style) {
  auto button = std::make_unique<objects::WordButtonObject>(kind);
  button->rect = rect;
  button->valueTag = tag;
  cyclekey::WordButtonSettings& s = button->settings;
  s.model = kProduct;
  s.stateCount = 3;
  // The style also picks the label, so that a run through the styles covers each case: above for
  // 0, below for 2 and none for the odd ones.
  s.labelOn = style % 2 == 0;
  s.labelText[0] = u"Pump";
  s.labelAtBottom = style == 2;
  const raster::Rgb fills[] = {0x00F000, 0xF00000, 0x0000F0};
  for (int state = 0; state < 3; ++state) {
    cyclekey::WordButtonState& st = s.states[static_cast<std::size_t>(state)];
    st.style = style;
    st.fillColour = fills[state];
    st.text[0] = state == 0 ? u"Off" : state == 1 ? u"Slow" : u"Fast";
    st.fontSize = state == 2 ? 1 : 0;
  }
  return button;
}

TEST_F(RuntimePanel, DrawsWordButtonsLampsAndTextWizardsAsTheEditorDoes) {
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  const raster::ColourModel colours = objects::ColoursOf(kProduct);
  const auto add = [&](std::unique_ptr<objects::PanelObject> object) {
    Must(objects::RenderObjectPictures(*object, *library_, colours, screen.background));
    screen.InsertObjectIntoScreen(std::move(object));
  };
  // Every style of both kinds: the four drawn ones and a picture read from a file.
  raster::PixelImage picture({50, 40}, raster::ColourCodeOf(colours, 0xFFFFFF));
  picture.MakeCanvas().Fill({5, 5, 30, 20}, raster::ColourCodeOf(colours, 0xF00000));
  const int pictureIndex = Must(library_->AddPicture(picture, ObjectTypeCode::WordButton));
  for (const ObjectTypeCode kind : {ObjectTypeCode::WordButton, ObjectTypeCode::WordLamp}) {
    const int row = kind == ObjectTypeCode::WordButton ? 0 : 1;
    for (int style = 0; style <= 5; ++style) {
      // Style 4 is left out; 0 to 3 are the drawn ones and 5 is the library picture.
      if (style == 4) continue;
      const raster::Rect rect =
          raster::Rect::At({10 + style * 130, 10 + row * 90},
                           style == 5 ? raster::Size{50, 40} : raster::Size{110, 70});
      auto button = ThreeStateButton(kind, rect, data_[0], style);
      if (style == 5) {
        for (int state = 0; state < 3; ++state) {
          cyclekey::WordButtonState& st = button->settings.states[static_cast<std::size_t>(state)];
          // The size has to agree with the 50 x 40 picture and with the object's rectangle, and
          // each state needs its own copy of the picture's bytes.
          st.pictureWidth = 50;
          st.pictureHeight = 40;
          st.libraryPicture = pictureIndex;
          button->pictureCopies[static_cast<std::size_t>(state)] =
              Must(library_->EntryBytes(pictureIndex));
        }
      }
      add(std::move(button));
    }
  }
  // Text wizard objects in each font, two of them with two lines.
  for (int kind = 0; kind <= captioner::kLastFontKind; ++kind) {
    auto text = std::make_unique<objects::TextWizardObject>();
    text->rect = raster::Rect::At({10 + kind * 150, 200}, {140, 80});
    captioner::UnicodeTextAttributes& s = text->settings;
    s.fontKind = static_cast<captioner::FontKind>(kind);
    s.objectText[0] = kind % 2 == 0 ? u"Level" : u"Tank\r\nlevel";
    s.textColour = 0x0000F0;
    s.backColour = 0xF0F0F0;
    s.borderColour = 0xF00000;
    // One of the texts goes without a border, so both cases are compared.
    s.borderOn = kind != 2;
    add(std::move(text));
  }
  Start();
  SavePicture("runtime_word_buttons");
  const raster::PixelImage edited = Edited(screen);
  SaveEdited(edited, "runtime_word_buttons_edited");
  for (const auto& object : screen.objects) {
    EXPECT_EQ(Differences(edited, object->rect), 0)
        << "kind " << int(object->Kind()) << " at " << object->rect.left << ", "
        << object->rect.top;
  }
}

TEST_F(RuntimePanel, DrawsPlacedWordButtonsLampsAndTextWizardsInThePcsFontsAsTheEditorDoes) {
  // Orvek32 shows windows, and so draws captions, labels and texts in the PC's fonts.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt keeps a reference to argc and uses argv for as long as the application object lives, so
  // both are locals that outlast it. The platform is chosen beforehand, because Qt reads that
  // variable when the application object is made.
  int argc = 1;
  char name[] = "runtime_panel_test";
  char* argv[] = {name, nullptr};
  const QGuiApplication program(argc, argv);
  // Without the PC's fonts the captions would be drawn in the panel's fonts, and the test would
  // pass without covering what it is for.
  ASSERT_TRUE(plugins::HasPcFonts());
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  // As tools 230 and 234 place them, in each drawn style, with a label above, below or none.
  for (const ObjectTypeCode kind : {ObjectTypeCode::WordButton, ObjectTypeCode::WordLamp}) {
    const int row = kind == ObjectTypeCode::WordButton ? 0 : 1;
    for (int style = 0; style <= 3; ++style) {
      std::unique_ptr<objects::WordButtonObject> button =
          objects::NewPlacedWordButton(app_, screen, {10 + style * 130, 10 + row * 90}, kind);
      cyclekey::WordButtonSettings& s = button->settings;
      s.states[0].style = style;
      s.labelOn = style != 1;
      s.labelAtBottom = style == 2;
      // One style has a font of its own for the states and the label, so that a choice other than
      // the default is drawn as well.
      if (style == 3) s.stateFont = s.labelFont = {-20, 700, 131, u"DejaVu Serif"};
      button->valueTag = data_[0];
      AddRendered(screen, std::move(button));
    }
  }
  // As tool 241 places them, in each font kind.
  for (int kind = 0; kind <= captioner::kLastFontKind; ++kind) {
    std::unique_ptr<objects::TextWizardObject> text =
        objects::NewPlacedTextWizard(app_, screen, {10 + kind * 150, 200});
    text->settings.fontKind = static_cast<captioner::FontKind>(kind);
    AddRendered(screen, std::move(text));
  }
  Start();
  SavePicture("runtime_placed_word_buttons_pc_fonts");
  ExpectObjectsAsEdited(screen, "runtime_placed_word_buttons_pc_fonts");
}

/// Both trends as their tools place them, on a screen of their own, and the panel before their
/// data; the times under the plots are the clock's, so they are not shown. The real-time trend's
/// pen stays at 0, on the plot's bottom line, in the frame's black. The historical trend spans
/// 01/01/26 from 00:00:00 to 23:59:59; nothing is logged.
class RuntimeTrends : public RuntimePanel {
 protected:
  // Builds the screen, starts the panel and compares, all in one. Changes to app_ that a test
  // wants, such as a logger, have to be made before the call.
  void ExpectTrendsAsEdited(const std::string& name) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char program[] = "runtime_panel_test";
    char* argv[] = {program, nullptr};
    const QGuiApplication gui(argc, argv);
    model::Screen& screen = AddScreen(1, 0xC0C0C0);
    auto trend = std::make_unique<objects::TrendObject>();
    objects::SetTrendDefaults(trend->settings, app_, screen, {20, 20});
    trend->rect = raster::Rect::At({20, 20}, {220, 200});
    trend->settings.xLabels = false;
    trend->penTags[0] = data_[0];
    // Called once the settings and tags are in place and before the pictures are rendered.
    trend->Refresh();
    AddRendered(screen, std::move(trend));
    auto history = std::make_unique<objects::HistoryTrendObject>();
    objects::SetHistoricalTrendDefaults(history->settings, app_, screen, {300, 20});
    history->rect = raster::Rect::At({300, 20}, {220, 200});
    history->settings.xLabels = false;
    history->settings.captionBelow = true;
    // Two moments of six parts each, the date first and then hour, minute and second. The start
    // reads 1, 1, 26 and three times D0000, which stays 0; the end has the same date with 23 from
    // D0004 and 59 twice from D0005.
    history->spanTags = {data_[1], data_[2], data_[3], data_[0], data_[0], data_[0],
                         data_[1], data_[2], data_[3], data_[4], data_[5], data_[5]};
    history->pens[0] = {data_[6], 0, 0};
    history->Refresh();
    AddRendered(screen, std::move(history));
    objects::TakeLoggedValues(app_);
    // Pairs of register number and value. D0000 is missing on purpose, as it serves as the zero of
    // the start time and as the real-time trend's pen.
    constexpr std::pair<int, int> kSpanValues[] = {{1, 1}, {2, 1}, {3, 26}, {4, 23}, {5, 59}};
    for (const auto& [tag, value] : kSpanValues) WriteAtPowerOn(data_[tag], value);
    Start();
    Run(2000);
    SavePicture(name);
    ExpectObjectsAsEdited(screen, name);
  }
};

TEST_F(RuntimeTrends, DrawsPlacedTrendsAsTheEditorDoesBeforeTheirData) {
  ExpectTrendsAsEdited("runtime_trends");
}

TEST_F(RuntimeTrends, WritesTheLimitsOfALoggerOfRealsAsTheEditorDoes) {
  model::LoggerConfiguration& logger = app_.logger;
  logger.valueKind = model::LoggedValueKind::Real32;
  logger.groupCount = 1;
  logger.groups[0].interval = {1, 0, 0};
  // The channel is the register that the historical trend's pen is bound to, so the trend takes
  // its kind of value from this logger.
  logger.groups[0].channels[0] = data_[6];
  logger.groups[0].channelCount = 1;
  ExpectTrendsAsEdited("runtime_trends_reals");
}

// A popup with a fifth trend opens over a screen with four. Their plots lie outside the popup's
// area, so they can be watched while it is open, and they must go on drawing.
TEST_F(RuntimeTrends, APopupsTrendOverFourLeavesTheirPlotsGoingOn) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char program[] = "runtime_panel_test";
  char* argv[] = {program, nullptr};
  const QGuiApplication gui(argc, argv);
  constexpr std::uint16_t kPopup = formats::kFirstPopupScreen + 99;
  const auto placeTrend = [&](model::Screen& on, raster::Rect rect) {
    auto trend = std::make_unique<objects::TrendObject>();
    objects::SetTrendDefaults(trend->settings, app_, on, {rect.left, rect.top});
    trend->rect = rect;
    trend->settings.xLabels = false;
    trend->penTags[0] = data_[0];
    trend->Refresh();
    AddRendered(on, std::move(trend));
  };
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  std::vector<raster::Rect> plots;
  for (int i = 0; i < 4; ++i) {
    // Plots 185 wide at x 10, 205, 400 and 595, all above y 210; the popup's area begins at 230
    // and so covers none of them.
    plots.push_back(raster::Rect::At({10 + 195 * i, 10}, {185, 200}));
    placeTrend(screen, plots.back());
  }
  TouchArea(screen, {20, 400, 99, 439}, model::Task::GoToPopup(kPopup));
  model::Screen& popup = AddScreen(kPopup, 0xFFFFFF);
  popup.type = model::ScreenType::Popup;
  popup.popupArea = {400, 230, 639, 459};
  placeTrend(popup, raster::Rect::At({410, 240}, {220, 200}));
  WriteAtPowerOn(data_[0], 30);
  Start();
  Touch({60, 420});
  const emulator::LcdPicture opened = board_->Lcd().Picture();
  const auto at = [](const emulator::LcdPicture& picture, int x, int y) {
    return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
  };
  // (402, 232) lies in the popup's margin beside its trend and (300, 300) on the bare screen, so
  // different colours mean that the popup stands.
  ASSERT_NE(at(opened, 402, 232), at(opened, 300, 300)) << "the popup is open";
  Run(5000);
  SavePicture("runtime_trends_popup");
  const emulator::LcdPicture later = board_->Lcd().Picture();
  // Each of the four has drawn seconds of points since the popup opened: its paper moved on, and
  // was not started afresh at each pass with a single point.
  for (const raster::Rect& plot : plots) {
    // Counts the pixels that changed in 5 seconds. The pen's value is constant, so the change
    // comes from the plot moving on; a few pixels would also change in a plot that kept
    // restarting, hence the limit of 5.
    int moved = 0;
    for (int y = plot.top; y <= plot.bottom; ++y) {
      for (int x = plot.left; x <= plot.right; ++x) {
        moved += at(opened, x, y) != at(later, x, y) ? 1 : 0;
      }
    }
    EXPECT_GT(moved, 5) << "the trend at x " << plot.left;
  }
}

TEST_F(RuntimePanel, AWordButtonShowsAndRunsTheStateThatItsTagHolds) {
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  const raster::ColourModel colours = objects::ColoursOf(kProduct);
  const raster::Rect rect = {100, 100, 219, 179};
  auto button = ThreeStateButton(ObjectTypeCode::WordButton, rect, data_[0], 0);
  // Each state's press writes its number into D0001.
  for (int state = 0; state < 3; ++state) {
    // Indexed by state first and key phase second. Each state writes a number of its own, so D0001
    // tells afterwards which state's list ran.
    button
        ->stateLists[static_cast<std::size_t>(state)]
                    [static_cast<std::size_t>(formats::KeyPhase::Press)]
        .push_back(Write("D0001", state + 1));
  }
  // Copied before the button is rendered and moved to the screen. With currentState 1, counted
  // from 0, the editor draws the second state, 101 to 200, which is the one that 150 must bring up
  // on the panel.
  objects::WordButtonObject second = *button;
  second.settings.currentState = 1;
  Must(objects::RenderObjectPictures(*button, *library_, colours, screen.background));
  screen.InsertObjectIntoScreen(std::move(button));
  TouchArea(screen, {0, 500, 99, 599}, Write("D0000", 400));
  app_.List(model::ApplicationList::PowerOn).push_back(Write("D0000", 150));
  Start();
  SavePicture("runtime_word_button_150");
  model::Screen shown;
  shown.background = screen.background;
  shown.InsertObjectIntoScreen(second.Clone());
  EXPECT_EQ(Differences(Edited(shown), rect), 0) << "state 2 shows at 150";
  Touch(Centre(rect));
  // A 1 or 3 would mean that the press ran another state's list.
  EXPECT_EQ(DataRegister(1), 2) << "only state 2's lists run";

  Touch({50, 550});
  ASSERT_EQ(DataRegister(0), 400);
  Run(200);
  SavePicture("runtime_word_button_400");
  model::Screen empty;
  empty.background = screen.background;
  // 400 lies above the last state's 300, so the panel must clear the button's place down to the
  // screen's background.
  EXPECT_EQ(Differences(Edited(empty), rect), 0) << "no state holds 400: nothing shows";
  Touch(Centre(rect));
  // Still the 2 from the first press, as no state was there to write its number.
  EXPECT_EQ(DataRegister(1), 2) << "and a press runs nothing";
}

TEST_F(RuntimePanel, ATextWizardShowsTheLanguageOfTheLanguageRegister) {
  app_.unit.languageCount = 2;
  app_.unit.languageNames[1] = "German (Standard)";
  model::Screen& screen = AddScreen(1, 0xC0C0C0);
  auto text = std::make_unique<objects::TextWizardObject>();
  text->rect = {100, 100, 299, 159};
  text->settings.languageCount = 2;
  text->settings.fontKind = captioner::FontKind::Panel10x14;
  text->settings.objectText[0] = u"Level";
  text->settings.objectText[1] = u"Pegel";
  const raster::Rect rect = text->rect;
  // The preview language counts from 0, while the register S0001 counts from 1: index 1 here is
  // what the value 2 must show.
  objects::TextWizardObject inGerman = *text;
  inGerman.settings.previewLanguage = 1;
  model::Screen first;
  first.background = screen.background;
  first.InsertObjectIntoScreen(text->Clone());
  model::Screen second;
  second.background = screen.background;
  second.InsertObjectIntoScreen(inGerman.Clone());
  Must(objects::RenderObjectPictures(*text, *library_, objects::ColoursOf(kProduct),
                                     screen.background));
  screen.InsertObjectIntoScreen(std::move(text));
  // A value of the language register and the text it must bring up. 2 comes first, so that the
  // display has to change away from the first language; 0 and 3 name no language of the two and
  // must fall back to the first.
  const struct {
    int language;
    const model::Screen* shown;
  } kLanguages[] = {{2, &second}, {0, &first}, {3, &first}, {1, &first}};
  for (int n = 0; n < 4; ++n) {
    TouchArea(screen, {n * 100, 500, n * 100 + 99, 599}, Write("S0001", kLanguages[n].language));
  }
  Start();
  for (int n = 0; n < 4; ++n) {
    Touch({n * 100 + 50, 550});
    Run(200);
    if (n == 0) SavePicture("runtime_text_wizard_language_2");
    // Each comparison covers the text's rectangle alone, since the touch areas are not part of the
    // two screens drawn by the editor.
    EXPECT_EQ(Differences(Edited(*kLanguages[n].shown), rect), 0)
        << "S0001 = " << kLanguages[n].language;
  }
}

}  // namespace
}  // namespace orvek::firmware
