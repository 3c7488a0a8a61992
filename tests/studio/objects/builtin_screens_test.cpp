/*
 * Checks the screens that a new application starts with and the pictures drawn for them.
 * CreateNewApplicationScreens adds the password and keypad screens to the application and puts
 * their pictures into a library file, and the objects then refer to those pictures by index. An
 * application therefore has to be used with the library that its screens were made with. Later
 * tests lose, damage or outgrow that library and check what the objects refer to afterwards. The
 * last ones make single objects with the drawing tools and try tag deletion against many object
 * kinds.
 */
#include "studio/objects/builtin_screens.h"

#include <gtest/gtest.h>

#include "platform/os/files.h"
#include "raster/pixel_image.h"
#include "studio/model/tag_references.h"
#include "studio/objects/application_pictures.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/shape_kinds.h"
#include "studio/pictures/stock_pictures.h"
#include "tests/studio/model/fixtures.h"
#include "tests/studio/objects/screen_pictures.h"
#include "tests/support/folders.h"

namespace orvek::objects {
namespace {

using model::Application;

Application NewPanel(model::ProductId id) {
  return model::NewApplication(id, formats::Orientation::Horizontal, {}, "");
}

// The test framework builds a new fixture for each test, so a library file written by one test
// does not turn up in another.
class BuiltInScreens : public ::testing::Test {
 protected:
  test::TemporaryFolder folder;
};

TEST_F(BuiltInScreens, ANew523ApplicationHasItsPasswordScreenAndKeypadPopups) {
  Application app = NewPanel(523);
  // The kind of library follows from the product, so it is taken from the application and not
  // written out here.
  pictures::PictureLibrary library(folder.Get(), LibraryKindOf(app.productId));
  ASSERT_TRUE(CreateNewApplicationScreens(app, library, {}));
  std::vector<std::uint16_t> numbers;
  for (const model::Screen& screen : app.screens) numbers.push_back(screen.number);
  EXPECT_EQ(numbers, (std::vector<std::uint16_t>{0, 65001, 65002, 65003, 65004}));

  const model::Screen& numeric = *app.screens.FindScreenByNumber(kNumericKeypadScreen);
  EXPECT_EQ(numeric.name, "Numeric Keypad");
  // The keypad is expected first and the close button last on the screen. A cast to a reference
  // throws when the object is of another class, so a changed order ends the test here.
  auto& keypad = dynamic_cast<KeypadObject&>(*numeric.objects.front());
  std::vector<std::u16string> captions;
  for (int cell = 0; cell < 16; ++cell) {
    const numentry::KeypadKey& key = keypad.settings.keys[static_cast<std::size_t>(cell)];
    // A key that covers several cells is stored in each of them along with the cell that owns it,
    // and taking only the owner gives its caption once. The 16 cells hold 11 single keys, and the
    // 5 left over belong to the wide 0 and the L-shaped ENT, which makes 13 captions.
    if (key.shape.kind == numentry::KeyKind::Single || key.shape.owner == cell) {
      captions.push_back(key.text[0]);
    }
  }
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"1", u"2", u"3", u"+/-", u"4", u"5", u"6",
                                                   u"CLR", u"7", u"8", u"9", u"0", u"ENT"}));
  EXPECT_EQ(keypad.settings.keys[12].shape.kind, numentry::KeyKind::Wide);
  EXPECT_EQ(keypad.settings.keys[15].shape.kind, numentry::KeyKind::LShape);
  // The L-shaped Enter key has two touch areas; the wide 0 one.
  EXPECT_EQ(keypad.TouchKeys().size(), 14u);
  // The count of records has to agree with the touch areas: 12 keys with one each and ENT with two
  // make 14.
  EXPECT_EQ(CountKeypadKeyRecords(keypad.settings), 14);
  // An index of 0 or more means that the keypad's picture was drawn and entered in the library.
  EXPECT_GE(keypad.settings.languagePicture[0], 0);
  EXPECT_EQ(numeric.popupArea.right, keypad.rect.right + 2);
  const auto& close = dynamic_cast<ButtonObject&>(*numeric.objects.back());
  EXPECT_TRUE(close.IsPopupCloseButton());
  // The button's right edge lies on that of the popup, so it ends 2 beyond the keypad.
  EXPECT_EQ(close.rect.right, numeric.popupArea.right);

  const model::Screen& password = *app.screens.FindScreenByNumber(0);
  EXPECT_EQ(password.name, "Password Screen");
  EXPECT_EQ(password.objects.size(), 4u);
  EXPECT_EQ(password.objects[0]->rect.Extent(), (raster::Size{235, 239}));

  for (const model::Screen& screen : app.screens) {
    SaveScreenPicture(screen, app, {800, 600},
                      "objects_523_screen_" + std::to_string(screen.number));
  }
}

