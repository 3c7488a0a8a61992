/*
 * Drawing calls are stored as steps, grouped by page, and replayed onto one QPrinter when Finish
 * is called. StartPage opens a page, the drawing methods add to the last one, and Finish paints
 * them in order. Positions are in printer pixels. As the steps run later, they hold their own
 * copies of the fonts, texts and pictures they draw.
 */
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

// The two resolution fields carry the page's width and height in pixels, not dots per inch. The
// character width is at least 1 because the report divides by it.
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

// The report is one job, named by its first document.
void PrinterSurface::StartDocument(std::string_view name) {
  if (name_.isEmpty()) name_ = QString::fromUtf8(name.data(), qsizetype(name.size()));
}

void PrinterSurface::StartPage() { pages_.emplace_back(); }

void PrinterSurface::Draw(Step step) {
  // A step drawn before the first StartPage opens a page itself, since back() needs one.
  if (pages_.empty()) pages_.emplace_back();
  pages_.back().push_back(std::move(step));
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
  // drawText places a point on the baseline, so the ascent is added to make y the top of the line:
  // y 100 with an ascent of 30 draws at 130.
  const QPoint at(x, y + QFontMetrics(font, &printer_).ascent());
  Draw([font, at, shown = ui::ShownText(text)](QPainter& painter) {
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(at, shown);
  });
}

void PrinterSurface::WrappedText(int x, int y, int width, int height, std::string_view text) {
  Draw([font = body_, box = QRect(x, y, width, height),
        shown = ui::ShownText(text)](QPainter& painter) {
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
  });
}

void PrinterSurface::ScreenPicture(const model::Screen& screen, int x, int y, int width,
                                   int height) {
  const std::optional<model::DisplayGeometry> display = app_.Geometry();
  if (!display) return;
  // At 2:1 on white, framed in black, as the printed block has always been.
  QImage picture(2 * display->width + 5, 2 * display->height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    // The inner block ends this painter before the finished picture is copied into the step.
    QPainter draw(&picture);
    draw.drawImage(0, 0, editor::ScreenImage(app_, screen, 20, panelFonts_.Get()));
    draw.setPen(Qt::black);
    // A one-pixel outline covers one pixel more than the rectangle's size, so it is shrunk by one
    // to keep the right and bottom edges inside the picture.
    draw.drawRect(picture.rect().adjusted(0, 0, -1, -1));
  }
  Draw([box = QRect(x, y, width, height), picture](QPainter& painter) {
    painter.drawImage(box, picture);
  });
}

bool PrinterSurface::Aborted() {
  // The window that stops the printing is served between the lines.
  QCoreApplication::processEvents();
  return aborted_ && aborted_();
}

void PrinterSurface::Finish() {
  // The pages are taken out of the member first, so a second Finish has nothing to print.
  std::vector<std::vector<Step>> pages = std::move(pages_);
  pages_.clear();
  // A stopped job never reaches the printer: nothing of it is printed.
  if (pages.empty() || Aborted()) return;
  printer_.setDocName(name_);
  QPainter painter;
  if (!painter.begin(&printer_)) return;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    // The painter begins on the first sheet, so a new page is asked for from the second one on.
    if (page > 0) printer_.newPage();
    for (const Step& step : pages[page]) step(painter);
  }
  painter.end();
}

}  // namespace orvek::studio
