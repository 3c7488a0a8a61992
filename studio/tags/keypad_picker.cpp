/*
 * Builds a keypad as a grid of icon buttons, one for each non-zero key number of a layout row, and
 * passes clicks on through onKey. The constructor only places the buttons; their faces come from
 * Repaint, so a new picker has no pictures until that is called. Repaint composes a face in two
 * steps: the raised or chosen key with its symbol, then the legend on top. What a face shows is
 * read from the application's global keys on each call, and nothing of it is kept here.
 */
#include "studio/tags/keypad_picker.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>
#include <QToolButton>

#include "studio/pictures/bmp_drawing.h"

namespace orvek::tags {
namespace {

// Side of a key's face in pixels. The text rows in DrawLegend are 14 high, so two of them fill it
// exactly.
constexpr int kKeySize = 28;

// clang-format off
constexpr KeypadLayout kLayouts[] = {
    {"keys_162", {{1, 2, 3, 4, 5, 6}}},
    {"keys_162_15", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}}},
    {"keys_164", {{1, 2, 3, 4}, {5, 6, 7, 8}}, true},
    {"keys_202", {{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, {15, 16, 17, 18, 19, 20, 21},
                  {22, 23, 24, 25, 26, 27, 28}}},
    {"keys_220", {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}, {16, 17, 18, 19, 20}},
     true},
    {"keys_204", {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16},
                  {17, 18, 19, 20, 21, 22, 23, 24}, {25, 26, 27, 28, 29, 30, 31, 32}}},
    {"keys_128x64_90", {{9, 10}, {11, 12}}, true},
    {"keys_128x64", {{5, 6, 7, 8, 9, 10}, {11, 12, 13, 14, 15, 16}, {17, 18, 19, 20, 21, 22}},
     true},
    {"keys_12", {{1, 2, 3, 4}, {5, 6, 7, 8}}},
    {"keys_18", {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}, {21, 22, 0, 0, 23, 24}}},
    {"keys_22", {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}},
    {"keys_Tuk_05", {{1, 2, 3, 4}, {5, 6, 7, 8}}},
    {"keys_320x240", {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18},
                      {19, 20, 21, 22, 23, 24}}, true},
    {"keys_760", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                  {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}}},
    {"keys_720", {{1, 2, 3, 4, 5, 6}}},
    {"keys_720S", {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
     true},
    {"KEYS_KP5", {{1, 2, 3, 0}, {5, 6, 7, 8}, {9, 10, 11, 12}}},
    {"keys_18_2", {{1, 2, 3, 4}, {9, 10, 11, 12}, {20}}},
};
// clang-format on

/// A key's legend over its picture: the file's picture at 24 by 24, or the two lines of text.
void DrawLegend(QPixmap& face, const model::KeyLegend& legend) {
  QPainter p(&face);
  // A picture legend replaces the text altogether: the two lines are not drawn even if they are
  // set.
  if (legend.kind == model::KeyLegend::Kind::Picture) {
    pictures::DrawBmpFile(legend.pictureFile, 2, 2, p, 10, 0, 0, true);
    return;
  }
  QFont font = p.font();
  font.setPixelSize(9);
  p.setFont(font);
  p.setPen(Qt::black);
  // The rows cover y 0 to 13 and 14 to 27, each inset by 2 at both sides, which leaves 24 pixels
  // of width.
  p.drawText(QRect(2, 0, kKeySize - 4, 14), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromLatin1(legend.firstLine.c_str()));
  p.drawText(QRect(2, 14, kKeySize - 4, 14), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromLatin1(legend.secondLine.c_str()));
}

}  // namespace

// The comparison is exact, so "KEYS_KP5" is found in capitals only. The result points into the
// static table and stays valid while the program runs.
const KeypadLayout* FindKeypadLayout(std::string_view name) {
  for (const KeypadLayout& layout : kLayouts) {
    if (layout.name == name) return &layout;
  }
  return nullptr;
}