TEST(KeypadKeyRecords, CountOneForEachEnabledKeyAndTwoForAnL) {
  const Application app = NewPanel(523);
  model::Screen screen;
  std::unique_ptr<KeypadObject> keypad = NewKeypad(app, screen, 1, {10, 10});
  numentry::KeypadSettings& s = keypad->settings;
  // Each call compares the count with the touch areas that the keypad really offers, so the
  // numbers below are checked in two ways.
  const auto counted = [&] {
    EXPECT_EQ(CountKeypadKeyRecords(s), static_cast<int>(keypad->TouchKeys().size()));
    return CountKeypadKeyRecords(s);
  };
  EXPECT_EQ(counted(), 14);
  // Cell 3 is a single key with one record, so turning it off takes the count from 14 to 13.
  s.keys[3].enabled = false;
  EXPECT_EQ(counted(), 13);
  s.style = 8;  // Three single keys, whatever the cells beyond hold.
  // Each cell is made its own owner, so that none of the three is taken for part of a larger key.
  // Cell 3 is still turned off, but lies outside this style.
  for (int cell = 0; cell < 3; ++cell) s.keys[cell].shape = {numentry::KeyKind::Single, cell};
  EXPECT_EQ(counted(), 3);
  // A style number without a layout has to give no keys at all, in the count and in the touch
  // areas alike.
  s.style = 99;
  EXPECT_EQ(counted(), 0);
}

TEST(KeypadDrawing, ShowsTheLabelThatTheSheetLeftToTheProgram) {
  const Application app = NewPanel(523);
  model::Screen screen;
  std::unique_ptr<KeypadObject> keypad = NewKeypad(app, screen, 1, {0, 0});
  // The image below takes its size from the keypad's rectangle, so the keypad has to be sized
  // before anything is drawn.
  SizeKeypad(app, *keypad);
  // Draws the keypad into a new black image on each call, so nothing is left over from the drawing
  // before and the two results can be compared pixel by pixel.
  const auto drawn = [&](bool apart) {
    keypad->settings.labelDrawnApart = apart;
    raster::PixelImage pixels(keypad->rect.Extent(), raster::kBlack);
    keypad->Draw({pixels.MakeCanvas(), raster::ColourModel::Palette});
    return pixels;
  };
  // With the label off, both drawings would be alike for the wrong reason.
  ASSERT_TRUE(keypad->settings.labelOn);
  EXPECT_EQ(drawn(true), drawn(false)) << "as a keypad accepted in its sheet comes back";
}

