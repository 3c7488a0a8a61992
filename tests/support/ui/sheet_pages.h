// What the tests of the meter's and bar graph's sheets share: a tag list of two tags, the first
// of a node that keeps BCD, whose definitions add a tag before them; and a look at a preview.
#pragma once

#include <set>

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "plugins/common/tag_choices.h"
#include "tests/support/ui/dialog_driver.h"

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

/// How many colours a preview shows: the screen's alone when nothing was drawn.
inline int ColoursIn(const QImage& image) {
  std::set<QRgb> seen;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
  }
  return static_cast<int>(seen.size());
}

/// Types into a page's box and leaves it with Tab, as a user moves on.
inline void EnterIn(QWidget& page, const char* box, const QString& text) {
  Type(page, box, text);
  QTest::keyClick(&Child<QLineEdit>(page, box), Qt::Key_Tab);
}

}  // namespace orvek::test
