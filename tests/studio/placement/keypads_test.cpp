// The numeric and the ASCII keypad placed in Orvek32's screen editor by a click with their tools,
// as a user places them: each with the keys of a new one, as the panel will show it.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>

#include "studio/objects/builtin_screens.h"
#include "studio/objects/keypad_objects.h"
#include "studio/objects/object_edit_buffer.h"
#include "studio/placement/keypad_placement.h"
#include "tests/studio/placement/orvek32_screen.h"

namespace orvek::test {
namespace {

class Keypads : public Orvek32Screen {
 protected:
  Keypads() { Start(model::NewApplication(523, formats::Orientation::Horizontal, {}, "English")); }
};

TEST_F(Keypads, EachToolPlacesAKeypadWithItsKeysWhereItIsClicked) {
  ClickWith(227, At({20, 40}));
  ClickWith(244, At({220, 40}));
  ASSERT_EQ(Screen().objects.size(), 2u);
  const auto& numeric = dynamic_cast<const objects::KeypadObject&>(*Screen().objects[0]);
  const auto& ascii = dynamic_cast<const objects::TextKeypadObject&>(*Screen().objects[1]);
  EXPECT_LE(std::abs(numeric.rect.left - 20) + std::abs(numeric.rect.top - 40), 2);
  EXPECT_LE(std::abs(ascii.rect.left - 220) + std::abs(ascii.rect.top - 40), 2);
  EXPECT_EQ(numeric.settings.keys[15].text[0], u"ENT");
  EXPECT_EQ(ascii.settings.keys[55].lower[0], u"ENT");
  QApplication::processEvents();
  SavePicture(window, "orvek32_keypads_placed");
}

/// A sheet that edits its copy as a user would, then closes with OK or Cancel.
charboard::TextKeypadSheet EditingTextSheet(bool ok) {
  return [ok](charboard::TextKeypadAttributes& working) {
    working.keyHeight += 2;
    working.objectHeight += 14;
    working.keys[0].fill = 0x123456;
    working.labelText[0] = u"Edited";
    return ok;
  };
}

TEST_F(Keypads, CancelInTheAsciiSheetLeavesKeypadBufferAndDefaultsAlone) {
  ClickWith(244, At({20, 40}));
  auto& ascii = dynamic_cast<objects::TextKeypadObject&>(*Screen().objects.back());
  objects::ObjectEditBuffer buffer;
  buffer.textKeypadSettings = objects::InitAsciiKeyGridLayout(App(), Screen());
  const objects::ObjectEditBuffer bufferBefore = buffer;
  const charboard::TextKeypadAttributes keypadBefore = ascii.settings;
  const raster::Rect rectBefore = ascii.rect;

  EXPECT_FALSE(placement::RunTextKeypadSheet(ascii, buffer, EditingTextSheet(false)));
  EXPECT_EQ(ascii.settings, keypadBefore);
  EXPECT_EQ(ascii.rect, rectBefore);
  EXPECT_EQ(buffer.textKeypadSettings, bufferBefore.textKeypadSettings);

  charboard::TextKeypadAttributes defaults = buffer.textKeypadSettings;
  EXPECT_FALSE(
      placement::EditTextKeypadSettings(App(), Screen(), defaults, EditingTextSheet(false)));
  EXPECT_EQ(defaults, bufferBefore.textKeypadSettings);

  // OK keeps the edit, in the keypad, in the next one's settings and in the keypad's size.
  ASSERT_TRUE(placement::RunTextKeypadSheet(ascii, buffer, EditingTextSheet(true)));
  EXPECT_EQ(ascii.settings.labelText[0], u"Edited");
  EXPECT_TRUE(ascii.settings.accepted);
  EXPECT_EQ(ascii.rect.Extent().height, rectBefore.Extent().height + 14);
  EXPECT_EQ(buffer.textKeypadSettings, ascii.settings);
  ASSERT_TRUE(placement::EditTextKeypadSettings(App(), Screen(), defaults, EditingTextSheet(true)));
  EXPECT_EQ(defaults.keys[0].fill, 0x123456U);
}

TEST_F(Keypads, CancelInTheKeypadSheetLeavesKeypadAndBufferAlone) {
  ClickWith(227, At({20, 40}));
  auto& numeric = dynamic_cast<objects::KeypadObject&>(*Screen().objects.back());
  objects::ObjectEditBuffer buffer;
  const numentry::KeypadSettings before = numeric.settings;
  const numentry::KeypadSheet sheet = [](numentry::KeypadSettings& working, const raster::Rect&) {
    working.keyWidth = 40;
    return false;
  };
  EXPECT_FALSE(placement::RunKeypadSheet(numeric, buffer, sheet));
  EXPECT_EQ(numeric.settings, before);
  EXPECT_FALSE(buffer.keypadSettings);
}

}  // namespace
}  // namespace orvek::test
