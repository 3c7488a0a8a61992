#include "ladder/editor/ladder_picture.h"

#include <gmock/gmock.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "ladder/editing/placement.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

QImage Picture(const LadderBlockStore& block, bool commentView = false) {
  QImage image(kPictureWidth, 2 * 50, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawLadder(painter, block, LadderLayout(block, commentView, false), 0, 1, false);
  return image;
}

// Anything darker than middle grey counts, so a smoothed line need not be pure black.
bool Black(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// Every text of a box keeps clear of the next one, with operands of full length.
TEST(LadderPicture, TheTextsOfABoxDoNotRunIntoEachOther) {
  const QFontMetrics metrics(LadderFont());
  for (const Code code : {AddWord, DivideDoubleWord, MultiplyFloat, MoveWord, GreaterOrEqualWord,
                          LessOrEqualDoubleWord, NonRetentiveOffTimer, RotateLeftCarryDoubleWord,
                          NaturalAntilog, FloatToDoubleInteger}) {
    LadderBlockStore block;
    // A five-column box has to start at 7 to end in column 11; narrower ones fit at 3.
    const int first = InstructionOf(code).Columns() == 5 ? 7 : 3;
    block.PutElement(code, first, 0);
    // Operands sit in every second cell of a box: 7, 9 and 11 for five columns, 3 and 5 for three.
    for (int column = first; column < first + InstructionOf(code).Columns(); column += 2) {
      block.EditCell(column, 0).operand = "D0999";
    }
    const std::vector<BoxText> texts = BoxTexts(block, first, 0);
    const int width = InstructionOf(code).Columns() * kColumnWidth;
    for (std::size_t index = 0; index < texts.size(); ++index) {
      const int end =
          texts[index].x + metrics.horizontalAdvance(QString::fromStdString(texts[index].text));
      // A text must end before the next one starts, and the last one 5 pixels before the box's
      // right edge. Positions count from the left edge of the box.
      const int next = index + 1 < texts.size() ? texts[index + 1].x : width - 5;
      EXPECT_LT(end, next) << InstructionOf(code).name << ": " << texts[index].text;
    }
  }
}

// A rung's line reaches both rails, however it ends: with a coil or with a box.
TEST(LadderPicture, ARungReachesBothRails) {
  LadderBlockStore block;
  for (const int line : {0, 1}) block.PutElement(HorizontalLink, 1, line);
  ASSERT_TRUE(PlaceElement(block, Output, 2, 0, PlacementRoute::Tool).Placed());
  ASSERT_TRUE(PlaceElement(block, MoveWord, 2, 1, PlacementRoute::Tool).Placed());
  const QImage image = Picture(block);
  for (const int centre : {25, 75}) {
    // Ten pixels are tested across each rail and the start or end of the rung, so a gap of one
    // pixel between line and rail fails.
    for (const int start : {kLeftBusX - 1, kRightBusX - 5}) {
      for (int x = start; x <= start + 9; ++x) {
        EXPECT_TRUE(Black(image, x, centre)) << "a gap at x " << x << " on line " << centre / 50;
      }
    }
  }
}

TEST(LadderPicture, ShowsARungCommentOfTheLongestLengthWhole) {
  LadderBlockStore block;
  block.PutElement(HorizontalLink, 1, 0);
  ASSERT_TRUE(PlaceElement(block, Output, 2, 0, PlacementRoute::Tool).Placed());
  // W is among the widest letters, which makes this close to the widest comment a user can enter.
  block.lines[0].rungComment = std::string(kRungCommentLength, 'W');
  const QImage image = Picture(block, true);
  const int end = kColumnWidth + 5 +
                  QFontMetrics(LadderFont()).horizontalAdvance(QString(kRungCommentLength, 'W'));
  // The text has to fit left of the right rail for the search below to mean anything.
  ASSERT_LT(end, kRightBusX);
  int last = 0;
  for (int x = 0; x < kPictureWidth; ++x) {
    for (int y = 0; y < 50; ++y) {
      const QRgb pixel = image.pixel(x, y);
      // Picks out the bluish ink of the comment; black lines have too little blue and white has
      // too much red. Since x grows, the last hit is the rightmost one.
      if (qBlue(pixel) > 160 && qRed(pixel) < 160) last = x;
    }
  }
  // Leaves 15 pixels for the part of the last letter that is not inked strongly enough to count.
  EXPECT_GT(last, end - 15) << "the comment ends at " << last;
}

// In the tag view an operand's comment lines stand under its element: below the operand of a
// contact, below the centre line of a box, a line of the comment font apart.
TEST(LadderPicture, TagCommentsStandUnderTheirElements) {
  LadderBlockStore block;
  block.PutElement(NormallyOpen, 1, 0);
  block.EditCell(1, 0).operand = "X0001";
  block.PutElement(MoveWord, 9, 0);
  block.EditCell(9, 0).operand = "D0002";
  for (const char* operand : {"X0001", "D0002"}) {
    block.AddOperandTag(operand);
    // Only the first and fourth lines have text, so the first and last inked rows give the top and
    // bottom of the four-line comment.
    block.FindOperandTag(operand)->comments = {"HHH", "", "", "HHH"};
  }
  QImage image(kPictureWidth, 160, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawLadder(painter, block, LadderLayout(block, false, true), 0, 0, false);
  painter.end();
  // The rows of grey ink under the first cell of each element.
  // Below the element itself.
  const auto inked = [&](int column, int below) {
    std::vector<int> rows;
    for (int y = below; y < image.height(); ++y) {
      for (int x = column * kColumnWidth + 5; x < column * kColumnWidth + 40; ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel != Qt::white && pixel.red() == pixel.blue() && pixel.red() > 60 &&
            pixel.red() < 200) {
          rows.push_back(y);
          break;
        }
      }
    }
    return rows;
  };
  // The searches start at different heights to pass over the element's own drawing: a box reaches
  // further down than a contact with its operand.
  const std::vector<int> contact = inked(1, 80), box = inked(9, 100);
  ASSERT_FALSE(contact.empty());
  ASSERT_FALSE(box.empty());
  // The first comment line begins at 85 to 99 under the contact and at 110 to 124 under the box,
  // which is about 25 pixels lower.
  EXPECT_THAT(contact.front(), testing::AllOf(testing::Ge(85), testing::Lt(100)));
  EXPECT_THAT(contact.back(), testing::AllOf(testing::Ge(130), testing::Lt(150)));
  EXPECT_THAT(box.front(), testing::AllOf(testing::Ge(110), testing::Lt(125)));
}

}  // namespace
}  // namespace orvek::ladder
