#include "platform/ui/command_icons.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace orvek::ui {
namespace {

// The drawings are on a square of 32 by 32 units, scaled to the size asked for.
using Drawing = std::function<void(QPainter&)>;

const QColor kInk(40, 52, 72);
const QColor kBlue(52, 120, 200);
const QColor kPaper(250, 250, 246);
const QColor kAmber(232, 168, 40);
const QColor kGreen(60, 150, 90);
const QColor kRed(200, 60, 50);

QPen Outline(double width = 1.6) {
  QPen pen(kInk, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

void Page(QPainter& p) {
  QPainterPath page;
  page.moveTo(7, 3);
  page.lineTo(20, 3);
  page.lineTo(26, 9);
  page.lineTo(26, 29);
  page.lineTo(7, 29);
  page.closeSubpath();
  p.setPen(Outline());
  p.setBrush(kPaper);
  p.drawPath(page);
  p.drawPolyline(QPolygonF({{20, 3}, {20, 9}, {26, 9}}));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
  p.setPen(QPen(colour, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(from, to);
  const double dy = to.y() > from.y() ? -5 : 5;
  p.drawPolyline(QPolygonF({{to.x() - 5, to.y() + dy}, to, {to.x() + 5, to.y() + dy}}));
}

void Panel(QPainter& p, QRectF body) {
  p.setPen(Outline());
  p.setBrush(QColor(70, 80, 96));
  p.drawRoundedRect(body, 2.5, 2.5);
  p.setBrush(QColor(120, 200, 230));
  p.setPen(Qt::NoPen);
  p.drawRect(body.adjusted(3, 3, -3, -6));
}

const std::map<std::string, Drawing, std::less<>>& Drawings() {
  static const std::map<std::string, Drawing, std::less<>> drawings = {
      {"new",
       [](QPainter& p) {
         Page(p);
         p.setPen(QPen(kAmber, 2.4, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(16.5, 13), QPointF(16.5, 23));
         p.drawLine(QPointF(11.5, 18), QPointF(21.5, 18));
       }},
      {"open",
       [](QPainter& p) {
         p.setPen(Outline());
         p.setBrush(QColor(214, 170, 80));
         p.drawPolygon(QPolygonF({{3, 8}, {12, 8}, {14, 11}, {27, 11}, {27, 27}, {3, 27}}));
         p.setBrush(kAmber);
         p.drawPolygon(QPolygonF({{3, 27}, {8, 15}, {31, 15}, {27, 27}}));
       }},
      {"save",
       [](QPainter& p) {
         p.setPen(Outline());
         p.setBrush(kBlue);
         p.drawPolygon(QPolygonF({{4, 4}, {24, 4}, {28, 8}, {28, 28}, {4, 28}}));
         p.setBrush(kPaper);
         p.drawRect(QRectF(9, 4, 13, 8));
         p.drawRect(QRectF(8, 17, 16, 11));
         p.setPen(QPen(kInk, 1.2));
         p.drawLine(QPointF(11, 21), QPointF(21, 21));
         p.drawLine(QPointF(11, 24), QPointF(21, 24));
       }},
      {"network",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 2));
         p.drawLine(QPointF(16, 11), QPointF(16, 17));
         p.drawLine(QPointF(7, 17), QPointF(25, 17));
         p.drawLine(QPointF(7, 17), QPointF(7, 21));
         p.drawLine(QPointF(25, 17), QPointF(25, 21));
         p.setPen(Outline());
         p.setBrush(kBlue);
         p.drawRoundedRect(QRectF(10, 3, 12, 8), 1.5, 1.5);
         p.setBrush(kGreen);
         p.drawRoundedRect(QRectF(2, 21, 10, 8), 1.5, 1.5);
         p.drawRoundedRect(QRectF(20, 21, 10, 8), 1.5, 1.5);
       }},
      {"tags",
       [](QPainter& p) {
         p.setPen(Outline());
         p.setBrush(kAmber);
         p.drawPolygon(QPolygonF({{4, 16}, {14, 5}, {28, 5}, {28, 27}, {14, 27}}));
         p.setBrush(kPaper);
         p.drawEllipse(QPointF(12, 16), 2.6, 2.6);
         p.setPen(QPen(kInk, 1.6));
         p.drawLine(QPointF(18, 12), QPointF(25, 12));
         p.drawLine(QPointF(18, 16), QPointF(25, 16));
         p.drawLine(QPointF(18, 20), QPointF(23, 20));
       }},
      {"screens",
       [](QPainter& p) {
         p.setPen(Outline());
         p.setBrush(QColor(70, 80, 96));
         p.drawRoundedRect(QRectF(3, 4, 26, 19), 2, 2);
         p.setBrush(QColor(120, 200, 230));
         p.setPen(Qt::NoPen);
         p.drawRect(QRectF(6, 7, 20, 13));
         p.setBrush(kAmber);
         p.drawRect(QRectF(8, 9, 7, 4));
         p.setBrush(kGreen);
         p.drawRect(QRectF(17, 14, 7, 4));
         p.setPen(Outline());
         p.drawLine(QPointF(16, 23), QPointF(16, 27));
         p.drawLine(QPointF(10, 28), QPointF(22, 28));
       }},
      {"alarms",
       [](QPainter& p) {
         QPainterPath bell;
         bell.moveTo(6, 24);
         bell.cubicTo(9, 21, 8, 15, 9, 12);
         bell.cubicTo(10, 6, 22, 6, 23, 12);
         bell.cubicTo(24, 15, 23, 21, 26, 24);
         bell.closeSubpath();
         p.setPen(Outline());
         p.setBrush(kRed);
         p.drawPath(bell);
         p.setBrush(kInk);
         p.drawEllipse(QPointF(16, 26.5), 2.4, 2.4);
         p.drawLine(QPointF(16, 4), QPointF(16, 7));
       }},
      {"tasks",
       [](QPainter& p) {
         Page(p);
         for (int row = 0; row < 4; ++row) {
           const double y = 12 + row * 4.5;
           p.setPen(QPen(kGreen, 2, Qt::SolidLine, Qt::RoundCap));
           p.drawPolyline(QPolygonF({{10, y}, {11.5, y + 1.5}, {14, y - 1.5}}));
           p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap));
           p.drawLine(QPointF(16, y), QPointF(23, y));
         }
       }},
      {"settings",
       [](QPainter& p) {
         p.setPen(Outline());
         p.setBrush(QColor(150, 160, 176));
         QPainterPath gear;
         constexpr int kTeeth = 8;
         for (int tooth = 0; tooth < kTeeth * 2; ++tooth) {
           const double angle = tooth * std::numbers::pi / kTeeth;
           const double radius = tooth % 2 == 0 ? 13 : 9.5;
           const QPointF at(16 + radius * std::cos(angle), 16 + radius * std::sin(angle));
           tooth == 0 ? gear.moveTo(at) : gear.lineTo(at);
         }
         gear.closeSubpath();
         p.drawPath(gear);
         p.setBrush(kPaper);
         p.drawEllipse(QPointF(16, 16), 4, 4);
       }},
      {"download",
       [](QPainter& p) {
         Panel(p, QRectF(4, 16, 24, 14));
         Arrow(p, QPointF(16, 2), QPointF(16, 16), kGreen);
       }},
      {"upload",
       [](QPainter& p) {
         Panel(p, QRectF(4, 16, 24, 14));
         Arrow(p, QPointF(16, 15), QPointF(16, 2), kBlue);
       }},
      {"memory",
       [](QPainter& p) {
         p.setPen(Outline());
         p.setBrush(kGreen);
         p.drawRect(QRectF(6, 8, 20, 16));
         p.setPen(QPen(kInk, 1.6));
         for (int pin = 0; pin < 4; ++pin) {
           const double x = 9 + pin * 4.7;
           p.drawLine(QPointF(x, 4), QPointF(x, 8));
           p.drawLine(QPointF(x, 24), QPointF(x, 28));
         }
         p.setBrush(kAmber);
         p.setPen(Qt::NoPen);
         p.drawRect(QRectF(9, 11, 9, 10));
       }},
      {"cut",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(11, 3), QPointF(20, 20));
         p.drawLine(QPointF(21, 3), QPointF(12, 20));
         p.setPen(Outline(2));
         p.setBrush(kPaper);
         p.drawEllipse(QPointF(9.5, 24.5), 4.5, 4.5);
         p.drawEllipse(QPointF(22.5, 24.5), 4.5, 4.5);
         p.setBrush(kRed);
         p.setPen(Qt::NoPen);
         p.drawEllipse(QPointF(16, 11.5), 1.6, 1.6);
       }},
      {"copy",
       [](QPainter& p) {
         p.setPen(Outline());
         p.setBrush(kPaper);
         p.drawRect(QRectF(4, 3, 15, 19));
         p.setBrush(QColor(220, 232, 248));
         p.drawRect(QRectF(13, 10, 15, 19));
         p.setPen(QPen(kBlue, 1.4, Qt::SolidLine, Qt::RoundCap));
         for (const double y : {15.0, 19.0, 23.0}) p.drawLine(QPointF(16, y), QPointF(25, y));
       }},
      {"paste",
       [](QPainter& p) {
         p.setPen(Outline());
         p.setBrush(QColor(176, 124, 64));
         p.drawRoundedRect(QRectF(4, 5, 20, 24), 2, 2);
         p.setBrush(QColor(150, 160, 176));
         p.drawRoundedRect(QRectF(9, 2.5, 10, 5), 1.5, 1.5);
         p.setBrush(kPaper);
         p.drawRect(QRectF(13, 12, 15, 18));
         p.setPen(QPen(kBlue, 1.4, Qt::SolidLine, Qt::RoundCap));
         for (const double y : {17.0, 21.0, 25.0}) p.drawLine(QPointF(16, y), QPointF(25, y));
       }},
      {"compile",
       [](QPainter& p) {
         // A rung turned into code: a contact and a coil above, a tick of success below.
         p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::FlatCap));
         p.drawLine(QPointF(2, 9), QPointF(10, 9));
         p.drawLine(QPointF(10, 4), QPointF(10, 14));
         p.drawLine(QPointF(14, 4), QPointF(14, 14));
         p.drawLine(QPointF(14, 9), QPointF(19, 9));
         p.drawArc(QRectF(19, 4, 6, 10), 120 * 16, 120 * 16);
         p.drawArc(QRectF(21, 4, 6, 10), -60 * 16, 120 * 16);
         p.drawLine(QPointF(27, 9), QPointF(30, 9));
         p.setPen(QPen(kGreen, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.drawPolyline(QPolygonF({{8, 22}, {14, 28}, {25, 17}}));
       }},
      {"comments",
       [](QPainter& p) {
         QPainterPath bubble;
         bubble.addRoundedRect(QRectF(3, 4, 26, 18), 4, 4);
         QPainterPath tail;
         tail.moveTo(9, 21);
         tail.lineTo(8, 29);
         tail.lineTo(16, 21);
         tail.closeSubpath();
         p.setPen(Outline());
         p.setBrush(QColor(255, 240, 180));
         p.drawPath(bubble.united(tail));
         p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(8, 10), QPointF(24, 10));
         p.drawLine(QPointF(8, 15), QPointF(20, 15));
       }},
      {"back",
       [](QPainter& p) {
         p.setPen(QPen(kBlue, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.drawPolyline(QPolygonF({{13, 7}, {5, 15}, {13, 23}}));
         QPainterPath turn;
         turn.moveTo(5, 15);
         turn.lineTo(19, 15);
         turn.cubicTo(25, 15, 28, 19, 28, 23);
         turn.lineTo(28, 27);
         p.setBrush(Qt::NoBrush);
         p.drawPath(turn);
       }},
      {"exit",
       [](QPainter& p) {
         p.setPen(Outline());
         p.setBrush(QColor(214, 170, 80));
         p.drawRect(QRectF(5, 3, 14, 26));
         p.setBrush(kInk);
         p.drawEllipse(QPointF(15.5, 16), 1.2, 1.2);
         p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.drawLine(QPointF(17, 16), QPointF(29, 16));
         p.drawPolyline(QPolygonF({{24, 11}, {29, 16}, {24, 21}}));
       }},
      {"keys",
       [](QPainter& p) {
         p.setPen(Outline());
         for (const QPointF at : {QPointF(3, 5), QPointF(17, 5), QPointF(3, 18), QPointF(17, 18)}) {
           p.setBrush(QColor(225, 228, 235));
           p.drawRoundedRect(QRectF(at, QSizeF(12, 10)), 2, 2);
         }
         p.setBrush(kAmber);
         p.drawRoundedRect(QRectF(17, 18, 12, 10), 2, 2);
       }},
      {"logger",
       [](QPainter& p) {
         p.setPen(Outline());
         p.setBrush(kPaper);
         p.drawRect(QRectF(3, 4, 26, 24));
         p.setPen(QPen(kBlue, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         p.drawPolyline(QPolygonF({{6, 22}, {11, 15}, {16, 18}, {21, 9}, {26, 12}}));
         p.setPen(QPen(kInk, 1.2));
         for (const double y : {8.0, 14.0, 20.0}) p.drawLine(QPointF(3, y + 5), QPointF(5, y + 5));
       }},
      {"analog",
       [](QPainter& p) {
         p.setPen(Outline());
         p.setBrush(kPaper);
         QPainterPath dial;
         dial.moveTo(3, 24);
         dial.arcTo(QRectF(3, 6, 26, 36), 180, -180);
         dial.closeSubpath();
         p.drawPath(dial);
         p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(16, 24), QPointF(23, 12));
         p.setPen(Outline());
         p.setBrush(kInk);
         p.drawEllipse(QPointF(16, 24), 2, 2);
       }},
      // The small buttons that step an address or move a task up or down, and remove a task.
      {"stepUp",
       [](QPainter& p) {
         p.setPen(Outline(1.2));
         p.setBrush(kInk);
         p.drawPolygon(QPolygonF({{16, 7}, {27, 23}, {5, 23}}));
       }},
      {"stepDown",
       [](QPainter& p) {
         p.setPen(Outline(1.2));
         p.setBrush(kInk);
         p.drawPolygon(QPolygonF({{5, 9}, {27, 9}, {16, 25}}));
       }},
      {"remove",
       [](QPainter& p) {
         p.setPen(QPen(kRed, 4.5, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(7, 7), QPointF(25, 25));
         p.drawLine(QPointF(25, 7), QPointF(7, 25));
       }},
      {"help",
       [](QPainter& p) {
         p.setPen(Outline());
         p.setBrush(kBlue);
         p.drawEllipse(QPointF(16, 16), 13, 13);
         QFont font = p.font();
         font.setBold(true);
         font.setPixelSize(19);
         p.setFont(font);
         p.setPen(Qt::white);
         p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, "?");
       }},
  };
  return drawings;
}

QPixmap Draw(const Drawing& drawing, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(size / 32.0, size / 32.0);
  drawing(painter);
  return pixmap;
}

QIcon IconOf(const Drawing& drawing) {
  QIcon icon;
  for (const int size : {16, 24, 32, 48}) icon.addPixmap(Draw(drawing, size));
  return icon;
}

}  // namespace

QIcon CommandIcon(std::string_view name) {
  const auto& drawings = Drawings();
  const auto found = drawings.find(name);
  return found == drawings.end() ? QIcon() : IconOf(found->second);
}

QIcon ProgramIcon() {
  return IconOf([](QPainter& p) {
    Panel(p, QRectF(2, 4, 28, 24));
    p.setBrush(kAmber);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(7, 9, 8, 5));
    p.setBrush(kGreen);
    p.drawRect(QRectF(17, 14, 8, 5));
  });
}

}  // namespace orvek::ui
