// The tag list that a gauge's sheet is given in the tests: two tags, the first of a node that
// keeps BCD, and tag definitions that add a tag before them.
#pragma once

#include "plugins/common/tag_choices.h"

namespace orvek::test {

class FakeSheetTags final : public plugins::SheetTags {
 public:
  plugins::TagChoices list = {{"D0001 ( Level )", 2}, {"D0002 ( Flow )", 4}};
  int definitions = 0;

  plugins::TagChoices Tags() const override { return list; }
  plugins::ValueType DataTypeForTag(int position) const override {
    return position == 0 ? plugins::ValueType::Bcd : plugins::ValueType::Unsigned;
  }
  int DefineTags(int position) override {
    ++definitions;
    list.insert(list.begin(), {"D0000 ( Speed )", 2});
    return position < 0 ? -1 : position + 1;
  }
};

}  // namespace orvek::test