TEST_F(BuiltInScreens, EveryDisplayClassGetsItsScreensInPictures) {
  struct Panel {
    model::ProductId id;
    formats::Orientation orientation;
    const char* name;
  };
  // The 512 is tried both ways up, because its width and height change places and the same screens
  // have to fit either way.
  const Panel panels[] = {
      {511, formats::Orientation::Horizontal, "511"},
      {512, formats::Orientation::Horizontal, "512"},
      {512, formats::Orientation::Vertical, "512_vertical"},
      {513, formats::Orientation::Horizontal, "513"},
      {521, formats::Orientation::Horizontal, "521"},
  };
  for (const Panel& panel : panels) {
    Application app = model::NewApplication(panel.id, panel.orientation, {}, "");
    pictures::PictureLibrary library(folder.Get(), LibraryKindOf(app.productId));
    ASSERT_TRUE(CreateNewApplicationScreens(app, library, {})) << panel.name;
    const auto geometry = app.Geometry();
    ASSERT_TRUE(geometry);
    for (const model::Screen& screen : app.screens) {
      for (const auto& object : screen.objects) {
        // The last column is width - 1, so an object may touch the edge of the display but not
        // reach past it.
        EXPECT_LE(object->rect.right, geometry->width - 1) << panel.name << " " << screen.number;
        EXPECT_LE(object->rect.bottom, geometry->height - 1) << panel.name << " " << screen.number;
      }
      SaveScreenPicture(
          screen, app, {geometry->width, geometry->height},
          std::string("objects_") + panel.name + "_screen_" + std::to_string(screen.number));
    }
  }
}

TEST_F(BuiltInScreens, TheSmallTouchModelsHaveFourKeypadsWithoutTheAsciiOne) {
  Application app = NewPanel(512);
  pictures::PictureLibrary library(folder.Get(), LibraryKindOf(app.productId));
  ASSERT_TRUE(CreateNewApplicationScreens(app, library, {}));
  EXPECT_TRUE(ScreenNumberExists(app, 65003));
  // On a 523 the same call also makes 65004, so its absence here depends on the model.
  EXPECT_FALSE(ScreenNumberExists(app, 65004));
}

// The touch models of the older library: the keypads' pictures join the stock pictures in that
// library's own entry form, so that it stays readable for every later project.
TEST_F(BuiltInScreens, TheKeypadPicturesOfANewOlderLibraryModelKeepItsLibraryReadable) {
  for (const auto orientation :
       {formats::Orientation::Horizontal, formats::Orientation::Vertical}) {
    // Each orientation gets a folder of its own. With a shared one, the second round could find
    // the first round's pictures and the check for added pictures would prove nothing.
    const test::TemporaryFolder working;
    Application app = model::NewApplication(512, orientation, {}, "");
    pictures::PictureLibrary library(working.Get(), LibraryKindOf(app.productId));
    // The rest of the test is about the older entry form, so it stops here if the model should
    // ever move to another kind of library.
    ASSERT_EQ(library.Kind(), pictures::PictureLibraryKind::Older);
    // The stock pictures are written first, so that the keypads' pictures join a file that already
    // has entries.
    ASSERT_TRUE(os::ReplaceFile(library.File(), pictures::MakeStockLibrary(library.Kind())));
    const int stock = library.CountLibraryPictures();
    ASSERT_TRUE(CreateNewApplicationScreens(app, library, {}));
    ASSERT_TRUE(library.CheckLibrary()) << library.CheckLibrary().Why().text;
    EXPECT_GT(library.CountLibraryPictures(), stock);
    // Each picture that the keypads and close buttons show is an entry of the library.
    int pictures = 0;
    for (model::Screen& screen : app.screens) {
      for (const auto& object : screen.objects) {
        object->VisitPictures([&](std::int32_t& index, bool) {
          const auto size = library.GetLibraryPictureSize(index);
          // A failure here leaves only this lambda, not the test, so the remaining pictures are
          // still looked at.
          ASSERT_TRUE(size) << screen.number;
          EXPECT_GT(size->width, 0) << screen.number;
          ++pictures;
        });
      }
    }
    // Guards against an empty walk: if no object showed a picture, the checks in the loop would
    // pass without having run.
    EXPECT_GE(pictures, 4);
    // A second new project of the model finds its pictures there.
    Application again = model::NewApplication(512, orientation, {}, "");
    const int before = library.CountLibraryPictures();
    ASSERT_TRUE(CreateNewApplicationScreens(again, library, {}));
    // The second project draws the same pictures and has to reuse the entries, or the library
    // would grow with every new project.
    EXPECT_EQ(library.CountLibraryPictures(), before);
  }
}

