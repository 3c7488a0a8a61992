// The picture exports below the windows: imports into a library that may not be there yet, and
// deletions that keep the pictures objects show and the indexes of the others.

#include "studio/placement/picture_exports.h"

#include <gtest/gtest.h>

#include "studio/objects/object_factory.h"
#include "studio/objects/shape_kinds.h"
#include "studio/placement/tag_pick_list.h"
#include "tests/studio/appfile/projects.h"
#include "tests/studio/model/fixtures.h"
#include "tests/studio/placement/test_bitmaps.h"
#include "tests/support/folders.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::placement {
namespace {

using plugins::PictureSlot;
using plugins::PictureSource;

// Tests picture imports and deletions against a library in a temporary home, then the tag lists
// from which an object's tag is chosen. An import adds a file's picture or finds the same one
// already there, then records its index in a slot and in the button or the button states being
// edited. A deletion works from the slots but also looks at the objects on the screens, since they
// refer to pictures by index and those indexes shift. The tag tests check that positions in a
// filtered list and tags lead back to one another.
class Exports : public testing::Test {
 protected:
  Exports() : app_(model::NewApplication(686, formats::Orientation::Horizontal, {}, "")) {
    // With the stock pictures gone the first import gets index 0, and the tests count from there.
    test::ClearStockPictures(home_);
    appfile::test::AddScreen(app_, 1, "Main");
  }

  // The content depends on the width and `first`, not on the name: two files made with the same
  // values hold the same picture.
  std::string Bmp(const char* name, int width, int first = 0) {
    home_.Write(name, test::MakeBmp(width, 2, first));
    return home_.Resolve(name).string();
  }
  objects::BitmapObject& ShowOnScreen(std::int32_t index) {
    auto object = std::make_unique<objects::BitmapObject>();
    object->pictureIndex = index;
    object->rect = {0, 0, 3, 1};
    // Taken before the move: the screen owns the object afterwards, and the reference stays good
    // for as long as the screen keeps it.
    auto& shown = *object;
    app_.screens.FindScreenByNumber(1)->InsertObjectIntoScreen(std::move(object));
    return shown;
  }

