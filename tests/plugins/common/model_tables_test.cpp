/*
 * Checks the lookups from a language name to a keyboard layout and from a model number to its base
 * model and display class. The cases stress what happens to names and numbers that the tables do
 * not hold.
 */
#include <gtest/gtest.h>

#include "plugins/common/base_model.h"
#include "plugins/common/language_layouts.h"

namespace orvek::plugins {
namespace {

TEST(LanguageLayouts, NamesMatchExactlyAndGiveEightDigitsOrFive) {
  struct Case {
    std::u16string name;
    std::u16string layout;
  };
  const Case cases[] = {
      {u"English (United States)", u"00000409"},
      {u"Arabic (Egypt)", u"00000c01"},
      {u"Serbian (Cyrillic)", u"00000c1a"},
      {u"Kannada.", u"0000044b"},
      {u"Language Neutral", u"00000"},
      {u"Kannada", u"unchanged"},
      {u"english (united states)", u"unchanged"},
      // The plug-ins' lists name 0x0861 apart from the project, and end before 0x0461's entry.
      {u"Nepali", u"00000861"},
      {u"Nepali (Indian)", u"unchanged"},
      {u"Welsh", u"unchanged"},
  };
  for (const Case& c : cases) {
    // The lookup writes its result only on a match, so this starting value shows when a name was
    // not found. Letter case and the full stop of "Kannada." both count.
    std::u16string layout = u"unchanged";
    GetKeyboardLayoutIdForLanguage(c.name, layout);
    EXPECT_EQ(layout, c.layout);
  }
}

TEST(BaseModels, EachFamilyByItsFirstPredicate) {
  // A base of 0 means that the model belongs to no family.
  const std::pair<ProductId, ProductId> cases[] = {
      {508, 508}, {820, 508}, {905, 509}, {601, 512}, {640, 0}, {641, 513}, {700, 521},
      {722, 521}, {522, 521}, {540, 521}, {510, 0},   {515, 0}, {520, 0},   {741, 0},
  };
  for (const auto& [id, base] : cases) EXPECT_EQ(GetBaseModelId(id), base) << id;
}

TEST(BaseModels, AModelOfNoFamilyHasItsOwnDisplayClass) {
  EXPECT_EQ(DisplayOfModel(523), PluginDisplay::Large);
  EXPECT_EQ(DisplayOfModel(601), PluginDisplay::Wide);
  EXPECT_EQ(DisplayOfModel(905), PluginDisplay::Small);
  // The touch model 511 belongs to no family; it does not take the class drawn before it.
  EXPECT_EQ(DisplayOfModel(511), PluginDisplay::Small);
  EXPECT_EQ(DisplayOfModel(514), PluginDisplay::Wide);
  EXPECT_EQ(DisplayOfModel(999), PluginDisplay::Unknown);
  EXPECT_EQ(NormalisedKeypadModel(522), 521u);
  // GetBaseModelId gives 0 for 515, yet the keypad's mapping gives 512, so one cannot stand in for
  // the other.
  EXPECT_EQ(NormalisedKeypadModel(515), 512u);
}

}  // namespace
}  // namespace orvek::plugins