TEST_F(BuiltInScreens, TheAlarmPopupIsMadeOnce) {
  Application app = NewPanel(523);
  CreateAlarmPopupScreen(app);
  // The new name serves as a mark. If the second call made the screen afresh, the name would be
  // lost.
  app.screens.FindScreenByNumber(kAlarmPopupScreen)->name = "Mine";
  CreateAlarmPopupScreen(app);
  EXPECT_EQ(app.screens.FindScreenByNumber(kAlarmPopupScreen)->name, "Mine");
  EXPECT_EQ(app.screens.FindScreenByNumber(kAlarmPopupScreen)->popupArea,
            (raster::Rect{0, 0, 600, 450}));
}

TEST_F(BuiltInScreens, ReadingThePictureSectionRestoresALostLibrary) {
  Application app = NewPanel(523);
  pictures::PictureLibrary library(folder.Get(), LibraryKindOf(app.productId));
  ASSERT_TRUE(CreateNewApplicationScreens(app, library, {}));
  // A picture that no object uses stays out of the section.
  ASSERT_TRUE(library.AddPicture(raster::PixelImage({3, 3}, 5), ObjectTypeCode::Bitmap));
  // The order of steps matters: the users are marked once all objects and pictures are there, then
  // the addresses are given out, then the section is written. RestorePictures later gets the same
  // start, as the objects' addresses count from it.
  ASSERT_TRUE(MarkPictureUsers(app, library));
  constexpr std::uint32_t kSectionStart = 4000;
  AssignPictureAddresses(app, library, kSectionStart);
  ByteWriter section;
  ASSERT_TRUE(pictures::WritePictureSection(section, library, PictureUsersOf(app)));
  std::vector<Bytes> shown;
  // The library made anew may number its pictures differently, so only the part of an entry that
  // does not depend on its place is compared.
  const auto pictureOf = [&](int index) {
    Bytes entry = *library.EntryBytes(index);
    return Bytes(entry.begin() + 3, entry.end());  // Without the index and the use.
  };
  for (const model::Screen& screen : app.screens) {
    for (const auto& object : screen.objects) {
      AsPanelObject(*object)->VisitPictureRefs(
          [&](const PictureRef& picture) { shown.push_back(pictureOf(*picture.index)); });
    }
  }
  ASSERT_FALSE(shown.empty());

  // The contents were copied into shown beforehand, since they cannot be read from the library
  // once its file is gone.
  ASSERT_TRUE(os::RemoveFile(library.File()));
  const Result<std::size_t> skipped = RestorePictures(app, library, section.Data(), kSectionStart);
  ASSERT_TRUE(skipped);
  // Nothing skipped means that each picture the objects refer to was found in the section.
  EXPECT_EQ(*skipped, 0u);
  // This walk takes the objects in the same order as the one that filled shown, so a running index
  // is enough to pair old and new.
  std::size_t next = 0;
  for (const model::Screen& screen : app.screens) {
    for (const auto& object : screen.objects) {
      AsPanelObject(*object)->VisitPictureRefs(
          [&](const PictureRef& picture) { EXPECT_EQ(pictureOf(*picture.index), shown[next++]); });
    }
  }
  // The stray 3 by 3 picture was never in the section, so the sizes agree although the restored
  // library lacks it.
  EXPECT_EQ(pictures::GetPictureSectionSize(library, PictureUsersOf(app)), section.Size());
}