  orvek::test::TemporaryHome home_;
  model::Application app_;
  orvek::test::ScriptedPrompts prompts_;
  // Built from the members above, so it has to be declared after them.
  PictureExports exports_{app_, prompts_, home_.WorkingFolder(), PicturePanelOf(app_)};
};

TEST_F(Exports, AnImportIntoNoLibraryStartsItAndTheSamePictureIsFoundAgain) {
  ASSERT_FALSE(os::FileExists(exports_.Library().File())) << "as after the library was cleared";
  objects::ButtonSettings button;
  // From here on an import also stores a copy of the picture in this button: the first slot fills
  // offCopy and the second onCopy.
  exports_.EditBitObject(button);

  const std::string first = Bmp("off.bmp", 4);
  EXPECT_EQ(exports_.AddNewPicture(PictureSource::File, first, PictureSlot::First),
            (raster::Size{4, 2}));
  EXPECT_EQ(exports_.FirstPictureIndex(), 0);
  EXPECT_FALSE(button.offCopy.empty()) << "the object keeps its own copy";

  EXPECT_TRUE(exports_.AddNewPicture(PictureSource::File, first, PictureSlot::Second));
  EXPECT_EQ(exports_.SecondPictureIndex(), 0) << "the picture that is there already";
  EXPECT_EQ(exports_.Library().CountLibraryPictures(), 1);

  EXPECT_TRUE(exports_.AddNewPicture(PictureSource::File, Bmp("on.bmp", 5), PictureSlot::Second));
  EXPECT_EQ(exports_.SecondPictureIndex(), 1);
  // The current index follows the latest import, here the one into the second slot.
  EXPECT_EQ(exports_.CurrentPictureIndex(), 1);
  EXPECT_EQ(button.onCopy.size() > button.offCopy.size(), true) << "the wider picture's copy";
  EXPECT_TRUE(prompts_.TakeShown().empty());

  // An empty name and one of 260 characters are both refused, which shows as a result without a
  // size.
  EXPECT_FALSE(exports_.AddNewPicture(PictureSource::File, "", PictureSlot::First));
  EXPECT_FALSE(
      exports_.AddNewPicture(PictureSource::File, std::string(260, 'a'), PictureSlot::First));
}

TEST_F(Exports, DeletingKeepsWhatObjectsShowAndMovesTheLaterIndexesDown) {
  // The widths 4, 5 and 6 become pictures 0, 1 and 2, so a picture's width tells later which one
  // it is.
  for (int width : {4, 5, 6}) {
    ASSERT_TRUE(exports_.AddNewPicture(PictureSource::File,
                                       Bmp(("p" + std::to_string(width) + ".bmp").c_str(), width),
                                       PictureSlot::First));
  }
  objects::BitmapObject& shown = ShowOnScreen(0);
  objects::BitmapObject& later = ShowOnScreen(2);
  // Picture 0 is shown by an object and picture 1 by none, so deleting both slots has to treat
  // them differently.
  exports_.SetPictureSlots(0, 1);

  exports_.DeleteBitmapInLibrary(PictureSlot::Both);
  EXPECT_EQ(exports_.FirstPictureIndex(), -1);
  EXPECT_EQ(exports_.SecondPictureIndex(), -1);
  EXPECT_EQ(exports_.Library().CountLibraryPictures(), 2) << "picture 0 is shown, so it stays";
  EXPECT_EQ(shown.pictureIndex, 0);
  // Picture 1 is gone, so the picture of width 6 moved from index 2 to 1 and the object's index
  // was moved with it.
  EXPECT_EQ(later.pictureIndex, 1);
  EXPECT_EQ(exports_.Library().GetLibraryPictureSize(later.pictureIndex), (raster::Size{6, 2}))
      << "the object still shows its own picture";

  // Index 1 now means the picture of width 6, which the later object shows; -1 leaves the second
  // slot empty.
  exports_.SetPictureSlots(1, -1);
  exports_.DeleteBitmapInLibrary(PictureSlot::First);
  EXPECT_EQ(exports_.Library().CountLibraryPictures(), 2) << "shown by the later object";
  EXPECT_TRUE(prompts_.TakeShown().empty());
}

/// The states of a word button, as its dialog keeps them.
class WordButtonStates final : public MultiStatePictures {
 public:
  int CurrentState() const override { return current; }
  std::int32_t StatePicture(int state) const override { return At(statePictures, state); }
  void SetStatePicture(int state, std::int32_t index) override { At(statePictures, state) = index; }
  std::int32_t LanguagePicture(int state) const override { return At(languagePictures, state); }
  void SetLanguagePicture(int state, std::int32_t index) override {
    At(languagePictures, state) = index;
  }
  void SetObjectPicture(int state, std::int32_t index) override {
    At(objectPictures, state) = index;
  }
  void SetStateStyle(int state, int style) override { At(styles, state) = style; }
  void SetPictureCopy(int state, Bytes copy) override { At(copies, state) = std::move(copy); }

  // `state` has to be 0 to 3, because the array's index operator does not check it.
  template <typename T>
  static T& At(std::array<T, 4>& all, int state) {
    return all[static_cast<std::size_t>(state)];
  }
  template <typename T>
  static const T& At(const std::array<T, 4>& all, int state) {
    return all[static_cast<std::size_t>(state)];
  }

