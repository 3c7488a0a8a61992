/*
 * Puts text set in a desktop font onto panel pixels without smoothing. Measuring and drawing both
 * build their font through FontOf and their string through Shown, so the two agree on size.
 * Drawing renders black on white into a scratch image of the area's size, then copies the dark
 * pixels to the canvas in the panel's own colour code.
 */
#include "plugins/common/pc_text.h"

#include <algorithm>
#include <cstdlib>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

namespace orvek::plugins {
namespace {

QFont FontOf(const LogicalFont& font, int zoomTenths) {
  QFont shown(QString::fromStdU16String(font.face));
  // The sign of the height is dropped and the zoom counts tenths: -16 at zoom 15 gives 240 / 10 =
  // 24 pixels. The floor of 1 is there because Qt does not accept a pixel size of zero.
  shown.setPixelSize(std::max(1, std::abs(font.height) * std::max(zoomTenths, 1) / 10));
  shown.setWeight(font.weight >= 600 ? QFont::Bold : QFont::Normal);
  shown.setStyleStrategy(QFont::NoAntialias);
  return shown;
}

QString Shown(std::u16string_view text) {
  // Line breaks stay but carriage returns go, so a CR LF pair makes one break.
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).remove(QChar('\r'));
}

}  // namespace

bool HasPcFonts() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

formats::FontSize NearestPanelFont(int height) {
  formats::FontSize nearest = formats::FontSize::Font5x7;
  for (const formats::FontSize size : formats::kFontSizes) {
    // Heights under 8 count as 8, and a font no taller than the one already held does not replace
    // it.
    if (raster::TextSize(size, 1).height <= std::max(height, 8) &&
        raster::TextSize(size, 1).height > raster::TextSize(nearest, 1).height) {
      nearest = size;
    }
  }
  return nearest;
}

PcTextMetrics MeasurePcText(const LogicalFont& font, int zoomTenths, std::u16string_view text) {
  const QFontMetrics metrics(FontOf(font, zoomTenths));
  QString one = Shown(text);
  one.remove(QChar('\n'));
  return {metrics.horizontalAdvance(one), metrics.height()};
}

void DrawPcText(const PluginCanvas& canvas, const EdgeRect& area, const raster::Rect& clip,
                const LogicalFont& font, int zoomTenths, std::u16string_view text,
                raster::Rgb colour, PcTextPlace place, std::optional<raster::Rgb> background) {
  if (area.Width() <= 0 || area.Height() <= 0) return;
  const QFont shown = FontOf(font, zoomTenths);
  int flags = Qt::AlignHCenter | Qt::TextWordWrap |
              (place == PcTextPlace::Centred ? Qt::AlignVCenter : Qt::AlignTop);
  // Lines more than the area holds start at its top, as a box of several lines draws them.
  const QRect needed = QFontMetrics(shown).boundingRect(QRect(0, 0, area.Width(), area.Height()),
                                                        flags, Shown(text));
  // Centring would push part of the overflow out above the area and lose the first lines.
  if (needed.height() > area.Height()) flags = (flags & ~Qt::AlignVCenter) | Qt::AlignTop;
  QImage image(area.Width(), area.Height(), QImage::Format_RGB32);
  if (image.isNull()) return;
  image.fill(Qt::white);
  QRect extent;
  {
    QPainter painter(&image);
    painter.setFont(shown);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, image.width(), image.height()), flags, Shown(text), &extent);
  }
  const raster::Rect within = clip.Intersection(area.Pixels());
  if (background && !extent.isEmpty()) {
    // QRect's right and bottom are the last pixels inside, as raster::Rect takes them: extent left
    // 3 and width 20 in an area at 10 fill columns 13 to 32. This comes before the ink, which it
    // would otherwise cover.
    const raster::Rect behind = raster::Rect{area.left + extent.left(), area.top + extent.top(),
                                             area.left + extent.right(), area.top + extent.bottom()}
                                    .Intersection(within);
    if (behind.Width() > 0 && behind.Height() > 0) canvas.Fill(behind, *background);
  }
  const raster::Colour ink = canvas.Code(colour);
  for (int y = 0; y < image.height(); ++y) {
    const int at = area.top + y;
    if (at < within.top || at > within.bottom) continue;
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int column = area.left + x;
      if (column < within.left || column > within.right || qGray(row[x]) >= 128) continue;
      canvas.canvas.Fill({column, at, column, at}, ink);
    }
  }
}

}  // namespace orvek::plugins