TEST_F(BuiltInScreens, AnObjectResizedOutsideTheEditorIsRenderedAgainAtItsSize) {
  Application app = NewPanel(523);
  pictures::PictureLibrary library(folder.Get(), LibraryKindOf(app.productId));
  ASSERT_TRUE(CreateNewApplicationScreens(app, library, {}));
  model::Screen& numeric = *app.screens.FindScreenByNumber(kNumericKeypadScreen);
  auto& keypad = dynamic_cast<KeypadObject&>(*numeric.objects.front());
  auto& close = dynamic_cast<ButtonObject&>(*numeric.objects.back());
  const int closePicture = close.finished[0].offIndex;
  // Only the keypad changes size. The close button is the control: its picture has to keep its
  // index.
  keypad.rect.right -= 20;
  keypad.rect.bottom -= 12;

  ASSERT_TRUE(RefreshResizedPictures(app, library));
  // The index is read again from the keypad, because the refresh may have given it another
  // picture.
  EXPECT_EQ(library.GetLibraryPictureSize(keypad.settings.languagePicture[0]),
            keypad.rect.Extent());
  EXPECT_EQ(close.finished[0].offIndex, closePicture);  // Its size still holds: not drawn again.

  // A damaged library is left as it is; the build goes on with the pictures it holds.
  const int before = keypad.settings.languagePicture[0];
  // Shrinking the keypad once more gives the refresh something to do. Without that, an untouched
  // library would prove nothing.
  keypad.rect.right -= 10;
  Bytes bytes = *os::ReadFile(library.File());
  // Cutting off the last 3 bytes leaves the final entry incomplete, which makes the library a
  // damaged one.
  bytes.resize(bytes.size() - 3);
  ASSERT_TRUE(os::ReplaceFile(library.File(), bytes));
  // The refresh still reports success, while the keypad keeps its old index and the file stays the
  // same byte for byte.
  EXPECT_TRUE(RefreshResizedPictures(app, library));
  EXPECT_EQ(keypad.settings.languagePicture[0], before);
  EXPECT_EQ(*os::ReadFile(library.File()), bytes);
}

TEST_F(BuiltInScreens, TheImportedPasswordScreenReadsThePanelsOwnRegisters) {
  Application app = NewPanel(523);
  pictures::PictureLibrary library(folder.Get(), LibraryKindOf(app.productId));
  model::Screen screen;
  // Tags are given by kind and by order within the kind. The first entry gets S0117, the text
  // S0116 and the second entry S0125; a third entry has no register waiting for it and stays as it
  // was.
  for (const ObjectTypeCode kind : {ObjectTypeCode::RegisterEntry, ObjectTypeCode::RegisterText,
                                    ObjectTypeCode::RegisterEntry, ObjectTypeCode::RegisterEntry}) {
    auto object = MakeObject(kind);
    // No tag of app has this id, so an object that is not given a new tag finds none and shows up
    // as "kept".
    object->valueTag = model::TagId{999};
    screen.InsertObjectIntoScreen(std::move(object));
  }
  ASSERT_TRUE(RebindPasswordScreenTags(app, screen, library));
  const auto addressOf = [&](std::size_t i) {
    const model::Tag* tag = app.FindTag(screen.objects[i]->valueTag);
    return tag != nullptr ? tag->address : std::string("kept");
  };
  EXPECT_EQ(addressOf(0), "S0117");
  EXPECT_EQ(addressOf(1), "S0116");
  EXPECT_EQ(addressOf(2), "S0125");
  EXPECT_EQ(addressOf(3), "kept");
}