QPixmap DrawKeyPicture(int picture, bool chosen) {
  QPixmap pixmap(kKeySize, kKeySize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  // One pixel smaller than the pixmap, because drawRect paints its right and bottom edges one
  // pixel outside the rectangle: the outline of a chosen key then lands on row and column 27, the
  // last ones.
  const QRect key(0, 0, kKeySize - 1, kKeySize - 1);
  if (chosen) {
    p.fillRect(key, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(key);
  } else {
    // White on the top and left edges and dark grey on the other two make the key look raised.
    p.fillRect(key, QColor(200, 200, 200));
    p.setPen(Qt::white);
    p.drawLine(key.topLeft(), key.topRight());
    p.drawLine(key.topLeft(), key.bottomLeft());
    p.setPen(QColor(96, 96, 96));
    p.drawLine(key.bottomLeft(), key.bottomRight());
    p.drawLine(key.topRight(), key.bottomRight());
  }
  if (picture == editing::key_picture::kUndefined) {
    // A small target: the key does nothing.
    p.setPen(QPen(QColor(40, 52, 72), 1));
    // The centre is at 14, so the cross lines run from 7 to 21 and stick out 3 pixels beyond the
    // circle.
    p.drawEllipse(QPoint(kKeySize / 2, kKeySize / 2), 4, 4);
    p.drawLine(kKeySize / 2 - 7, kKeySize / 2, kKeySize / 2 + 7, kKeySize / 2);
    p.drawLine(kKeySize / 2, kKeySize / 2 - 7, kKeySize / 2, kKeySize / 2 + 7);
    return pixmap;
  }
  const QString text = QString::fromUtf8(editing::KeyPictureText(picture).data(),
                                         static_cast<int>(editing::KeyPictureText(picture).size()));
  QFont font = p.font();
  font.setBold(true);
  // Three or more characters would not fit the key at the large size: a text of two is set 13
  // pixels high, one of three 8.
  font.setPixelSize(text.size() > 2 ? 8 : 13);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(key, Qt::AlignCenter, text);
  return pixmap;
}

KeypadPicker::KeypadPicker(const model::Application& app, const KeypadLayout& layout,
                           QWidget* display)
    : app_(app) {
  setObjectName("keypad");
  // The casts give both branches of the conditional the same type.
  QBoxLayout* outer = layout.displayBeside ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                           : static_cast<QBoxLayout*>(new QVBoxLayout(this));
  outer->addWidget(display, 0, Qt::AlignCenter);
  auto* grid = new QGridLayout;
  grid->setSpacing(4);
  outer->addLayout(grid);
  int row = 0;
  for (const auto& keys : layout.rows) {
    int column = 0;
    for (const int key : keys) {
      if (key != 0) {
        auto* button = new QToolButton;
        button->setObjectName(QString("key%1").arg(key));
        button->setToolTip(QString("Key %1").arg(key));
        button->setIconSize(QSize(kKeySize, kKeySize));
        button->setAutoRaise(true);
        grid->addWidget(button, row, column);
        buttons_[key] = button;
        // onKey is read at the click, not here, so the owner can set it after the picker is made.
        connect(button, &QToolButton::clicked, this, [this, key] { onKey(key); });
      }
      // A gap takes up a column too: in {21, 22, 0, 0, 23, 24} key 23 stands in column 4, under
      // key 13 of the row above.
      ++column;
    }
    ++row;
  }
}

void KeypadPicker::Repaint(const editing::KeySelection& selection) {
  for (const auto& [key, button] : buttons_) {
    // A second key of 0 means that one key alone is chosen.
    const bool chosen =
        key == selection.first || (selection.second != 0 && key == selection.second);
    // The layouts go no higher than key 32, so the narrowing to a byte loses nothing.
    const int picture = editing::GetKeyButtonPicture(app_, static_cast<std::uint8_t>(key));
    QPixmap face = DrawKeyPicture(picture, chosen);
    const model::KeyTaskLists* global =
        model::FindKeyTaskListsByKey(app_.globalKeys, static_cast<std::uint16_t>(key));
    // A global key whose lists are empty keeps its plain picture, even if a legend is still stored
    // for it.
    if (global != nullptr && !global->IsEmpty() && editing::HasLegend(*global)) {
      DrawLegend(face, global->legend);
    }
    button->setIcon(QIcon(face));
  }
}

}  // namespace orvek::tags
