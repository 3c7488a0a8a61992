/*
 * Paints a picture of a panel model from its product data and description, without image files.
 * DrawModelPicture looks up the first product of the type; a type without a product or a display
 * ends early with the circuit board of DrawBoard. For the others it paints from back to front: the
 * bezel, the display face, some sample content and the function keys. The number of key rows is
 * settled before the face is placed, because their band is taken off the face's height. The main
 * areas are shares of the picture's size, so they scale with the requested width.
 */
#include "studio/setup/model_pictures.h"

#include <algorithm>

#include <QLinearGradient>
#include <QPainter>

#include "studio/model/product.h"
#include "studio/setup/new_application_dialog.h"

namespace orvek::setup {
namespace {

// Several products can share a type index; the first in table order stands for them all. Null when
// no product has the type.
const model::Product* FirstOfType(unsigned typeIndex) {
  for (const model::Product& product : model::ProductTable()) {
    if (product.typeIndex == typeIndex) return &product;
  }
  return nullptr;
}

/// A board without a display: its terminals along both edges.
void DrawBoard(QPainter& p, QRectF area, int inputs, int outputs) {
  const QRectF board = area.adjusted(area.width() * 0.1, area.height() * 0.18, -area.width() * 0.1,
                                     -area.height() * 0.18);
  p.setPen(QPen(QColor(30, 60, 40), 1.5));
  p.setBrush(QColor(46, 120, 74));
  p.drawRoundedRect(board, 4, 4);
  const auto terminals = [&](int count, double y, const QColor& colour) {
    // Between 4 and 16 terminals are drawn, so that the squares stay visible and apart whatever
    // the count.
    count = std::clamp(count, 4, 16);
    // One step more than there are terminals leaves a margin at both ends: with 16, the squares
    // are centred on steps 1 to 16 of 17.
    const double step = board.width() / (count + 1);
    p.setBrush(colour);
    for (int terminal = 1; terminal <= count; ++terminal) {
      p.drawRect(QRectF(board.left() + step * terminal - step * 0.3, y, step * 0.6, step * 0.6));
    }
  };
  p.setPen(QPen(QColor(20, 20, 20), 1));
  terminals(inputs, board.top() + 4, QColor(60, 160, 90));
  // A square's y is its top edge, so its side is taken off to end the row 4 above the board's
  // lower edge. The side is worked out with the same limits on the count as in the lambda.
  terminals(outputs, board.bottom() - 4 - board.width() / (std::clamp(outputs, 4, 16) + 1) * 0.6,
            QColor(60, 160, 90));
  p.setBrush(QColor(20, 20, 24));
  p.drawRect(QRectF(board.center().x() - board.width() * 0.12, board.center().y() - 9,
                    board.width() * 0.24, 18));
}

}  // namespace

QPixmap DrawModelPicture(unsigned typeIndex, int width) {
  // The picture is 4:3, rounded down: a width of 150 gives a height of 112.
  const int height = width * 3 / 4;
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const model::Product* product = FirstOfType(typeIndex);
  const ModelDescription& description = DescriptionOf(typeIndex);
  const QRectF area(2, 2, width - 4, height - 4);
  // Types 13 and 22 are drawn as boards whatever display class their product has. The null test
  // must come first, as the next one reads the product.
  if (product == nullptr || product->displayClass == model::DisplayClass::None || typeIndex == 13 ||
      typeIndex == 22) {
    DrawBoard(p, area, 16, 12);
    return pixmap;
  }
  const model::ProductId id = product->first;
  const auto geometry = model::GeometryOf(id, formats::Orientation::Horizontal);
  const bool text = model::IsTextModel(id);
  const bool touch = product->Has(model::kTouchScreen);
  const bool colour = model::IsColorDisplayModel(id);
  // A negative key count is treated as no keys.
  const int keys = std::max(description.functionKeys, 0);

  // The bezel, with room for the keys below the display where the model has them.
  QLinearGradient bezel(area.topLeft(), area.bottomLeft());
  bezel.setColorAt(0, QColor(92, 98, 110));
  bezel.setColorAt(1, QColor(54, 58, 66));
  p.setPen(QPen(QColor(30, 32, 38), 1.5));
  p.setBrush(bezel);
  p.drawRoundedRect(area, width * 0.05, width * 0.05);

  // Up to 8 keys stand in one row, 9 to 20 in two and more in three. No keys give no rows and thus
  // no band below the display.
  const double keyRows = keys == 0 ? 0 : keys <= 8 ? 1 : keys <= 20 ? 2 : 3;
  const double keyBand = area.height() * 0.13 * keyRows;
  QRectF face = area.adjusted(area.width() * 0.08, area.height() * 0.09, -area.width() * 0.08,
                              -area.height() * 0.09 - keyBand);
  if (geometry && geometry->width > 0 && geometry->height > 0) {
    // The display keeps the proportions of its pixels or characters.
    const double aspect = text ? geometry->columns * 0.6 / std::max(geometry->rows, 1)
                               : double(geometry->width) / geometry->height;
    // The largest rectangle of the wanted proportions. At width 200 without keys the face offers
    // about 164.6 by 119.7; a 320 by 240 display then takes 159.6 by 119.7, limited by the height.
    const double fitWidth = std::min(face.width(), face.height() * aspect);
    const double fitHeight = std::min(face.height(), fitWidth / aspect);
    // Centred in the space it was fitted into, both across and down.
    face = QRectF(face.center().x() - fitWidth / 2, face.top() + (face.height() - fitHeight) / 2,
                  fitWidth, fitHeight);
  }
  p.setPen(QPen(QColor(20, 20, 24), 1));
  if (colour) {
    QLinearGradient screen(face.topLeft(), face.bottomRight());
    screen.setColorAt(0, QColor(70, 150, 230));
    screen.setColorAt(1, QColor(30, 70, 150));
    p.setBrush(screen);
  } else if (text) {
    p.setBrush(QColor(168, 196, 96));
  } else {
    p.setBrush(QColor(150, 186, 200));
  }
  p.drawRect(face);

  // What the display shows: lines of characters, or a few objects of a screen.
  if (text && geometry) {
    p.setPen(QPen(QColor(40, 56, 20), std::max(1.0, face.height() / geometry->rows * 0.35)));
    for (int row = 0; row < geometry->rows; ++row) {
      // Each line runs through the middle of its row: with 4 rows, at 1/8, 3/8, 5/8 and 7/8 of the
      // height. Long and short lines alternate to look like text.
      const double y = face.top() + face.height() * (row + 0.5) / geometry->rows;
      const double length = face.width() * (row % 2 == 0 ? 0.7 : 0.45);
      p.drawLine(QPointF(face.left() + face.width() * 0.1, y),
                 QPointF(face.left() + face.width() * 0.1 + length, y));
    }
  } else {
    // A text model without a known geometry also comes here, and gets the dark ink of the displays
    // without colour.
    const QColor ink = colour ? QColor(255, 210, 80) : QColor(30, 50, 60);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(face.left() + face.width() * 0.08, face.top() + face.height() * 0.12,
                      face.width() * 0.5, face.height() * 0.14));
    p.setBrush(colour ? QColor(110, 220, 120) : ink);
    p.drawRect(QRectF(face.left() + face.width() * 0.08, face.top() + face.height() * 0.4,
                      face.width() * 0.2, face.height() * 0.45));
    p.setBrush(colour ? QColor(240, 90, 80) : ink);
    p.drawEllipse(QPointF(face.left() + face.width() * 0.7, face.top() + face.height() * 0.62),
                  face.height() * 0.2, face.height() * 0.2);
    if (touch) {
      // A touch button.
      p.setBrush(QColor(250, 250, 250, 170));
      p.drawRoundedRect(QRectF(face.left() + face.width() * 0.36, face.top() + face.height() * 0.5,
                               face.width() * 0.2, face.height() * 0.3),
                        2, 2);
    }
  }

  if (keys > 0) {
    // Rounds up, so that the keys fit into their rows: 9 keys in two rows give 5 and 4. Dividing
    // by keyRows is possible here because it is at least 1 once there are keys.
    const int perRow = static_cast<int>((keys + keyRows - 1) / keyRows);
    const double top = area.bottom() - area.height() * 0.07 - keyBand;
    // The key is the smaller of 9 percent of the height, which stays below the row distance of 13
    // percent, and 70 percent of its step, so keys overlap neither sideways nor downwards.
    const double size = std::min(area.height() * 0.09, area.width() * 0.84 / perRow * 0.7);
    const double step = area.width() * 0.84 / perRow;
    p.setPen(QPen(QColor(20, 20, 24), 0.8));
    p.setBrush(QColor(222, 224, 228));
    for (int key = 0; key < keys; ++key) {
      const int row = key / perRow;
      const int column = key % perRow;
      // Each key is centred in its step, so the gaps between neighbours are equal.
      p.drawRoundedRect(
          QRectF(area.left() + area.width() * 0.08 + column * step + (step - size) / 2,
                 top + row * area.height() * 0.13 + area.height() * 0.02, size, size),
          1.5, 1.5);
    }
  }
  return pixmap;
}

}  // namespace orvek::setup