TEST(StoredPointObjects, EachToolMakesItsObjectWhereTheModelWantsIt) {
  const Application small = NewPanel(512);
  const model::Screen screen;
  ObjectEditBuffer buffer;
  // Set before any object is made, so that the last check can tell whether making objects resets
  // the buffer.
  buffer.colourAnimation = {true, 4, 5};
  const auto make = [&](StoredPointTool tool, raster::Rect place, int style = 0) {
    return std::move(*CreateObjectForCurrentTool(tool, small, screen, buffer, place, style));
  };
  const auto password = make(StoredPointTool::PasswordKeypad, {});
  EXPECT_EQ(password->rect.Extent(), (raster::Size{118, 60}));
  EXPECT_EQ(password->rect.top, 2);
  EXPECT_EQ(make(StoredPointTool::PasswordEntry, {90, 0, 114, 8})->rect,
            (raster::Rect{90, 0, 114, 8}));
  const auto keypad = make(StoredPointTool::Keypad, {-5, 3, 0, 0}, 8);
  // A place that begins left of the screen is moved in: -5 becomes 0.
  EXPECT_EQ(keypad->rect.left, 0);
  // The style passed to the tool reaches the keypad: 8 is the one with three keys.
  EXPECT_EQ(KeypadKeyCount(static_cast<KeypadObject&>(*keypad).settings.style), 3);
  const auto close = make(StoredPointTool::PopupCloseButton, {0, 0, 100, 60});
  const auto& button = static_cast<ButtonObject&>(*close);
  EXPECT_EQ(button.lists[0].size(), 1u);
  // The single task in the first list is what the tool puts there; the button has to be recognised
  // as one that closes a popup.
  EXPECT_TRUE(button.IsPopupCloseButton());
  EXPECT_EQ(button.on.text[6], u"X");
  // The place given is 100 by 60, but the button is only 12 by 12 and sits in its top right
  // corner: 100 - 12 = 88.
  EXPECT_EQ(close->rect, (raster::Rect{88, 0, 100, 12}));
  // What the animation dialog set stays for the next object.
  EXPECT_TRUE(buffer.colourAnimation.on);
}

TEST(ScreenObjects, ATagThatAnObjectOfAnyKindUsesCannotBeDeleted) {
  Application app = model::sample::Bare(523);
  auto& node = model::sample::AddPlcNode(app, formats::Port::Com1, 1, 1);
  auto& block = model::sample::AddBlock(node, "400001", 10, "4");
  const model::TagId speed = model::sample::AddTag(app, node, block, "400002", "Speed").id;
  model::Screen& screen = model::sample::AddScreen(app, 1);
  using enum ObjectTypeCode;
  // Trend, HistoryTrend and Multibar are not in this list, because a value tag alone does not keep
  // a tag for those kinds.
  for (const ObjectTypeCode kind : {Bitmap,         Text,           CoilEntry,
                                    RegisterEntry,  CoilDisplay,    RegisterDisplay,
                                    RegisterText,   Time,           Date,
                                    Error,          Rectangle,      Ellipse,
                                    RoundRectangle, Line,           Polygon,
                                    AlarmWindow,    TouchArea,      HistoryAlarmWindow,
                                    SingleBar,      PasswordKeypad, PasswordEntry,
                                    TextKeypad,     PopupCoilEntry, PopupRegisterEntry,
                                    BitButton,      BitLamp,        Keypad}) {
    for (const model::ObjectTagRole role :
         {model::ObjectTagRole::Value, model::ObjectTagRole::ShowHide,
          model::ObjectTagRole::Flash}) {
      SCOPED_TRACE(static_cast<int>(kind));
      auto object = MakeObject(kind);
      // One role is set in each round, so a refusal can only come from that slot. The 27 kinds
      // with 3 roles each make 81 rounds.
      if (role == model::ObjectTagRole::Value) object->valueTag = speed;
      if (role == model::ObjectTagRole::ShowHide)
        object->showHide = {formats::RangeMode::Within, speed, 0, 1};
      if (role == model::ObjectTagRole::Flash)
        object->flash = {formats::RangeMode::Outside, speed, 0, 1};
      screen.InsertObjectIntoScreen(std::move(object));
      EXPECT_FALSE(model::DeleteTag(app, speed));
      // The object goes before the next round, or its use of the tag would cover up a kind that
      // fails to refuse.
      screen.objects.clear();
    }
  }
  // With the screen empty the deletion succeeds, which shows that the refusals came from the
  // objects and not from the tag itself.
  EXPECT_TRUE(model::DeleteTag(app, speed));
}

}  // namespace
}  // namespace orvek::objects
