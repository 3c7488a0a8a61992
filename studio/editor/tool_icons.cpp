#include "studio/editor/tool_icons.h"

#include <array>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "studio/editing/object_kinds.h"

namespace orvek::editor {
namespace {

namespace tool = editing::tool;

QPixmap Blank() {
  QPixmap picture(20, 20);
  picture.fill(Qt::transparent);
  return picture;
}

void Label(QPainter& painter, const QString& text, int size = 8) {
  QFont font = painter.font();
  font.setPixelSize(size);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, text);
}

}  // namespace

std::array<unsigned char, 8> PatternRows(int pattern) {
  switch (pattern) {
    case 5:
      return {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00};
    case 10:
      return {0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00};
    case 15:
      return {0x77, 0xFF, 0xFF, 0xFF, 0x77, 0xFF, 0xFF, 0xFF};
    case 20:
      return {0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF};
    case 25:
      return {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00};
    case 30:
      return {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    case 35:
      return {0xEE, 0xEE, 0xEE, 0x00, 0xEE, 0xEE, 0xEE, 0x00};
    case 40:
      return {0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE};
    case 45:
      return {0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77};
    default:
      return {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  }
}

QBrush CreateFillPatternBrush(int pattern, QColor ink, QColor paper) {
  QImage tile(8, 8, QImage::Format_RGB32);
  const auto rows = PatternRows(pattern);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool set = (rows[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
      tile.setPixel(x, y, (set ? paper : ink).rgb());
    }
  }
  return QBrush(tile);
}

QIcon PatternPicture(int pattern, QColor ink, QColor paper) {
  QPixmap picture(16, 16);
  QPainter painter(&picture);
  painter.fillRect(0, 0, 16, 16, CreateFillPatternBrush(pattern, ink, paper));
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, 15, 15);
  return picture;
}

QIcon CommandPicture(int id) {
  QPixmap picture = Blank();
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(QColor(0, 0, 96), 1.5));
  switch (id) {
    case tool::kSelector:
      painter.setBrush(Qt::black);
      painter.drawPolygon(QPolygon({QPoint(5, 3), QPoint(5, 16), QPoint(8, 13), QPoint(11, 18),
                                    QPoint(13, 17), QPoint(10, 12), QPoint(14, 12)}));
      break;
    case tool::kText:
      Label(painter, "T", 14);
      break;
    case tool::kDataEntry:
      Label(painter, "123", 7);
      painter.drawRect(1, 5, 17, 9);
      break;
    case tool::kDisplayData:
      Label(painter, "#.#", 8);
      break;
    case tool::kTime:
      painter.drawEllipse(3, 3, 14, 14);
      painter.drawLine(10, 10, 10, 5);
      painter.drawLine(10, 10, 14, 10);
      break;
    case tool::kDate:
      painter.drawRect(3, 4, 14, 13);
      painter.drawLine(3, 8, 17, 8);
      break;
    case tool::kAlarm:
      painter.drawPolygon(QPolygon({QPoint(10, 2), QPoint(18, 17), QPoint(2, 17)}));
      Label(painter, "!", 9);
      break;
    case tool::kRectangle:
      painter.drawRect(3, 5, 14, 10);
      break;
    case tool::kEllipse:
      painter.drawEllipse(2, 5, 16, 10);
      break;
    case tool::kRoundRectangle:
      painter.drawRoundedRect(3, 5, 14, 10, 4, 4);
      break;
    case tool::kLine:
      painter.drawLine(3, 16, 17, 4);
      break;
    case tool::kBitmap:
      painter.drawRect(2, 4, 16, 12);
      painter.drawPolyline(
          QPolygon({QPoint(3, 15), QPoint(8, 9), QPoint(11, 12), QPoint(14, 8), QPoint(17, 15)}));
      break;
    case tool::kBar:
      painter.drawRect(7, 2, 6, 16);
      painter.fillRect(8, 10, 5, 8, QColor(0, 0, 160));
      break;
    case tool::kBitButton:
      painter.setBrush(QColor(200, 200, 200));
      painter.drawRoundedRect(2, 5, 16, 10, 3, 3);
      break;
    case tool::kBitLamp:
      painter.setBrush(QColor(255, 200, 0));
      painter.drawEllipse(4, 4, 12, 12);
      break;
    case tool::kKeypad:
      for (int i = 0; i < 9; ++i) painter.drawRect(3 + (i % 3) * 5, 3 + (i / 3) * 5, 3, 3);
      break;
    case tool::kTextKeypad:
      Label(painter, "ABC", 7);
      painter.drawRect(1, 5, 17, 9);
      break;
    case tool::kTextWizard:
      Label(painter, "Aa", 10);
      break;
    case tool::kWordButton:
      Label(painter, "1|2", 8);
      painter.drawRoundedRect(1, 5, 17, 10, 3, 3);
      break;
    case tool::kWordLamp:
      Label(painter, "1|2", 8);
      painter.drawEllipse(1, 3, 17, 14);
      break;
    case tool::kMultibar:
      for (int i = 0; i < 3; ++i) painter.drawRect(3 + i * 5, 4 + i * 3, 3, 13 - i * 3);
      break;
    case tool::kMeter:
      painter.drawArc(2, 4, 16, 16, 0, 180 * 16);
      painter.drawLine(10, 12, 14, 6);
      break;
    case tool::kTrend:
    case tool::kHistoryTrend:
      painter.drawPolyline(
          QPolygon({QPoint(2, 15), QPoint(6, 9), QPoint(10, 12), QPoint(14, 5), QPoint(18, 8)}));
      if (id == tool::kHistoryTrend) painter.drawLine(2, 18, 18, 18);
      break;
    case 317:
      painter.drawRect(3, 3, 14, 14);
      break;
    case 319:
      painter.drawRect(2, 2, 16, 16);
      painter.drawRect(5, 5, 10, 10);
      break;
    case 103:
      Label(painter, "F", 12);
      break;
    case 129:
      Label(painter, "+", 16);
      break;
    case 121:
      Label(painter, "x", 14);
      break;
    case 122:
      painter.drawRect(2, 2, 11, 11);
      painter.drawRect(7, 7, 11, 11);
      break;
    case 120:
      Label(painter, "0", 12);
      break;
    case 130:
      Label(painter, "i", 14);
      break;
    case 152:
      for (int i = 0; i < 4; ++i) painter.drawRect(2 + (i % 2) * 9, 2 + (i / 2) * 9, 7, 7);
      break;
    case 144:
      Label(painter, "#", 14);
      break;
    case 171:
      painter.drawRect(4, 2, 12, 16);
      for (int y = 6; y < 16; y += 4) painter.drawLine(7, y, 13, y);
      break;
    case 116:
      painter.drawRoundedRect(3, 5, 14, 10, 2, 2);
      Label(painter, "F1", 7);
      break;
    case 143:
      Label(painter, QString::fromUtf8("\u00C4\u00DF"), 9);
      break;
    case 172:
      painter.drawEllipse(2, 2, 12, 12);
      painter.drawLine(13, 13, 18, 18);
      painter.drawLine(5, 8, 11, 8);
      painter.drawLine(8, 5, 8, 11);
      break;
    case 173:
      painter.drawEllipse(2, 2, 12, 12);
      painter.drawLine(13, 13, 18, 18);
      painter.drawLine(5, 8, 11, 8);
      break;
    case 128:
      for (int x = 3; x < 20; x += 4)
        for (int y = 3; y < 20; y += 4) painter.drawPoint(x, y);
      break;
    case 127:
      painter.setPen(QColor(128, 128, 128));
      for (int x = 2; x < 20; x += 6) {
        painter.drawLine(x, 2, x, 18);
        painter.drawLine(2, x, 18, x);
      }
      break;
    case 337:
      Label(painter, "\u21B6", 14);
      break;
    case 339:
      Label(painter, "\u21B7", 14);
      break;
    case 190:
      painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
      painter.drawRect(2, 2, 16, 16);
      break;
    case 154:
      Label(painter, "\u2702", 13);
      break;
    case 155:
      painter.drawRect(3, 3, 9, 11);
      painter.drawRect(7, 6, 9, 11);
      break;
    case 156:
      painter.drawRect(4, 4, 12, 14);
      painter.drawRect(7, 2, 6, 4);
      break;
    case 210:
      Label(painter, "\u270E", 13);
      break;
    case 232:
      painter.fillRect(8, 8, 10, 10, Qt::gray);
      painter.drawRect(2, 2, 10, 10);
      break;
    case 233:
      painter.drawRect(8, 8, 10, 10);
      painter.fillRect(2, 2, 10, 10, Qt::gray);
      break;
    case 341:
      painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
      painter.drawRect(1, 1, 18, 18);
      painter.setPen(Qt::black);
      painter.drawRect(4, 4, 5, 5);
      painter.drawRect(11, 11, 5, 5);
      break;
    case 343:
      painter.drawRect(4, 4, 5, 5);
      painter.drawRect(11, 11, 5, 5);
      break;
    case 115:
      painter.drawArc(3, 3, 14, 14, 90 * 16, -270 * 16);
      painter.drawLine(17, 10, 14, 7);
      break;
    case 191:
      painter.drawLine(2, 2, 18, 2);
      painter.drawRect(4, 3, 4, 10);
      painter.drawRect(11, 3, 4, 6);
      break;
    case 192:
      painter.drawLine(2, 18, 18, 18);
      painter.drawRect(4, 7, 4, 10);
      painter.drawRect(11, 11, 4, 6);
      break;
    case 193:
      painter.drawLine(18, 2, 18, 18);
      painter.drawRect(7, 4, 10, 4);
      painter.drawRect(11, 11, 6, 4);
      break;
    case 194:
      painter.drawLine(2, 2, 2, 18);
      painter.drawRect(3, 4, 10, 4);
      painter.drawRect(3, 11, 6, 4);
      break;
    case 195:
      painter.drawLine(2, 10, 18, 10);
      painter.drawRect(4, 5, 4, 10);
      painter.drawRect(11, 7, 4, 6);
      break;
    case 196:
      painter.drawLine(10, 2, 10, 18);
      painter.drawRect(5, 4, 10, 4);
      painter.drawRect(7, 11, 6, 4);
      break;
    case 414:
      for (int i = 0; i < 3; ++i) painter.drawRect(2 + i * 6, 7, 3, 6);
      break;
    case 415:
      for (int i = 0; i < 3; ++i) painter.drawRect(7, 2 + i * 6, 6, 3);
      break;
    case 416:
      painter.drawRect(3, 3, 14, 5);
      painter.drawRect(3, 12, 14, 5);
      break;
    case 420:
      painter.drawRect(3, 3, 5, 14);
      painter.drawRect(12, 3, 5, 14);
      break;
    case 418:
      painter.drawRect(3, 3, 6, 6);
      painter.drawRect(11, 11, 6, 6);
      break;
    default:
      Label(painter, QString::number(id), 6);
      break;
  }
  return picture;
}

}  // namespace orvek::editor
