// The picture library dialog alone, on a colour model and on a model of the older pictures.

#include "studio/placement/picture_library_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "platform/ui/message_box_prompts.h"
#include "studio/placement/picture_chooser.h"
#include "tests/studio/model/fixtures.h"
#include "tests/studio/placement/test_bitmaps.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"
#include "tests/support/ui/when_modal.h"

namespace orvek::placement {
namespace {

using orvek::test::Child;
using orvek::test::Click;

// The whole refusal is compared, line break included, so any change to the dialog's wording has to
// be made here too.
constexpr const char* kAlreadyThere =
    "This picture is already present in the library.\nHence can not be added.";

// Walks one library from empty to two pictures, back to empty and on to one again, once for each
// model. The steps depend on each other: each count, title and label follows from the clicks
// before it.
TEST(PictureLibraryDialog, ImportsRefusesTheSameAgainAndDeletesBackToEmpty) {
  for (const model::ProductId id : {686u, 480u}) {
    SCOPED_TRACE(id);
    orvek::test::TemporaryHome home;
    // A new home already brings stock pictures, as OffersTheStockPicturesOfANewInstallationAtOnce
    // shows. Without this call the totals below would not count up from zero.
    test::ClearStockPictures(home);
    model::Application app = model::sample::Bare(id);
    orvek::test::ScriptedPrompts prompts;
    PictureExports exports(app, prompts, home.WorkingFolder(), PicturePanelOf(app));
    const raster::Size display = exports.Panel().display;
    PictureLibraryDialog dialog(nullptr, app, prompts, exports, false, {0, 0}, display);
    orvek::test::Open(dialog);

    Click(dialog, "delete");
    EXPECT_EQ(prompts.Last(), kNoPictureInLibrary);
    Click(dialog, "add");
    EXPECT_EQ(prompts.Last(), kNoPictureInLibrary);

    for (const char* name : {"a.bmp", "b.bmp"}) {
      // The two widths differ on purpose of the checks below: a.bmp is 16 x 8 and b.bmp is 8 x 8,
      // so the dimension label tells which of them is on show.
      home.Write(name, test::MakeBmp(name[0] == 'a' ? 16 : 8, 8, 0, id == 686u ? 8 : 1));
      // The answer has to be waiting before the click, because the dialog asks for the file while
      // it handles the click.
      prompts.WillChoose(home.Resolve(name));
      Click(dialog, "browse");
    }
    EXPECT_EQ(dialog.windowTitle(), "Total : 2");
    // The repeated picture is the first of the two, so comparing a new one with just the last
    // import would not catch it.
    prompts.WillChoose(home.Resolve("a.bmp"));
    Click(dialog, "browse");
    EXPECT_EQ(prompts.Last(), kAlreadyThere);
    EXPECT_EQ(dialog.Count(), 2);
    EXPECT_EQ(Child<QLabel>(dialog, "dimension").text(), "8 x 8") << "the last one is shown";
    EXPECT_EQ(Child<QPushButton>(dialog, "pictureLibrary").isVisible(), id == 686u);
    EXPECT_EQ(Child<QLabel>(dialog, "size").isVisible(), id == 686u);

    prompts.WillAnswer(os::Answer::Yes);
    Click(dialog, "delete");  // The first, which is selected.
    EXPECT_EQ(dialog.Count(), 1);
    EXPECT_EQ(dialog.Selection(), 0);
    // The picture left over is b.bmp. Had Delete taken the picture on show instead of the selected
    // one, a.bmp would remain and the label would read 16 x 8.
    EXPECT_EQ(Child<QLabel>(dialog, "dimension").text(), "8 x 8");
    prompts.WillAnswer(os::Answer::Yes);
    Click(dialog, "delete");
    EXPECT_EQ(dialog.windowTitle(), "Total : 0");
    EXPECT_TRUE(Child<QLabel>(dialog, "dimension").text().isEmpty());
    // Deleting also frees the picture to be imported again: a.bmp was refused above as a duplicate
    // and is taken here. If it were refused, the final count would be 0.
    prompts.WillChoose(home.Resolve("a.bmp"));
    Click(dialog, "browse");
    prompts.WillAnswer(os::Answer::No);
    Click(dialog, "delete");
    EXPECT_EQ(dialog.Count(), 1) << "No keeps it";
  }
}

TEST(PictureLibraryDialog, AddsAPictureInsideTheDisplayOrRefusesOneTooLarge) {
  orvek::test::TemporaryHome home;
  test::ClearStockPictures(home);
  model::Application app = model::sample::Bare(686);
  orvek::test::ScriptedPrompts prompts;
  PictureExports exports(app, prompts, home.WorkingFolder(), PicturePanelOf(app));
  home.Write("wide.bmp", test::MakeBmp(40, 10));
  {
    PictureLibraryDialog dialog(nullptr, app, prompts, exports, false, {300, 235}, {320, 240});
    orvek::test::Open(dialog);
    prompts.WillChoose(home.Resolve("wide.bmp"));
    Click(dialog, "browse");
    prompts.WillAnswer(os::Answer::Cancel);
    // Add puts the same question each time it is clicked. Cancel leaves the dialog as it was, and
    // only the Ok scripted next lets the moved picture through.
    Click(dialog, "add");
    EXPECT_TRUE(prompts.Last().starts_with("Not enough space for an object."));
    EXPECT_FALSE(dialog.result() == QDialog::Accepted) << "Cancel keeps the dialog open";
    prompts.WillAnswer(os::Answer::Ok);
    Click(dialog, "add");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenRect(), (raster::Rect{280, 230, 319, 239}));
    EXPECT_EQ(exports.CurrentPictureIndex(), 0);
  }
  // The picture imported through the first dialog is still in the library, since both dialogs work
  // on the same exports. It is 40 wide and the display 32, so no shift can make it fit and Add
  // refuses without offering one.
  PictureLibraryDialog small(nullptr, app, prompts, exports, false, {0, 0}, {32, 32});
  orvek::test::Open(small);
  Click(small, "add");
  EXPECT_EQ(prompts.Last(),
            "Selected picture size is greater than screen limits.\nHence can not add this "
            "picture..");
}

TEST(PictureLibraryDialog, TakesAStockPictureFromTheChooser) {
  orvek::test::TemporaryHome home;
  test::ClearStockPictures(home);
  model::Application app = model::sample::Bare(686);
  orvek::test::ScriptedPrompts prompts;
  PictureExports exports(app, prompts, home.WorkingFolder(), PicturePanelOf(app));
  home.Write("stock/valve.bmp", test::MakeBmp(12, 12));
  home.Write("stock/pump.bmp", test::MakeBmp(20, 10));
  // The callback below captures this path by reference and runs only at the click on
  // pictureLibrary, so the path has to live as long as the dialog.
  const Path folder = home.Resolve("stock");
  PictureLibraryDialog dialog(nullptr, app, prompts, exports, false, {0, 0}, {320, 240},
                              [&](QWidget* parent) -> std::optional<Path> {
                                // The callback runs in the middle of that click. It works the
                                // chooser through to its end and hands back the chosen path, which
                                // the dialog then imports.
                                PictureChooser chooser(parent, folder);
                                orvek::test::Open(chooser);
                                auto& files = Child<QListWidget>(chooser, "pictures");
                                EXPECT_EQ(files.count(), 2);
                                orvek::test::SavePicture(chooser, "orvek32_picture_chooser");
                                // The click goes to the viewport because visualItemRect answers in
                                // the viewport's coordinates, not in those of the list around it.
                                QTest::mouseClick(files.viewport(), Qt::LeftButton, {},
                                                  files.visualItemRect(files.item(1)).center());
                                Click(chooser, "ok");
                                return chooser.Chosen();
                              });
  orvek::test::Open(dialog);
  Click(dialog, "pictureLibrary");
  EXPECT_EQ(dialog.Count(), 1);
  // The second line was clicked. The 12 x 12 size shows that it was valve.bmp, although that file
  // was written before pump.bmp.
  EXPECT_EQ(Child<QLabel>(dialog, "dimension").text(), "12 x 12") << "valve follows pump";
}

TEST(PictureLibraryDialog, OffersTheStockPicturesOfANewInstallationAtOnce) {
  struct Case {
    model::ProductId id;
    const char* picture;
  };
  // A colour panel, a grey one and a monochrome one of the older models.
  for (const Case test : {Case{686, "orvek32_picture_library_stock_colour"},
                          Case{510, "orvek32_picture_library_stock_grey"},
                          Case{480, "orvek32_picture_library_stock_older"}}) {
    SCOPED_TRACE(test.id);
    orvek::test::TemporaryHome home;
    model::Application app = model::sample::Bare(test.id);
    orvek::test::ScriptedPrompts prompts;
    PictureExports exports(app, prompts, home.WorkingFolder(), PicturePanelOf(app));
    PictureLibraryDialog dialog(nullptr, app, prompts, exports, false, {0, 0},
                                exports.Panel().display);
    orvek::test::Open(dialog);
    // A lower bound, so that the stock may grow without touching this test. The title is then
    // checked against whatever the count is.
    EXPECT_GE(dialog.Count(), 40);
    EXPECT_EQ(dialog.windowTitle(), QString("Total : %1").arg(dialog.Count()));
    Child<QScrollBar>(dialog, "scroll").setValue(18);  // The tank three quarters full.
    EXPECT_EQ(Child<QLabel>(dialog, "dimension").text(), "48 x 48");
    orvek::test::SavePicture(dialog, test.picture);
    Click(dialog, "add");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenIndex(), 0) << "the selection stays on the first until one is chosen";
  }
}

