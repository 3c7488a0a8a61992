/*
 * Drives the font editor through its menus and the mouse, and judges it mostly by the pixels it
 * paints. The fixture shows the window over a temporary folder with scripted answers to its
 * questions; Choose and Press act on it, and Shown grabs the glyph view as an image. The larger
 * test runs in order from opening a font to closing the window, each step relying on the state the
 * last one left.
 */
#include "tools/glyphsmith/font_editor_window.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "tests/support/folders.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/ui/dialog_driver.h"

namespace orvek::test {
namespace {

using namespace glyphsmith;

class FontEditor : public testing::Test {
 protected:
  FontEditor() {
    window.show();
    window.resize(900, 600);
    view = &Child<QWidget>(window, "glyphView");
  }

  /// The item of a menu by its text.
  void Choose(const QString& menu, const QString& item) {
    // Titles and texts are compared with their "&" marks, so "&20x28" and "20x28" are different
    // texts. A failed assertion ends Choose alone; the test that called it runs on.
    for (QMenu* found : window.findChildren<QMenu*>()) {
      if (found->title() != menu) continue;
      for (QAction* action : found->actions()) {
        if (action->text() == item) {
          ASSERT_TRUE(action->isEnabled()) << item.toStdString();
          action->trigger();
          return;
        }
      }
    }
    FAIL() << "no " << item.toStdString();
  }
  void Press(Point p, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(view, button, {}, QPoint(p.x, p.y));
    QTest::mouseRelease(view, button, {}, QPoint(p.x, p.y));
  }
  QImage Shown() { return view->grab().toImage(); }
  QAction* SaveAction() { return window.findChild<QAction*>("save"); }

  TemporaryHome home;
  ScriptedPrompts prompts;
  // Built after home and prompts, which its constructor takes, and destroyed before them; keep
  // this order.
  FontEditorWindow window{home.WorkingFolder(), prompts};
  QWidget* view = nullptr;
};

TEST_F(FontEditor, ShowsTheLargestFontAndEditsAGlyph) {
  EXPECT_EQ(window.windowTitle(), "Font Editor");
  EXPECT_FALSE(SaveAction()->isEnabled());
  Choose("&Edit font", "Font size-[&20x28]");
  EXPECT_EQ(window.windowTitle(), "Font Editor-[20x28.fnt]");
  EXPECT_TRUE(SaveAction()->isEnabled());

  // The table draws "!" from the file's glyph of code 33, pixel by pixel from (36, 260).
  const formats::Glyph bang = window.Session().TableGlyph(33);
  const formats::FontCell cell = formats::CellOf(formats::FontSize::Font20x28);
  const QImage table = Shown();
  int inked = 0;
  for (int c = 1; c <= 20; ++c) {
    for (int r = 0; r < 28; ++r) {
      const bool ink = bang.At(c + cell.LeftMargin() - 1, r);
      inked += ink ? 1 : 0;
      EXPECT_EQ(table.pixelColor(35 + c, 260 + r) == Qt::black, ink) << c << ", " << r;
    }
  }
  // A blank glyph would match a blank table at every pixel, so some ink is required.
  EXPECT_GT(inked, 0);

  Press({40, 262});
  EXPECT_EQ(window.Session().Selected(), 33);
  // The grid shows the glyph: its first cell is black where the glyph has ink.
  const QImage selected = Shown();
  const GlyphLayout layout = LayoutOf(formats::FontSize::Font20x28);
  for (int c = 1; c <= 20; c += 3) {
    for (int r = 0; r < 28; r += 3) {
      const Box box = layout.GridCell(c, r);
      EXPECT_EQ(selected.pixelColor(box.left + 3, box.top + 3) == Qt::black,
                bang.At(c + cell.LeftMargin() - 1, r))
          << c << ", " << r;
    }
  }
  const Box corner = layout.GridCell(1, 0);
  // The button is picked to change the cell: the right one where the glyph has ink, the left one
  // where it has none.
  Press({corner.left + 2, corner.top + 2},
        bang.At(cell.LeftMargin(), 0) ? Qt::RightButton : Qt::LeftButton);
  EXPECT_NE(Shown().pixelColor(corner.left + 3, corner.top + 3),
            selected.pixelColor(corner.left + 3, corner.top + 3));
  // A repaint draws the glyph being edited from its buffer.
  view->repaint();
  EXPECT_NE(Shown().pixelColor(corner.left + 3, corner.top + 3),
            selected.pixelColor(corner.left + 3, corner.top + 3));
  SavePicture(window, "glyphsmith_20x28");

  // No declines the default font, so the edit stands unsaved and closing asks about it; Cancel
  // then keeps the window open.
  prompts.WillAnswer(os::Answer::No);
  Choose("Load &Default", "Font size-[20x28]");
  prompts.WillAnswer(os::Answer::Cancel);
  window.close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_THAT(
      prompts.TakeShown(),
      testing::ElementsAre("Do you wish to load the default Orvek20x28 font ?", "Save File?"));
  prompts.WillAnswer(os::Answer::No);
  window.close();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(FontEditor, ShowsTheSmallestFont) {
  Choose("&Edit font", "Font size-[&5x7]");
  // The sum is (117, 194), three pixels into column 1, row 2 of cells 14 wide and 18 high; code 65
  // is "A".
  Press({100 + 14 * 1 + 3, 155 + 18 * 2 + 3});
  EXPECT_EQ(window.Session().Selected(), 65);
  SavePicture(window, "glyphsmith_5x7");
}

}  // namespace
}  // namespace orvek::test
