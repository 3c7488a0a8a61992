/*
 * Draws a page's object into a panel-pixel surface at each paint and shows the part inside the
 * preview's area. Picture runs the page's painter and translates the codes; paintEvent puts the
 * result on the widget, and a left click goes back to the page in its own coordinates. Nothing is
 * cached, so update() is enough to show changed settings.
 */
#include "plugins/common/pages/panel_preview.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "raster/pixel_image.h"

namespace orvek::plugins {

PanelPreview::PanelPreview(const raster::Rect& area, raster::ColourModel colours, Painter paint,
                           QWidget* parent)
    : QWidget(parent), area_(area), colours_(colours), paint_(std::move(paint)) {
  setFixedSize(area.Width(), area.Height());
  // Qt then skips erasing the background, which holds as long as the picture covers the whole
  // widget; the fixed size sees to that.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage PanelPreview::Picture() const {
  // The surface reaches from the page's origin, so that the routines draw at page coordinates.
  raster::PixelImage pixels({area_.right + 1, area_.bottom + 1}, raster::kBlack);
  paint_({raster::Canvas(pixels, area_), colours_});
  QImage image(area_.Width(), area_.Height(), QImage::Format_RGB32);
  for (int y = 0; y < area_.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < area_.Width(); ++x) {
      const raster::Rgb rgb =
          raster::PaletteIndexToRgb(colours_, pixels.At(area_.left + x, area_.top + y));
      line[x] = qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb));
    }
  }
  return image;
}

void PanelPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Picture());
}

void PanelPreview::mousePressEvent(QMouseEvent* event) {
  // Other buttons, and clicks with no handler set, take Qt's default route.
  if (event->button() != Qt::LeftButton || !clicked_) return QWidget::mousePressEvent(event);
  const QPoint at = event->position().toPoint();
  // The inverse of the offset in Picture: with an area starting at (34, 33), a click at (10, 5) is
  // reported as (44, 38).
  clicked_({area_.left + at.x(), area_.top + at.y()});
}

QGroupBox* NewPreviewGroup(PanelPreview& preview, QWidget& page, QWidget* note) {
  auto* group = new QGroupBox("Preview", &page);
  auto* column = new QVBoxLayout(group);
  column->addWidget(&preview);
  if (note != nullptr) column->addWidget(note);
  auto* update = new QPushButton("Update Preview", group);
  update->setObjectName("updatePreview");
  column->addWidget(update, 0, Qt::AlignRight);
  column->addStretch();
  // Naming the preview as context ends the connection when the preview is destroyed.
  QObject::connect(update, &QPushButton::clicked, &preview, [&preview] { preview.update(); });
  return group;
}

QVBoxLayout* PreviewBesideControls(QWidget& page, PanelPreview& preview) {
  auto* layout = new QHBoxLayout(&page);
  layout->addWidget(NewPreviewGroup(preview, page));
  auto* controls = new QVBoxLayout;
  layout->addLayout(controls);
  return controls;
}

}  // namespace orvek::plugins
