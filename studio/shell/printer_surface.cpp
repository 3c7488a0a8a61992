#include "studio/shell/printer_surface.h"

#include <QCoreApplication>
#include <QImage>
#include <QPrinter>

#include "platform/ui/shown_text.h"
#include "studio/editor/screen_picture.h"

namespace orvek::studio {

namespace {
// Arial's metrics, in the font that stands in for it.
constexpr const char* kReportFont = "Liberation Sans";
constexpr int kReportPoints = 10;
}  // namespace

PrinterSurface::PrinterSurface(QPrinter& printer, const model::Application& app,
                               const Path& workingFolder, std::function<bool()> aborted)
    : printer_(printer),
      app_(app),
      panelFonts_(workingFolder),
      aborted_(std::move(aborted)),
      body_(kReportFont, kReportPoints) {}

PrinterSurface::~PrinterSurface() {
  if (painter_.isActive()) painter_.end();
}

PageMetrics PrinterSurface::Metrics() const {
  const QFontMetrics metrics(body_, &printer_);
  const QRect paint = printer_.pageLayout().paintRectPixels(printer_.resolution());
  return {.lineHeight = std::max(1, metrics.height() + metrics.leading()),
          .charWidth = std::max(1, metrics.averageCharWidth()),
          .horizontalResolution = printer_.width(),
          .verticalResolution = printer_.height(),
          .x0 = paint.left(),
          .y0 = paint.top()};
}

void PrinterSurface::StartDocument(std::string_view name) {
  if (painter_.isActive()) return;
  printer_.setDocName(QString::fromUtf8(name.data(), qsizetype(name.size())));
  painter_.begin(&printer_);
}

void PrinterSurface::StartPage() {
  if (pages_++ > 0) printer_.newPage();
}

QFont PrinterSurface::FontOf(Face face) const {
  if (face == Face::Body) return body_;
  QFont title(kReportFont, kReportPoints);
  title.setUnderline(true);
  title.setWeight(face == Face::FirstTitle ? QFont::Normal : QFont::Medium);
  return title;
}

void PrinterSurface::Text(int x, int y, std::string_view text, Face face) {
  const QFont font = FontOf(face);
  painter_.setFont(font);
  painter_.setPen(Qt::black);
  painter_.drawText(QPoint(x, y + QFontMetrics(font, &printer_).ascent()), ui::ShownText(text));
}

void PrinterSurface::WrappedText(int x, int y, int width, int height, std::string_view text) {
  painter_.setFont(body_);
  painter_.setPen(Qt::black);
  painter_.drawText(QRect(x, y, width, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                    ui::ShownText(text));
}

void PrinterSurface::ScreenPicture(const model::Screen& screen, int x, int y, int width,
                                   int height) {
  const std::optional<model::DisplayGeometry> display = app_.Geometry();
  if (!display) return;
  // At 2:1 on white, framed in black, as the printed block has always been.
  QImage picture(2 * display->width + 5, 2 * display->height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter draw(&picture);
    draw.drawImage(0, 0, editor::ScreenImage(app_, screen, 20, panelFonts_.Get()));
    draw.setPen(Qt::black);
    draw.drawRect(picture.rect().adjusted(0, 0, -1, -1));
  }
  painter_.drawImage(QRect(x, y, width, height), picture);
}

bool PrinterSurface::Aborted() {
  // The window that stops the printing is served between the lines.
  QCoreApplication::processEvents();
  return aborted_ && aborted_();
}

void PrinterSurface::Finish() {
  if (!painter_.isActive()) return;
  if (Aborted()) printer_.abort();
  painter_.end();
}

}  // namespace orvek::studio