TEST(PictureLibraryDialog, SaysWhatIsWrongWithADamagedLibraryAndLeavesItAsItIs) {
  struct Case {
    const char* fixture;
    const char* picture;
    // How many pictures in front of the damage can still be read and are therefore shown.
    int whole;
  };
  for (const Case test : {Case{"huge_entry.ovp", "orvek32_picture_library_huge_entry", 0},
                          Case{"cut_library.ovp", "orvek32_picture_library_cut", 1}}) {
    SCOPED_TRACE(test.fixture);
    orvek::test::TemporaryHome home;
    model::Application app = model::sample::Bare(686);
    orvek::test::ScriptedPrompts prompts;
    PictureExports exports(app, prompts, home.WorkingFolder(), PicturePanelOf(app));
    // The bytes are kept for the comparison at the end, which proves that neither the refused
    // import nor the refused deletion wrote to the file.
    const Bytes damaged =
        orvek::test::Must(os::ReadFile(Path(ORVEK_PICTURE_FIXTURES) / test.fixture));
    // The damaged file has to be in place before the dialog is made, since the dialog reports the
    // damage on opening.
    orvek::test::Must(os::ReplaceFile(exports.Library().File(), damaged));

    PictureLibraryDialog dialog(nullptr, app, prompts, exports, false, {0, 0}, {800, 600});
    orvek::test::Open(dialog);
    // The message from the opening is the yardstick for the later ones: importing and deleting
    // must be refused in exactly the same words.
    const std::string told = prompts.Last();
    EXPECT_TRUE(told.starts_with("The picture library Pctrs.ovp is damaged: ")) << told;
    EXPECT_EQ(prompts.LastCaption(), "Error");
    EXPECT_EQ(dialog.Count(), test.whole) << "what can be read is shown";

    home.Write("a.bmp", test::MakeBmp(16, 8, 0, 8));
    prompts.WillChoose(home.Resolve("a.bmp"));
    Click(dialog, "browse");
    EXPECT_EQ(prompts.Last(), told) << "no picture is appended after the damage";
    // Only the cut library has a picture that can be selected for deletion. Even a Yes must not
    // remove it.
    if (test.whole > 0) {
      prompts.WillAnswer(os::Answer::Yes);
      Click(dialog, "delete");
      EXPECT_EQ(prompts.Last(), told);
    }
    EXPECT_EQ(dialog.Count(), test.whole);
    EXPECT_EQ(orvek::test::Must(os::ReadFile(exports.Library().File())), damaged);

    // The message as the user sees it.
    const orvek::test::WhenModal box([&](QDialog& shown) {
      orvek::test::SavePicture(shown, test.picture);
      // Closes the box, which lets the Notify call below return.
      shown.accept();
    });
    ui::MessageBoxPrompts().Notify({told, "Error"});
    EXPECT_TRUE(box.Came());
  }
}

}  // namespace
}  // namespace orvek::placement
