// The numeric and the ASCII keypad placed in Orvek32's screen editor by a click with their tools,
// as a user places them: each with the keys of a new one, as the panel will show it.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>

#include "studio/objects/keypad_objects.h"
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

}  // namespace
}  // namespace orvek::test
