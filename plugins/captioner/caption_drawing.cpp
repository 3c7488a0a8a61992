#include "plugins/captioner/caption_drawing.h"

#include <algorithm>
#include <vector>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

namespace orvek::captioner {
namespace {

/// The text as one line would show it: without its line breaks.
std::u16string OneLine(std::u16string_view text) {
  std::u16string line;
  for (const char16_t c : text) {
    if (c != u'\r' && c != u'\n') line.push_back(c);
  }
  return line;
}

int LineFeeds(std::u16string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), u'\n'));
}

/// The text broken as an edit control breaks it: at its line breaks, and before a word that
/// would pass the width; a word wider than the whole width is cut.
std::vector<std::u16string> BrokenLines(std::u16string_view text, int width, int charWidth) {
  const int fits = std::max(1, width / std::max(1, charWidth));
  std::vector<std::u16string> lines;
  std::u16string line;
  std::u16string word;
  const auto endWord = [&] {
    while (!word.empty()) {
      const std::size_t room = static_cast<std::size_t>(fits);
      const std::size_t needed = line.empty() ? word.size() : line.size() + 1 + word.size();
      if (needed <= room) {
        if (!line.empty()) line.push_back(u' ');
        line += word;
        word.clear();
      } else if (!line.empty()) {
        lines.push_back(line);
        line.clear();
      } else {
        lines.push_back(word.substr(0, room));
        word.erase(0, room);
      }
    }
  };
  for (const char16_t c : text) {
    if (c == u'\r') continue;
    if (c == u'\n') {
      endWord();
      lines.push_back(line);
      line.clear();
    } else if (c == u' ') {
      endWord();
    } else {
      word.push_back(c);
    }
  }
  endWord();
  lines.push_back(line);
  return lines;
}

struct TextBand {
  int top = 0;
  int bottom = 0;
  bool centred = false;
};

/// Where the text goes: a band of whole lines centred on the rectangle and held within it, or,
/// when one line is higher than the rectangle, one line centred on it.
TextBand BandOf(const plugins::EdgeRect& rect, int textWidth, int lineHeight, int lineFeeds) {
  const int width = rect.Width();
  const int height = rect.Height();
  const int middle = (rect.top + rect.bottom) / 2;
  if (lineHeight < height) {
    int h = lineHeight * LineCount(textWidth, width, lineFeeds);
    h = std::max(h, lineHeight);
    h += h % 2;
    const int top = std::max(middle - h / 2, rect.top);
    return {top, std::min(top + h, rect.bottom), true};
  }
  const int top = middle - lineHeight / 2;
  return {top, top + lineHeight, false};
}

void DrawPanelText(const plugins::PluginCanvas& canvas, const plugins::EdgeRect& rect,
                   const UnicodeTextAttributes& s, std::u16string_view text,
                   formats::FontSize font) {
  const raster::Size cell = raster::TextSize(font, 1);
  const std::u16string one = OneLine(text);
  const int width = plugins::TextWidth(one, font);
  const TextBand band = BandOf(rect, width, cell.height, LineFeeds(text));
  const std::vector<std::u16string> lines = BrokenLines(text, rect.Width(), cell.width);
  const raster::Rect clip =
      plugins::EdgeRect{rect.left, band.top, rect.right, band.bottom}.Pixels().Intersection(
          rect.Pixels());
  const plugins::PluginCanvas inside = canvas.Within(clip);
  // Lines that the band cannot hold whole are centred on it as a block, as the text is.
  const int block = static_cast<int>(lines.size()) * cell.height;
  int y = band.centred ? band.top + (band.bottom - band.top - block) / 2 : band.top;
  for (const std::u16string& line : lines) {
    const int lineWidth = plugins::TextWidth(line, font);
    inside.Text({rect.left + (rect.Width() - lineWidth) / 2, y}, plugins::PanelText(line), font,
                s.textColour);
    y += cell.height;
  }
}

/// The panel font nearest a PC font's height, for a program without the desktop's fonts.
formats::FontSize NearestPanelFont(int height) {
  formats::FontSize nearest = formats::FontSize::Font5x7;
  for (const formats::FontSize size : formats::kFontSizes) {
    if (raster::TextSize(size, 1).height <= std::max(height, 8) &&
        raster::TextSize(size, 1).height > raster::TextSize(nearest, 1).height) {
      nearest = size;
    }
  }
  return nearest;
}

