#include "ladder/editor/tool_pictures.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>

#include "ladder/editor/ladder_picture.h"

namespace orvek::ladder {
namespace {

using enum LadderInstructionCode;

QString Qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

/// The picture that a tool button shows: the element as a rung shows it.
QIcon InstructionIcon(Code code) {
  if (code == VerticalLink) {
    QPixmap link(kColumnWidth - 2, 34);
    link.fill(Qt::transparent);
    QPainter painter(&link);
    painter.drawLine(kColumnWidth / 2, 2, kColumnWidth / 2, 32);
    return QIcon(link);
  }
  LadderBlockStore block;
  block.PutElement(code, 1, 0);
  const LadderLayout layout(block, false, false);
  // Transparent, as the family buttons beside it are.
  QPixmap whole(kPictureWidth, 50);
  whole.fill(Qt::transparent);
  QPainter painter(&whole);
  DrawLadder(painter, block, layout, 0, 0, false);
  painter.end();
  return QIcon(whole.copy(kColumnWidth + 1, 8, kColumnWidth - 2, 34));
}

/// A box on a rung with its short name, as a family bar button shows its instruction; a family
/// button of the TOOLBOX bars shows a stack of them, since it opens a bar of several.
QIcon BoxIcon(const QString& label, QSize size, bool family) {
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const int middle = size.height() / 2;
  const QRectF box(7.5, 3.5, size.width() - 15, size.height() - 7);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(QPointF(0, middle + 0.5), box.topLeft() + QPointF(0, middle - 3));
  painter.drawLine(box.topRight() + QPointF(0, middle - 3), QPointF(size.width(), middle + 0.5));
  if (family) {
    painter.setBrush(QColor(214, 224, 240));
    painter.drawRect(box.translated(3, -2));
  }
  painter.setBrush(Qt::white);
  painter.drawRect(box);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(box, Qt::AlignCenter, label);
  return QIcon(picture);
}

/// The selection tool: an arrow that points at a cell.
QIcon SelectIcon(QSize size) {
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(size.width() / 2.0 - 6, 4);
  painter.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::white);
  painter.drawPolygon(
      QPolygonF({{0, 0}, {0, 19}, {4.5, 14.5}, {8, 22}, {11, 20.5}, {7.5, 13.5}, {13.5, 13.5}}));
  return QIcon(picture);
}

/// The short name on a family button of the TOOLBOX bars.
QString FamilyLabel(InstructionBarState family) {
  using enum InstructionBarState;
  switch (family) {
    case Math:
      return "MATH";
    case Compare:
      return "CMP";
    case Counters:
      return "CTR";
    case Shift:
      return "SHF";
    case Rotate:
      return "ROT";
    case Log:
      return "LOG";
    case Move:
      return "MOV";
    case Immediate:
      return "I/O";
    case Timers:
      return "TMR";
    case Conversion:
      return "CONV";
    case FloatMath:
      return "F-MTH";
    case FloatCompare:
      return "F-CMP";
    case Main:
      break;
  }
  return {};
}

/// The mouse cursor of an armed tool: a cross whose centre is the point that places, and the
/// tool's picture beside it, so that the engineer sees what the next click puts down.
QCursor ToolCursor(Code code) {
  const Instruction& info = InstructionOf(code);
  const QIcon icon =
      info.mnemonic.empty() || code == End || code == Set || code == Reset || code == SkipBlock
          ? InstructionIcon(code)
          : BoxIcon(Qs(info.mnemonic), {64, 32}, false);
  QPixmap picture(80, 48);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::white, 3));
  painter.drawLine(0, 8, 16, 8);
  painter.drawLine(8, 0, 8, 16);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(0, 8, 16, 8);
  painter.drawLine(8, 0, 8, 16);
  painter.setOpacity(0.85);
  painter.drawPixmap(14, 14, icon.pixmap(QSize(64, 32)));
  painter.end();
  return QCursor(picture, 8, 8);
}

}  // namespace orvek::ladder
