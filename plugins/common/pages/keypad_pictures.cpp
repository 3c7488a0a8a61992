/*
 * Paints the small pictures used as button icons: a miniature keypad for each style and a symbol
 * for each key shape. The style picture is worked out from the settings, by applying the style's
 * defaults to a copy and drawing the resulting keys on its grid. The shape symbols are fixed
 * drawings that change only their background and outline when chosen.
 */
#include "plugins/common/pages/keypad_pictures.h"

#include <QPainter>

#include "plugins/numentry/keypad_styles.h"

namespace orvek::plugins {
namespace {

using numentry::KeyKind;

struct StyleColours {
  QColor field;
  QColor titleBar;
  QColor keys;
  QColor enter;
};

// Enter stands out from the other keys only in the colour set, where it is blue; in the other set
// both are white. Being chosen shows mainly in the field, for example silver turning blue in the
// second set.
StyleColours ColoursOf(bool colourSet, bool chosen) {
  const QColor silver(192, 192, 192);
  const QColor blue(0, 0, 240);
  const QColor white(255, 255, 255);
  if (colourSet) {
    return chosen ? StyleColours{white, QColor(0, 240, 240), QColor(0, 240, 240), blue}
                  : StyleColours{silver, blue, white, blue};
  }
  return chosen ? StyleColours{blue, white, white, white}
                : StyleColours{silver, Qt::black, white, white};
}

}  // namespace

QPixmap KeypadStylePicture(const numentry::KeypadSettings& settings, int style, bool chosen) {
  // ApplyStyleDefaults changes the settings it is given, so it works on a copy and the caller's
  // keypad keeps its keys.
  numentry::KeypadSettings s = settings;
  s.style = style;
  numentry::ApplyStyleDefaults(s);
  const bool upright = numentry::DisplayOf(s) == PluginDisplay::Wide && s.vertical;
  const numentry::Grid grid =
      numentry::GridOf(style, upright ? PluginDisplay::Wide : PluginDisplay::Large, upright);
  const StyleColours colours = ColoursOf(GetBaseModelId(s.model) == 521, chosen);

  QPixmap picture(70, 53);
  picture.fill(colours.field);
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  // An outline drawn with a one-pixel pen reaches one pixel beyond the given width and height, so
  // 69 by 52 frames the full 70 by 53 picture.
  painter.drawRect(0, 0, 69, 52);
  painter.fillRect(1, 1, 68, 9, colours.titleBar);
  painter.fillRect(60, 2, 7, 7, colours.keys);
  painter.drawRect(60, 2, 7, 7);
  // A grid without cells shows only the title bar. Returning here also keeps the divisions below
  // from dividing by zero.
  if (grid.Cells() == 0) return picture;
  const QRect area(4, 13, 62, 37);
  const double w = static_cast<double>(area.width()) / grid.columns;
  const double h = static_cast<double>(area.height()) / grid.rows;
  // Positions are rounded down from fractional cell sizes, so rounding errors do not add up. With
  // four columns a cell is 15.5 wide, giving left edges at 4, 19, 35 and 50, each cell 14 wide.
  const auto cellRect = [&](int cell) {
    const int column = cell % grid.columns;
    const int row = cell / grid.columns;
    return QRect(area.left() + static_cast<int>(column * w), area.top() + static_cast<int>(row * h),
                 static_cast<int>(w) - 1, static_cast<int>(h) - 1);
  };
  for (int cell = 0; cell < grid.Cells(); ++cell) {
    const numentry::KeypadKey& key = s.keys[static_cast<std::size_t>(cell)];
    // A merged key covers several cells but is drawn once, from the cell that owns it.
    if (key.shape.kind != KeyKind::Single && key.shape.owner != cell) continue;
    const QColor fill = key.function == static_cast<int>(numentry::KeypadFunction::Enter)
                            ? colours.enter
                            : colours.keys;
    std::vector<QRect> parts = {cellRect(cell)};
    switch (key.shape.kind) {
      case KeyKind::Square:
        // united gives the bounding rectangle, so two cells are enough to span the whole merged
        // key.
        parts = {cellRect(key.shape.cellD).united(cellRect(cell))};
        break;
      case KeyKind::Wide:
        parts = {cellRect(key.shape.cellC).united(cellRect(cell))};
        break;
      case KeyKind::LShape:
        // An L is not a rectangle, so it is made of two bars that overlap in the owner's cell.
        parts = {cellRect(key.shape.cellB).united(cellRect(cell)),
                 cellRect(key.shape.cellC).united(cellRect(cell))};
        break;
      case KeyKind::Single:
        break;
    }
    // All parts are filled before any is outlined; otherwise the second bar of an L would paint
    // over the outline of the first.
    for (const QRect& part : parts) painter.fillRect(part, fill);
    for (const QRect& part : parts) painter.drawRect(part);
  }
  return picture;
}

QPixmap KeyShapePicture(KeyKind kind, bool chosen) {
  QPixmap picture(54, 47);
  picture.fill(chosen ? QColor(Qt::black) : QColor(192, 192, 192));
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, 53, 46);
  // The shape's outline turns white when chosen, since black would vanish against the black
  // background.
  painter.setPen(chosen ? Qt::white : Qt::black);
  painter.setBrush(QColor(0, 0, 240));
  switch (kind) {
    case KeyKind::Single:
      painter.drawRect(19, 15, 16, 16);
      break;
    case KeyKind::Square:
      painter.drawRect(10, 7, 33, 33);
      break;
    case KeyKind::LShape:
      painter.drawPolygon(QPolygon({QPoint(28, 7), QPoint(43, 7), QPoint(43, 40), QPoint(10, 40),
                                    QPoint(10, 25), QPoint(28, 25)}));
      break;
    case KeyKind::Wide:
      painter.drawRect(8, 16, 37, 15);
      break;
  }
  return picture;
}

}  // namespace orvek::plugins
