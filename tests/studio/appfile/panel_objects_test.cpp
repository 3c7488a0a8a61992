// The object kinds themselves in the screens of a project file.

#include <gtest/gtest.h>

#include "studio/appfile/application_file.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/objects/object_factory.h"
#include "studio/objects/object_pictures.h"
#include "studio/objects/shape_kinds.h"
#include "studio/objects/text_kinds.h"
#include "studio/pictures/picture_library.h"
#include "tests/studio/appfile/projects.h"
#include "tests/support/outcomes.h"

namespace orvek::appfile {
namespace {

using orvek::test::Must;

/// A screen with an object of every kind that a class builds, each on its own rectangle.
std::vector<formats::ObjectTypeCode> PlaceEveryKind(model::Screen& screen, model::TagId tag) {
  std::vector<formats::ObjectTypeCode> kinds;
  for (int code = 0; code < 256; ++code) {
    const auto kind = static_cast<formats::ObjectTypeCode>(code);
    std::unique_ptr<objects::PanelObject> object = objects::MakeObject(kind);
    // A code is passed over when the factory builds nothing for it, or when the object built
    // reports another kind, so each object placed stands for exactly one code.
    if (object == nullptr || object->Kind() != kind) continue;
    // Taken before the kind is noted, so the first object gets {0, 0, 40, 20} and the third {8, 8,
    // 48, 28}. The rectangles overlap, but no two are equal.
    const int at = static_cast<int>(kinds.size()) * 4;
    object->rect = {at, at, at + 40, at + 20};
    object->valueTag = tag;
    screen.InsertObjectIntoScreen(std::move(object));
    kinds.push_back(kind);
  }
  return kinds;
}

class EveryKind : public testing::TestWithParam<model::ProductId> {};

TEST_P(EveryKind, ReopensInItsOrderAndSavesTheSameBytes) {
  orvek::test::TemporaryHome home;
  // FullProject puts a Modbus PLC on port 1 of EV3 models, so the driver of that port has to count
  // as installed in this home.
  test::InstallModbusDriver(home, GetParam());
  PanelObjectRecords records;
  test::RefusingPrompts prompts;
  const ImageServices services{home, records, prompts};
  model::Application app = test::FullProject(GetParam());
  app.screens.FindScreenByNumber(1)->objects.clear();  // The test kind's, which these records lack.
  model::Screen& screen = test::AddScreen(app, 3, "Kinds");
  PlaceEveryKind(screen, app.tags.back().id);
  std::vector<formats::ObjectTypeCode> order;
  // Read from the screen rather than from what PlaceEveryKind returns, so the expected order is
  // the one InsertObjectIntoScreen left, whatever it does with a new object.
  for (const auto& object : screen.objects) order.push_back(object->Kind());
  ASSERT_FALSE(order.empty());

  const Path file = home.Resolve("..\\Projects\\kinds.ovk");
  Must(SaveApplication(app, file, services));
  OpenedImage again = Must(OpenApplication(file, services));
  std::vector<formats::ObjectTypeCode> reopened;
  for (const auto& object : again.app.screens.FindScreenByNumber(3)->objects) {
    reopened.push_back(object->Kind());
  }
  EXPECT_EQ(reopened, order);
  Must(SaveApplication(again.app, file, services));
  const Bytes second = Must(os::ReadFile(file));
  OpenedImage third = Must(OpenApplication(file, services));
  Must(SaveApplication(third.app, file, services));
  // The second save is compared with the third, not with the first: once a project has been
  // through the file, another round of opening and saving must change no byte.
  EXPECT_EQ(Must(os::ReadFile(file)), second);
}

TEST_P(EveryKind, AnObjectWithoutATagReopensWithoutOne) {
  orvek::test::TemporaryHome home;
  test::InstallModbusDriver(home, GetParam());
  PanelObjectRecords records;
  test::RefusingPrompts prompts;
  const ImageServices services{home, records, prompts};
  model::Application app = test::FullProject(GetParam());
  app.screens.FindScreenByNumber(1)->objects.clear();
  model::Screen& screen = test::AddScreen(app, 3, "Kinds");
  // The empty id goes to every object. A kind that wrote something else for "no tag", or read its
  // bytes back as a real one, would fail with its number in the message.
  PlaceEveryKind(screen, {});
  const Path file = home.Resolve("..\\Projects\\kinds.ovk");
  Must(SaveApplication(app, file, services));
  OpenedImage again = Must(OpenApplication(file, services));
  for (const auto& object : again.app.screens.FindScreenByNumber(3)->objects) {
    EXPECT_EQ(object->valueTag, model::TagId{}) << "kind " << static_cast<int>(object->Kind());
  }
}

INSTANTIATE_TEST_SUITE_P(Models, EveryKind, testing::Values(509, 523, 530, 500));

}  // namespace
}  // namespace orvek::appfile