  // The tests set this directly to say which state the next import is for.
  int current = 0;
  // -100 stands for no picture. It differs from library indexes and from the -1 of an empty slot,
  // so an entry that was never written can be told apart.
  std::array<std::int32_t, 4> statePictures = {-100, -100, -100, -100};
  std::array<std::int32_t, 4> languagePictures = {-100, -100, -100, -100};
  std::array<std::int32_t, 4> objectPictures = {-100, -100, -100, -100};
  std::array<int, 4> styles = {};
  std::array<Bytes, 4> copies;
};

TEST_F(Exports, AWordButtonStateTakesTheAppendedOrTheFoundPicture) {
  WordButtonStates states;
  exports_.EditMultiState(states);
  states.current = 2;
  ASSERT_TRUE(exports_.AddNewPicture(PictureSource::File, Bmp("a.bmp", 4), PictureSlot::First));
  EXPECT_EQ(states.objectPictures[2], 0) << "a state without a picture takes the new one";
  EXPECT_EQ(states.languagePictures[2], 0);
  EXPECT_EQ(states.statePictures[2], 0);
  EXPECT_EQ(states.styles[2], static_cast<int>(PictureSource::File));
  EXPECT_FALSE(states.copies[2].empty());

  states.current = 1;
  // 7 is no index in this small library. It marks a state that already has a picture, so the test
  // can see whether the import replaces it.
  states.statePictures[1] = 7;
  ASSERT_TRUE(exports_.AddNewPicture(PictureSource::File, Bmp("b.bmp", 5), PictureSlot::First));
  EXPECT_EQ(states.objectPictures[1], 7) << "the state's own picture stays the object's";
  EXPECT_EQ(states.languagePictures[1], 1);

  states.current = 3;
  ASSERT_TRUE(exports_.AddNewPicture(PictureSource::File, Bmp("a2.bmp", 4), PictureSlot::First));
  EXPECT_EQ(exports_.Library().CountLibraryPictures(), 2) << "the same picture as a.bmp";
  // a2.bmp has the same content as a.bmp, so state 3 gets the index 0 that was found and nothing
  // is appended.
  EXPECT_EQ(states.languagePictures[3], 0);
  // Gives 1, the index b.bmp received, and not the 7 set by hand; the next line shows that the
  // first slot takes it too.
  EXPECT_EQ(exports_.SetPictIndexForState(1), 1);
  EXPECT_EQ(exports_.FirstPictureIndex(), 1);
  // Takes no state as an argument and works on the current one, which is 3 here.
  EXPECT_EQ(exports_.SetIndexForState(), states.statePictures[3]);
}

TEST_F(Exports, BothSlotsOfOnePictureDeleteItOnce) {
  for (int width : {4, 5}) {
    ASSERT_TRUE(exports_.AddNewPicture(PictureSource::File,
                                       Bmp(("p" + std::to_string(width) + ".bmp").c_str(), width),
                                       PictureSlot::First));
  }
  // Both slots name picture 0. Deleting once per slot would also remove the picture of width 5,
  // which moves down to index 0 after the first deletion.
  exports_.SetPictureSlots(0, 0);
  exports_.DeleteBitmapInLibrary(PictureSlot::Both);
  EXPECT_EQ(exports_.Library().CountLibraryPictures(), 1);
  EXPECT_EQ(exports_.Library().GetLibraryPictureSize(0), (raster::Size{5, 2}));
}

TEST_F(Exports, DrawsOnlyAFilledSlot) {
  raster::PixelImage pixels({8, 4}, 26);
  const raster::Canvas canvas(pixels, pixels.Bounds());
  EXPECT_FALSE(exports_.DisplayBitmap(canvas, {0, 0}, PictureSlot::First));
  ASSERT_TRUE(exports_.AddNewPicture(PictureSource::File, Bmp("a.bmp", 4), PictureSlot::First));
  EXPECT_TRUE(exports_.DisplayBitmap(canvas, {0, 0}, PictureSlot::First));
  // Empties the slot again, so the same drawing call that has just succeeded must now draw
  // nothing.
  EXPECT_EQ(exports_.InitPictureIndex(), -1);
  EXPECT_FALSE(exports_.DisplayBitmap(canvas, {0, 0}, PictureSlot::First));
}

/// Keeps the file dialogs that were asked for.
class FileDialogs final : public orvek::test::ScriptedPrompts {
 public:
  std::optional<Path> ChooseFile(const os::FileRequest& request) override {
    // The request is kept first and then passed to the base class, so the scripted answers still
    // apply.
    asked.push_back(request);
    return ScriptedPrompts::ChooseFile(request);
  }
  std::vector<os::FileRequest> asked;
};

TEST(PictureFiles, TheNextFileDialogStartsInTheFolderOfTheFileChosen) {
  orvek::test::TemporaryHome home;
  model::Application app = model::sample::Bare(686);
  FileDialogs prompts;
  Path shared;  // As the program's other file dialogs share it.
  // The exports keep the last folder in `shared` through this pointer. Being declared earlier,
  // `shared` is destroyed after them.
  PictureExports exports(app, prompts, home.WorkingFolder(), PicturePanelOf(app), &shared);
  // The picture lies in a folder of its own, so the starting folders of the two dialogs can be
  // told apart.
  home.Write("art/logo.bmp", test::MakeBmp(4, 2));
  const Path logo = home.Resolve("art/logo.bmp");
  prompts.WillChoose(logo);
  EXPECT_EQ(exports.BrowsePictureFile(), logo);
  prompts.WillCancel();
  EXPECT_FALSE(exports.BrowsePictureFile());
  ASSERT_EQ(prompts.asked.size(), 2u);
  EXPECT_EQ(prompts.asked[0].start, home.WorkingFolder()) << "before any choice";
  EXPECT_EQ(prompts.asked[1].start, logo.parent_path());
  EXPECT_EQ(shared, logo.parent_path()) << "a cancel keeps the folder";
  EXPECT_EQ(prompts.asked[0].caption, "Select Picture");
  EXPECT_EQ(prompts.asked[0].defaultSuffix, "bmp");
  EXPECT_TRUE(prompts.asked[0].filter.starts_with("*.bmp;*.gif;*.jpg;*.jpeg;*.jpe ("))
      << "one entry of the five kinds on a colour model";
  // Qt separates the entries of a filter by two semicolons, so finding none means a single entry.
  EXPECT_EQ(prompts.asked[0].filter.find(";;"), std::string::npos);
}

TEST(TagPickList, ListsReadableBitsAddressFirstAndFindsThemBackBySameFilter) {
  model::Application app = model::sample::Bare(686);
  model::NetworkNode& plc = appfile::test::AddModbusNode(app, "PLC");
  const model::PlcBlock& coils = appfile::test::AddBlock(plc, "000001", 8, "0");
  const model::PlcBlock& registers = appfile::test::AddBlock(plc, "400010", 4, "4");
  // Registers get a byte count of 2 and the other kinds 0; the list of registers is checked for
  // that value further down.
  const auto add = [&](model::DataKind kind, model::TagAccess access, const char* address,
                       std::uint8_t bit, const char* name, const model::PlcBlock& block) {
    return app.tags
        .InsertTagSorted(model::InitTagRecord(kind, access, address, bit, name,
                                              kind == model::DataKind::Register ? 2 : 0, 0, plc,
                                              block.registerPrefix, block.id),
                         app.nodes)
        .id;
  };
  using enum model::DataKind;
  using enum model::TagAccess;
  // Of these four, a list of readable bits takes Start and Alarm: Out cannot be read, and Speed is
  // a whole register.
  add(Coil, ReadWrite, "000001", 0, "Start", coils);
  const model::TagId out = add(Coil, WriteOnly, "000002", 0, "Out", coils);
  add(Register, ReadWrite, "400010", 0, "Speed", registers);
  const model::TagId alarm = add(RegisterBit, ReadOnly, "400010", 5, "Alarm", registers);

  std::vector<std::string> texts;
  for (const TagPickEntry& entry : BuildTagChoiceList(app, kBitObjectKinds, kBitObjectAccess)) {
    texts.push_back(entry.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"000001 ( Start )", "400010_05 ( Alarm )"}));
  // Positions count from 0 over the matching tags alone, so Alarm is at 1 although it was the
  // fourth tag added. Position 2 is past the end and gives null.
  EXPECT_EQ(GetNthTagOfType(app, kBitObjectKinds, kBitObjectAccess, 1)->id, alarm);
  EXPECT_EQ(GetNthTagOfType(app, kBitObjectKinds, kBitObjectAccess, 2), nullptr);
  EXPECT_EQ(GetTagIndexOfType(app, kBitObjectKinds, kBitObjectAccess, alarm), 1);
  EXPECT_EQ(GetTagIndexOfType(app, kBitObjectKinds, kBitObjectAccess, out), -1)
      << "a write-only bit is not listed";
  const TagPickList registersList =
      BuildTagChoiceList(app, model::KindFilter::Registers, model::AccessFilter::Readable);
  ASSERT_EQ(registersList.size(), 1u);
  EXPECT_EQ(registersList[0].text, "400010 ( Speed )");
  EXPECT_EQ(registersList[0].byteCount, 2);

  // A tag added before the chosen one in the list's order keeps the choice on the same tag.
  const TagPickList before = BuildTagChoiceList(app, kBitObjectKinds, kBitObjectAccess);
  // Address 000000 sorts ahead of 000001, so the list becomes First, Start, Alarm and the chosen
  // Alarm moves from position 1 to 2.
  add(Coil, ReadWrite, "000000", 0, "First", coils);
  const TagPickList after = BuildTagChoiceList(app, kBitObjectKinds, kBitObjectAccess);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(PositionAfterTagChange(before, 1, after), 2);
  EXPECT_EQ(after[2].tag, alarm);
  // The old list had two entries, so position 5 names no tag and there is nothing to find again.
  EXPECT_EQ(PositionAfterTagChange(before, 5, after), -1);
  // It works the other way too: Alarm at 2 in the longer list is found at 1 in the shorter one.
  EXPECT_EQ(PositionAfterTagChange(after, 2, before), 1);
}

}  // namespace
}  // namespace orvek::placement
