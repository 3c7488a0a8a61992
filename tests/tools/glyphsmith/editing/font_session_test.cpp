/*
 * Drives a FontSession by presses and menu choices in a temporary home, then compares the font
 * files, the working copy FileTemp.xyz and the glyph buffer. An edit starts in the buffer, reaches
 * the working copy, and gets into the font file only by a save. A font has to be open before a
 * glyph can be pressed, and a glyph chosen before its pixels count. An answer to a question is
 * queued before the call that asks it.
 */
#include "tools/glyphsmith/editing/font_session.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "tests/support/folders.h"
#include "tests/support/outcomes.h"
#include "tests/support/scripted_prompts.h"

namespace orvek::test {
namespace {

using namespace glyphsmith;
using formats::BitmapFontFile;
using formats::FontSize;
using os::Answer;
using testing::ElementsAre;

// Choices as ChooseFont takes them. They are not FontSize values, which LoadDefaultFont and the
// layout functions take.
constexpr int k5x7 = 0;
constexpr int k10x14 = 1;
constexpr int k20x28 = 2;

class Glyphsmith : public testing::Test {
 protected:
  Path In(const std::string& name) const { return home.WorkingFolder() / name; }
  Bytes Read(const std::string& name) const { return Must(os::ReadFile(In(name))); }

  // Does not check that the font opened, because several tests count on a refusal; the caller
  // looks at the title or the prompts.
  void Open(int choice) {
    session.ChooseFont(choice);
    session.OpenFont();
  }
  /// Presses the table cell of a code.
  void Select(int code) {
    // Layout() is empty while no font is loaded, so Select, Ink and Toggle need a successful Open
    // first. The press lands one pixel in from the corner, off the cell's edge.
    const Box cell = session.Layout()->TableCell(code);
    session.Press({cell.left + 1, cell.top + 1}, Button::Left);
  }
  /// Sets glyph pixel (column from 1, row from 0).
  void Ink(int column, int row) {
    const Box cell = session.Layout()->GridCell(column, row);
    session.Press({cell.left + 1, cell.top + 1}, Button::Left);
  }
  /// Turns a glyph pixel over.
  void Toggle(int column, int row) {
    const formats::FontCell size = formats::CellOf(session.Layout()->font);
    // Grid columns count from 1 and leave out the left margin; buffer columns count from 0 and
    // include it. With a margin of 1, grid column 3 is buffer column 3 + 1 - 1 = 3. Rows are the
    // same in both.
    const bool ink = session.Buffer().At(column + size.LeftMargin() - 1, row);
    const Box cell = session.Layout()->GridCell(column, row);
    // The left button sets ink and the right one clears it, so the button follows from the pixel's
    // present state. Unlike Ink, this changes the glyph whatever the font draws there.
    session.Press({cell.left + 1, cell.top + 1}, ink ? Button::Right : Button::Left);
  }

