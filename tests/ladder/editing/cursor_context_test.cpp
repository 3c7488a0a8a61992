/*
 * Checks, from a table, which help page and which range key CursorContextOf gives for an
 * instruction code and a part of its box. Parts of one element share a page but not a range:
 * AddWord part 3 expects Addition1, part 5 Addition2 and part 4 an empty key.
 */
#include "ladder/editing/cursor_context.h"

#include <gmock/gmock.h>

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

TEST(CursorContext, NamesThePageAndTheRangeOfTheFieldUnderTheCursor) {
  struct Case {
    Code code;
    int part;
    std::string_view page;
    std::string_view range;
  };
  const Case cases[] = {
      {Empty, 0, "index.htm", ""},
      {NormallyOpen, 0, "normallyopen.htm", "Normally_OC"},
      {AddWord, 3, "additionword.htm", "Addition1"},
      {AddWord, 5, "additionword.htm", "Addition2"},
      {AddWord, 4, "additionword.htm", ""},
      {UpCounter, 2, "counterup.htm", "Counter1"},
      {UpDownCounter, 5, "counterupdn.htm", "Counter2"},
      {FloatToDoubleInteger, 1, "index.htm", ""},
  };
  for (const Case& c : cases) {
    const CursorContext context = CursorContextOf({.code = c.code, .part = c.part});
    EXPECT_EQ(context.helpPage, c.page) << int(c.code);
    EXPECT_EQ(context.rangeKey, c.range) << int(c.code) << " part " << c.part;
  }
}

}  // namespace
}  // namespace orvek::ladder