namespace orvek::appfile {
namespace {

/// Another picture, then this one, whose index it gives back.
int AddTwoPictures(pictures::PictureLibrary& library, const raster::PixelImage& image) {
  if (library.Kind() != pictures::PictureLibraryKind::Older) {
    orvek::test::Must(
        library.AddPicture(raster::PixelImage({6, 4}, 0), model::ObjectTypeCode::Bitmap));
    return orvek::test::Must(library.AddPicture(image, model::ObjectTypeCode::Bitmap));
  }
  // The older library's entries: length, mark, width, height, the rows (a set bit is white,
  // the leftmost pixel in bit 7) and a copy of the last byte.
  Bytes file = {8, 0, 0, 6, 0, 4, 0, 0, 0, 0, 0, 0};
  // The length counts width, height and rows, but not itself, the mark or the closing copy: 2 + 2
  // + 12 rows of 2 bytes = 28 here, and 2 + 2 + 4 rows of 1 byte = 8 for the entry before.
  const Bytes head = {28, 0, 0, 10, 0, 12, 0};
  file.insert(file.end(), head.begin(), head.end());
  for (int y = 0; y < 12; ++y) {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    // Ten pixels need two bytes: x = 7 sets 0x01 in the first, x = 8 and x = 9 set 0x80 and 0x40
    // in the second. A wholly white row is thus 0xFF, 0xC0, and the six spare bits stay clear.
    for (int x = 0; x < 10; ++x) {
      if (image.At(x, y) == 0) continue;
      (x < 8 ? first : second) |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    file.push_back(first);
    file.push_back(second);
  }
  file.push_back(file.back());
  orvek::test::Must(os::ReplaceFile(library.File(), file));
  // The file was replaced whole by the two entries above, so this picture, the second counting
  // from 0, has index 1.
  return 1;
}

/// A project of a model whose screen 1 shows a 10 x 12 picture of the library, in a home of its
/// own; the library holds another picture before it, which no object shows.
class PictureProject : public testing::TestWithParam<model::ProductId> {
 protected:
  PictureProject() {
    test::InstallModbusDriver(home, GetParam());
    // White depends on the colour model of the library's kind, so it is asked for, while the bar
    // drawn below is 0 for every model.
    const raster::Colour white = raster::WhiteOf(pictures::ColourModelOf(library.Kind()));
    raster::PixelImage image({10, 12}, white);
    image.MakeCanvas().Fill({1, 1, 3, 9}, 0);
    const int index = AddTwoPictures(library, image);
    // Leaves the bitmap as the only object on screen 1, which lets the tests take it as
    // objects[0]. The objects FullProject places are of the test kind, which these records cannot
    // write.
    app.screens.FindScreenByNumber(1)->objects.clear();
    auto bitmap = std::make_unique<objects::BitmapObject>();
    // With both edges counted this is 10 wide (10 to 19) and 12 high (10 to 21), the size of the
    // picture.
    bitmap->rect = {10, 10, 19, 21};
    bitmap->pictureIndex = index;
    app.screens.FindScreenByNumber(1)->InsertObjectIntoScreen(std::move(bitmap));
  }

  // Members are built in the order they are declared: the home has to come before the services
  // that refer to it and the library that works in its folder, and the prompts and records before
  // the services.
  orvek::test::TemporaryHome home;
  PanelObjectRecords records;
  test::RefusingPrompts prompts;
  const ImageServices services{home, records, prompts};
  pictures::PictureLibrary library{home.WorkingFolder(), objects::LibraryKindOf(GetParam())};
  model::Application app = test::FullProject(GetParam());
};

using Pictures = PictureProject;

TEST_P(Pictures, ComeBackIntoTheLibraryFromTheProject) {
  const Path file = home.Resolve("..\\Projects\\pictures.ovk");
  orvek::test::Must(SaveApplication(app, file, services));
  // With the library's file gone, whatever the library holds after opening can only have come out
  // of the project file.
  orvek::test::Must(os::RemoveFile(library.File()));

  OpenedImage again = orvek::test::Must(OpenApplication(file, services));
  const auto& read = dynamic_cast<const objects::BitmapObject&>(
      *again.app.screens.FindScreenByNumber(1)->objects[0]);
  // Only the picture that an object shows travels with the project. The 6 x 4 one stays behind, so
  // the shown picture moves to index 0 and the reopened bitmap has to be given that new index.
  ASSERT_EQ(library.CountLibraryPictures(), 1);
  EXPECT_EQ(read.pictureIndex, 0);
  EXPECT_EQ(library.GetLibraryPictureSize(0), (raster::Size{10, 12}));
  // The canvas starts at 77, so the 0 found at (2, 5), inside the bar, must have been drawn from
  // the library.
  raster::PixelImage drawn({10, 12}, 77);
  ASSERT_TRUE(library.DrawLibraryPicture(0, drawn.MakeCanvas(), {0, 0}, 10, true));
  EXPECT_EQ(drawn.At(2, 5), 0);
  EXPECT_NE(drawn.At(6, 5), 0);  // White, in whichever colours the library draws.
}

INSTANTIATE_TEST_SUITE_P(Models, Pictures, testing::Values(523, 509, 500));

/// Every kind and a library picture in a file of each generation, cut in its panel part and
/// changed at random: opened or refused, never a crash or a hang.
TEST(OlderModels, WriteTheObjectHeadOfTheirRecords) {
  orvek::test::TemporaryHome home;
  PanelObjectRecords records;
  test::RefusingPrompts prompts;
  const ImageServices services{home, records, prompts};
  model::Application app =
      model::NewApplication(530, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  // The block spans two registers, so Level on D0001 is the second tag, number 1 counting from 0.
  // That gives the show/hide block a tag whose bytes are not all zero.
  model::PlcBlock& block = test::AddBlock(own, "D0000", 2, "D");
  test::AddTag(app, own, block, "D0000", "Speed");
  const model::TagId level = test::AddTag(app, own, block, "D0001", "Level").id;
  model::Screen& screen = test::AddScreen(app, 1, "Main");
  auto text = std::make_unique<objects::TextObject>();
  text->text = "Hi";
  text->rect = {1, 2, 12, 9};
  text->layer = 3;
  text->showHide = {.mode = formats::RangeMode::Within, .tag = level, .low = 5, .high = 9};
  screen.InsertObjectIntoScreen(std::move(text));
  const Bytes image = Must(WriteApplicationImage(app, OutputKind::Project, services));

  // The object's place is summed from lengths that the image itself gives in two bytes, low byte
  // first: 52 and 1 would mean 52 + 256 = 308. The brackets below are needed because + binds
  // tighter than << and |.
  const std::size_t nodes = image[20] | image[21] << 8;
  const std::size_t tasks = (image[38] | image[39] << 8) + (image[40] | image[41] << 8);
  const std::size_t keys = image[32] | image[33] << 8;
  const std::size_t object = 114 + nodes + (image[44] | image[45] << 8) + tasks + keys + 38;
  const std::vector<std::uint8_t> head(image.begin() + static_cast<std::ptrdiff_t>(object + 4),
                                       image.begin() + static_cast<std::ptrdiff_t>(object + 35));
  // Kind, rectangle, options, font, colours, effect, layer, border, animations, colour animation;
  // then the show/hide block with the tag in four bytes (node 0, block 0, tag 1), and the value
  // tag in four zeros.
  const std::vector<std::uint8_t> expected = {1,        1,        0, 2, 0, 12, 0, 9, 0, 0, 0,
                                              head[11], head[12], 0, 3, 0, 1,  0, 0, 0, 0, 1,
                                              1,        5,        0, 9, 0, 0,  0, 0, 0};
  // The two colour bytes are copied from the head, so only their place is fixed here. The other 29
  // are exact: the rectangle {1, 2, 12, 9} in two bytes a side, and the range as mode 1, low 5,
  // high 9.
  EXPECT_EQ(head, expected);
  const model::Application again = Must(ReadApplicationImage(image, false, services)).app;
  const auto& reopened =
      dynamic_cast<const objects::TextObject&>(*again.screens.FindScreenByNumber(1)->objects[0]);
  EXPECT_EQ(reopened.text, "Hi");
  // Compared with the tag of the reread application, not with level, so the test does not depend
  // on ids surviving the file.
  EXPECT_EQ(reopened.showHide.tag, again.tags.back().id);
  EXPECT_EQ(reopened.showHide.high, 9);
}

// Two displays are written, one on the tag whose stored form is all zeros and one on no tag at
// all. Reading must still tell them apart, for the value tag and for the flash range alike.
TEST(OlderModels, KeepAnObjectOnThePanelsFirstTag) {
  orvek::test::TemporaryHome home;
  PanelObjectRecords records;
  test::RefusingPrompts prompts;
  const ImageServices services{home, records, prompts};
  model::Application app =
      model::NewApplication(530, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  model::NetworkNode& own = *app.nodes.FindOwnPanelNode();
  model::PlcBlock& block = test::AddBlock(own, "D0000", 1, "D");
  const model::TagId first = test::AddTag(app, own, block, "D0000", "Speed").id;
  model::Screen& screen = test::AddScreen(app, 1, "Main");
  // Its four-byte tags are all zeros, as they are for no tag.
  for (const bool tagged : {true, false}) {
    auto shown =
        std::make_unique<objects::RegisterObject>(formats::ObjectTypeCode::RegisterDisplay);
    shown->rect = {0, tagged ? 0 : 20, 29, tagged ? 7 : 27};
    if (tagged) {
      shown->valueTag = first;
      shown->flash = {.mode = formats::RangeMode::Within, .tag = first, .low = 1, .high = 2};
    }
    screen.InsertObjectIntoScreen(std::move(shown));
  }
  const Bytes image = Must(WriteApplicationImage(app, OutputKind::Project, services));
  const model::Application again = Must(ReadApplicationImage(image, false, services)).app;
  const model::Screen& read = *again.screens.FindScreenByNumber(1);
  ASSERT_EQ(read.objects.size(), 2u);
  const model::TagId reread = again.tags.front().id;
  EXPECT_EQ(read.objects[0]->valueTag, reread);
  EXPECT_EQ(read.objects[0]->flash.tag, reread);
  EXPECT_FALSE(read.objects[1]->valueTag);
}

using DamagedFile = PictureProject;

TEST_P(DamagedFile, OfEveryKindAndAPictureIsOpenedOrRefused) {
  PlaceEveryKind(test::AddScreen(app, 3, "Kinds"), app.tags.back().id);
  const Path file = home.Resolve("..\\Projects\\damaged.ovk");
  Must(SaveApplication(app, file, services));
  const Bytes saved = Must(os::ReadFile(file));
  // Three bytes, low byte first, give the length of the panel part. The random changes below are
  // kept inside it, so it must be neither zero nor more than the file's size.
  const std::size_t panelPart = saved[0] | saved[1] << 8 | saved[2] << 16;

  // The outcome is dropped on purpose, since a damaged image may be opened or refused. Only a
  // crash or a hang can fail these trials.
  const auto open = [&](ByteView bytes) {
    static_cast<void>(ReadApplicationImage(bytes, false, services));
  };
  // Every cut in the head and the first sections, then every 7th.
  for (std::size_t length = 0; length < panelPart + 64 && length < saved.size();
       length += length < 1024 ? 1 : 7) {
    open(ByteView(saved).first(length));
  }
  // A fixed seed repeats the same 400 files on every run, and the unsigned product simply wraps.
  // The first step gives 97615414, which writes 5 (seed >> 24) at byte 381310 % panelPart.
  std::uint32_t seed = 977;
  for (int trial = 0; trial < 400; ++trial) {
    Bytes changed = saved;
    // One, two or three bytes are changed, in turn with the trial number. Two changes may fall on
    // the same byte.
    for (int i = 0; i < 1 + trial % 3; ++i) {
      seed = seed * 1103515245 + 12345;
      changed[(seed >> 8) % panelPart] = static_cast<std::uint8_t>(seed >> 24);
    }
    open(changed);
  }
  // Read with the records of every earlier revision, which they are not.
  for (std::uint8_t revision = 0; revision < formats::kFileRevision; ++revision) {
    Bytes older = saved;
    // Only this byte is altered, so the rest keeps the current layout while the reader is told to
    // expect an older one.
    older[80 + 49] = revision;
    open(older);
  }
  // The untouched image must open, or the trials above would have started from a file that was
  // refused anyway.
  EXPECT_TRUE(ReadApplicationImage(saved, false, services));
}

INSTANTIATE_TEST_SUITE_P(Models, DamagedFile, testing::Values(523, 500));

}  // namespace
}  // namespace orvek::appfile