  TemporaryHome home;
  ScriptedPrompts prompts;
  // Declared last because it is built from home and prompts, and so it is also destroyed before
  // them.
  FontSession session{home.WorkingFolder(), prompts};
};

TEST_F(Glyphsmith, FindsTheCellsOfEachFontWhereTheUserPoints) {
  const GlyphLayout small = LayoutOf(FontSize::Font5x7);
  // The points fit a grid from (100, 40) with cells 15 pixels apart: five columns end at 100 + 5 *
  // 15 = 175 and seven rows at 40 + 7 * 15 = 145. A shared line such as x = 115 belongs to the
  // cell on its left, and 176 is outside. Rows count from 1 here, but from 0 in Ink.
  EXPECT_EQ(small.GridCellAt({100, 40}), (CellIndex{1, 1}));
  EXPECT_EQ(small.GridCellAt({115, 40}), (CellIndex{1, 1}));
  EXPECT_EQ(small.GridCellAt({116, 56}), (CellIndex{2, 2}));
  EXPECT_EQ(small.GridCellAt({175, 145}), (CellIndex{5, 7}));
  EXPECT_EQ(small.GridCellAt({176, 145}), std::nullopt);

  const GlyphLayout large = LayoutOf(FontSize::Font20x28);
  EXPECT_EQ(large.TableCodeAt({40, 262}), 33);
  EXPECT_EQ(large.TableDot(33, 1, 0), (Point{36, 260}));
  EXPECT_EQ(BitmapFontFile::GlyphOffset(FontSize::Font20x28, 33), 4858u);
  EXPECT_EQ(LayoutOf(FontSize::Font7x14).TableDot(0, 1, 0), (Point{12, 242}));
  EXPECT_EQ(TitleFor("Orvek10x14.fnt"), "Font Editor-[10x14.fnt]");
}

TEST_F(Glyphsmith, OpensAFontIntoAWorkingCopyAndRefusesAnotherCell) {
  EXPECT_EQ(session.Title(), "Font Editor");
  EXPECT_FALSE(session.SaveAvailable());
  Open(k10x14);
  EXPECT_EQ(session.Title(), "Font Editor-[10x14.fnt]");
  EXPECT_EQ(Read("FileTemp.xyz"), Read("Orvek10x14.fnt"));
  EXPECT_TRUE(session.SaveAvailable());

  // A font file is edited as the cell that it states, whatever its name.
  Bytes other = Read("Orvek20x28.fnt");
  // Changes the cell that the file states, while its name and length stay the same.
  other[86] = 6;
  other[88] = 16;
  ASSERT_OK(os::ReplaceFile(In("Orvek20x28.fnt"), other));
  Open(k20x28);
  EXPECT_EQ(prompts.Last(), "File not of specified format");
  // This refusal also unloads the 10x14 font that was open: the title names no font and the layout
  // is gone, yet Save stays available.
  EXPECT_EQ(session.Title(), "Font Editor");
  EXPECT_FALSE(session.Layout());
  EXPECT_TRUE(session.SaveAvailable());

  session.ChooseFont(7);
  session.OpenFont();
  EXPECT_EQ(prompts.Last(), "Not implemented");
}

TEST_F(Glyphsmith, KeepsAnEditInTheWorkingCopyUntilSaved) {
  const Bytes font = Read("Orvek5x7.fnt");
  Open(k5x7);
  Ink(1, 0);  // Before any glyph is chosen: dropped by the choice.
  Select('A');
  const formats::Glyph before = session.Buffer();
  // Fills the bottom row, row 6 of 0 to 6. Ink sets pixels and does not turn them over, so all
  // five are known to be set afterwards.
  for (int column = 1; column <= 5; ++column) Ink(column, 6);
  // Leaving 'A' for another glyph must keep its edit for the table, while the font file stays as
  // it was and 'C' is not touched.
  Select('B');
  EXPECT_NE(session.TableGlyph('A'), before);
  EXPECT_EQ(Read("Orvek5x7.fnt"), font);
  EXPECT_EQ(session.TableGlyph('C'), BitmapFontFile::ReadGlyph(font, FontSize::Font5x7, 'C'));
  Select('A');
  for (int x = 1; x <= 5; ++x) EXPECT_TRUE(session.Buffer().At(x, 6));

  ASSERT_TRUE(session.Save());
  const Bytes saved = Read("Orvek5x7.fnt");
  EXPECT_EQ(saved, Read("FileTemp.xyz"));
  EXPECT_EQ(saved.size(), font.size());
  for (int x = 1; x <= 5; ++x) {
    EXPECT_TRUE(BitmapFontFile::ReadGlyph(saved, FontSize::Font5x7, 'A').At(x, 6));
  }
  EXPECT_FALSE(session.Changed());
  // Nothing is unsaved, so no answer is queued. The working copy outlives this close, unlike one
  // where the edits are refused with No.
  EXPECT_TRUE(session.Close());
  EXPECT_TRUE(os::FileExists(In("FileTemp.xyz")));
}

TEST_F(Glyphsmith, AsksBeforeAnotherFontDropsTheEdits) {
  const Bytes font = Read("Orvek10x14.fnt");
  Open(k10x14);
  Select('A');
  Toggle(3, 3);
  Select('B');
  prompts.WillAnswer(Answer::No);
  Open(k5x7);
  EXPECT_EQ(prompts.TakeShown().front(), "Do you want to save changes ");
  EXPECT_EQ(Read("Orvek10x14.fnt"), font);
  EXPECT_EQ(session.Title(), "Font Editor-[5x7.fnt]");

  // The close mark still stands: closing asks, and No throws the working copy away.
  prompts.WillAnswer(Answer::Cancel);
  EXPECT_FALSE(session.Close());
  prompts.WillAnswer(Answer::No);
  EXPECT_TRUE(session.Close());
  EXPECT_FALSE(os::FileExists(In("FileTemp.xyz")));
}

TEST_F(Glyphsmith, LoadDefaultAnsweredNoOrOfAnotherFontKeepsTheEdit) {
  Bytes edited = Read("Orvek10x14.fnt");
  // Flipping one bit makes the file differ from what it was, so that the later comparison with the
  // default cannot pass merely because nothing was copied.
  edited[BitmapFontFile::GlyphOffset(FontSize::Font10x14, 'x')] ^= 0x01;
  ASSERT_OK(os::ReplaceFile(In("Orvek10x14.fnt"), edited));
  Open(k5x7);
  Select('A');
  Toggle(2, 2);
  const bool toggled = session.Buffer().At(2, 2);

  prompts.WillAnswer(Answer::No);
  session.LoadDefaultFont(FontSize::Font5x7);
  EXPECT_EQ(prompts.TakeShown(),
            std::vector<std::string>{"Do you wish to load the default Orvek5x7 font ?"});
  EXPECT_EQ(session.Selected(), 'A');
  EXPECT_TRUE(session.Changed());

  prompts.WillAnswer(Answer::Yes);
  // The default of a font that is not loaded replaces that font's file alone; the loaded 5x7 font
  // keeps its working copy and its edit. Only sizes are compared, as the working copy may already
  // hold the edit.
  session.LoadDefaultFont(FontSize::Font10x14);
  EXPECT_EQ(Read("Orvek10x14.fnt"), Read("DefOrvek10x14.fnt"));
  EXPECT_EQ(Read("FileTemp.xyz").size(), Read("Orvek5x7.fnt").size());
  EXPECT_EQ(session.Buffer().At(2, 2), toggled);

  prompts.WillAnswer(Answer::Yes);
  EXPECT_TRUE(session.Close());
  EXPECT_EQ(BitmapFontFile::ReadGlyph(Read("Orvek5x7.fnt"), FontSize::Font5x7, 'A').At(2, 2),
            toggled);

  // The loaded font's own template takes the place of its edits.
  Open(k5x7);
  prompts.WillAnswer(Answer::Yes);
  session.LoadDefaultFont(FontSize::Font5x7);
  EXPECT_EQ(Read("Orvek5x7.fnt"), Read("DefOrvek5x7.fnt"));
  EXPECT_EQ(Read("FileTemp.xyz"), Read("DefOrvek5x7.fnt"));
  EXPECT_EQ(session.Selected(), std::nullopt);
}

TEST_F(Glyphsmith, AFontThatCannotBeOpenedLeavesTheLoadedOneAsTheOneSaved) {
  const Bytes large = Read("Orvek10x14.fnt");
  Open(k5x7);
  Select('A');
  Toggle(1, 1);
  const bool toggled = session.Buffer().At(1, 1);
  // The working copy cannot take the other font.
  std::filesystem::permissions(In("FileTemp.xyz"), std::filesystem::perms::owner_read);
  // No gives up the edit in favour of the new font, but the open then fails, so the edit has to
  // survive.
  prompts.WillAnswer(Answer::No);
  Open(k10x14);
  EXPECT_EQ(session.Title(), "Font Editor-[5x7.fnt]");
  prompts.TakeShown();

  std::filesystem::permissions(In("FileTemp.xyz"), std::filesystem::perms::owner_all);
  // Save must go to the 5x7 file although 10x14 was the last choice; otherwise one font would
  // overwrite the other.
  ASSERT_TRUE(session.Save());
  EXPECT_EQ(Read("Orvek10x14.fnt"), large);
  EXPECT_EQ(BitmapFontFile::ReadGlyph(Read("Orvek5x7.fnt"), FontSize::Font5x7, 'A').At(1, 1),
            toggled);
}

TEST_F(Glyphsmith, AFailedSaveKeepsTheEditsAndTheWindow) {
  Open(k5x7);
  Select('A');
  Toggle(1, 1);
  // With its file gone, the font cannot be saved: Save reports failure and does not create the
  // file anew.
  home.Remove("Orvek5x7.fnt");
  EXPECT_FALSE(session.Save());
  EXPECT_TRUE(session.Changed());

  prompts.WillAnswer(Answer::Yes);
  // Yes asks for a save, and when that fails the close is refused, since closing would lose the
  // edits.
  EXPECT_FALSE(session.Close());
  EXPECT_TRUE(os::FileExists(In("FileTemp.xyz")));
  prompts.TakeShown();

  // Nor does another font take the place of the edits that could not be saved.
  prompts.WillAnswer(Answer::Yes);
  Open(k10x14);
  EXPECT_EQ(session.Title(), "Font Editor-[5x7.fnt]");
  EXPECT_TRUE(session.Changed());
  // The two fonts differ in size, so this shows that 10x14 was not copied over the unsaved work.
  EXPECT_NE(Read("FileTemp.xyz").size(), Read("Orvek10x14.fnt").size());
  prompts.TakeShown();

  // A working copy that is gone already does not keep the window open.
  ASSERT_OK(os::RemoveFile(In("FileTemp.xyz")));
  prompts.WillAnswer(Answer::No);
  EXPECT_TRUE(session.Close());
}

}  // namespace
}  // namespace orvek::test
