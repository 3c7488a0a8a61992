/*
 * Checks the table that pairs language ids with names, and two lookups built on it: the names of
 * the installed keyboard layouts, and the table name for a keyboard described by language and
 * country. Names must match to the character, because projects store them as text.
 */
#include "studio/model/languages.h"

#include <gtest/gtest.h>

namespace orvek::model {
namespace {

TEST(Languages, TheTableAsProjectsStoreIt) {
  EXPECT_EQ(LanguageTable().size(), 200u);
  EXPECT_EQ(GetLanguageName(0x0418), u"Romanian");
  EXPECT_EQ(GetLanguageName(0x0009), u"English General");
  EXPECT_EQ(GetLanguageName(0x0000), u"Language Neutral");
  EXPECT_EQ(GetLanguageName(0x7777), std::nullopt);
  // The full stop belongs to the stored name, as do the closing space and the missing bracket in
  // the names below. Tidying them in the table would make these lookups fail.
  EXPECT_EQ(GetLanguageId(u"Kannada."), 0x044b);
  EXPECT_EQ(GetLanguageId(u"Kannada"), std::nullopt);
  EXPECT_EQ(GetLanguageId(u"Frisian "), 0x0462);
  EXPECT_EQ(GetLanguageId(u"Maori (New Zealand"), 0x0481);
  EXPECT_EQ(ToProjectText(u"French (Standard)"), "French (Standard)");
}

// The low 16 bits pick the language: 0x04090409 and 0x00010409 both give 0x0409, so the third
// layout goes and two names remain. An entry removes just one later twin, which is why three equal
// layouts still leave two.
TEST(Languages, InstalledKeyboardsDropOneLaterTwinEach) {
  const std::uint32_t layouts[] = {0x04090409, 0x04070407, 0x00010409};
  const InstalledLanguages installed = ListInstalledLanguageNames(layouts, 10);
  EXPECT_EQ(installed.names,
            (std::vector<std::u16string>{u"English (United States)", u"German (Standard)"}));
  EXPECT_EQ(installed.count, 2);
  const std::uint32_t thrice[] = {0x0409, 0x0409, 0x0409};
  EXPECT_EQ(ListInstalledLanguageNames(thrice, 10).count, 2);
  // Three layouts exceed the limit of two, and the result is a count of zero, not a shortened
  // list.
  EXPECT_EQ(ListInstalledLanguageNames(layouts, 2).count, 0);
  EXPECT_TRUE(ListInstalledLanguageNames({}, 2).names.empty());
}

TEST(Languages, AKeyboardTakesItsNameFromTheTable) {
  struct Case {
    os::KeyboardLanguage keyboard;
    std::string name;
  };
  for (const Case& c : {
           Case{{"English", "United Kingdom"}, "English (United Kingdom)"},
           Case{{"French", "Luxembourg"}, "French (Luxembourg)"},
           Case{{"Romanian", "Romania"}, "Romanian"},                // The table's one entry.
           Case{{"German", "Germany"}, "German (Standard)"},         // The first of its language.
           Case{{"Esperanto", "World"}, "English (United States)"},  // None in the table.
           Case{{}, "English (United States)"},                      // The desktop named none.
       }) {
    EXPECT_EQ(KeyboardLanguageName(c.keyboard), c.name) << c.keyboard.language;
  }
}

}  // namespace
}  // namespace orvek::model