/// A PC font's text, drawn by the desktop without smoothing and laid on the panel's pixels in the
/// text's colour.
void DrawPcText(const plugins::PluginCanvas& canvas, const plugins::EdgeRect& rect, int zoom,
                const UnicodeTextAttributes& s, std::u16string_view text) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  QFont font(QString::fromStdU16String(s.textFont.face));
  const int pixels = std::abs(s.textFont.height) * zoom / 10;
  font.setPixelSize(std::max(1, pixels));
  font.setWeight(s.textFont.weight >= 600 ? QFont::Bold : QFont::Normal);
  font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(font);
  const QString whole = QString::fromStdU16String(std::u16string(text));
  const QString one = QString::fromStdU16String(OneLine(text));
  const TextBand band =
      BandOf(rect, metrics.horizontalAdvance(one), metrics.height(), LineFeeds(text));
  QImage image(rect.Width(), band.bottom - band.top, QImage::Format_RGB32);
  if (image.isNull()) return;
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString shown = QString(whole).remove(QChar('\r'));
    painter.drawText(
        QRect(0, 0, image.width(), image.height()),
        Qt::AlignHCenter | (band.centred ? Qt::AlignVCenter : Qt::AlignTop) | Qt::TextWordWrap,
        shown);
  }
  const raster::Rect clip = rect.Pixels();
  const raster::Colour ink = canvas.Code(s.textColour);
  for (int y = 0; y < image.height(); ++y) {
    const int at = band.top + y;
    if (at < clip.top || at > clip.bottom) continue;
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(row[x]) < 128) canvas.canvas.Fill({rect.left + x, at, rect.left + x, at}, ink);
    }
  }
}

}  // namespace

CaptionFont SelectCaptionFont(const UnicodeTextAttributes& s, int zoom) {
  if (s.fontKind != FontKind::PcFont) return {.pc = false, .panel = PanelFontOf(s.fontKind)};
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    return {.pc = true, .panel = formats::FontSize::Font5x7};
  }
  // A program that shows no windows has no PC fonts to draw with.
  return {.pc = false,
          .panel = NearestPanelFont(std::abs(s.textFont.height) * std::max(zoom, 1) / 10)};
}

formats::FontSize PanelFontOf(FontKind kind) {
  switch (kind) {
    case FontKind::Panel7x14:
      return formats::FontSize::Font7x14;
    case FontKind::Panel10x14:
      return formats::FontSize::Font10x14;
    case FontKind::Panel20x28:
      return formats::FontSize::Font20x28;
    default:
      return formats::FontSize::Font5x7;
  }
}

int LineCount(int textWidth, int width, int lineFeeds) {
  // A rectangle without width holds one line a line feed.
  if (width <= 0) return 1 + lineFeeds;
  return textWidth / width + (textWidth % width != 0 ? 1 : 0) + lineFeeds;
}

void DrawCaptionText(const plugins::PluginCanvas& canvas, int zoom, const plugins::EdgeRect& rect,
                     int language, const UnicodeTextAttributes& s) {
  const raster::Rect area = rect.Pixels();
  if (area.Width() <= 0 || area.Height() <= 0) return;
  const raster::Brush back{canvas.Code(s.backColour)};
  raster::DrawRectangle(canvas.canvas, area,
                        canvas.Code(s.borderOn ? s.borderColour : s.backColour), back);
  const std::u16string& text = s.TextIn(language);
  const CaptionFont font = SelectCaptionFont(s, zoom);
  if (font.pc) {
    DrawPcText(canvas, rect, zoom, s, text);
  } else {
    DrawPanelText(canvas, rect, s, text, font.panel);
  }
}

void DisplayCaptioner_Object_Screen(int left, int top, int right, int bottom,
                                    const plugins::PluginCanvas& canvas, int zoom,
                                    const UnicodeTextAttributes& settings) {
  DrawCaptionText(canvas, zoom, {left, top, right, bottom}, settings.previewLanguage, settings);
}

}  // namespace orvek::captioner
