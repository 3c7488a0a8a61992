#include "plugins/captioner/caption_drawing.h"

#include <algorithm>
#include <vector>

#include "plugins/common/pc_text.h"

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
  // The lines stand centred on the band as a block; more than the band holds start at its top,
  // as a box of several lines draws them, and those below its bottom are cut.
  const int block = static_cast<int>(lines.size()) * cell.height;
  const int room = band.bottom - band.top;
  int y = band.centred && block <= room ? band.top + (room - block) / 2 : band.top;
  for (const std::u16string& line : lines) {
    const int lineWidth = plugins::TextWidth(line, font);
    inside.Text({rect.left + (rect.Width() - lineWidth) / 2, y}, plugins::PanelText(line), font,
                s.textColour);
    y += cell.height;
  }
}

/// A PC font's text, broken and centred as the panel fonts' are.
void DrawPcText(const plugins::PluginCanvas& canvas, const plugins::EdgeRect& rect, int zoom,
                const UnicodeTextAttributes& s, std::u16string_view text) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  const plugins::PcTextMetrics metrics = plugins::MeasurePcText(s.textFont, zoom, text);
  const TextBand band = BandOf(rect, metrics.width, metrics.height, LineFeeds(text));
  plugins::DrawPcText(canvas, {rect.left, band.top, rect.right, band.bottom}, rect.Pixels(),
                      s.textFont, zoom, text, s.textColour,
                      band.centred ? plugins::PcTextPlace::Centred : plugins::PcTextPlace::Top);
}

}  // namespace

CaptionFont SelectCaptionFont(const UnicodeTextAttributes& s, int zoom) {
  if (s.fontKind != FontKind::PcFont) return {.pc = false, .panel = PanelFontOf(s.fontKind)};
  if (plugins::HasPcFonts()) return {.pc = true, .panel = formats::FontSize::Font5x7};
  return {.pc = false,
          .panel = plugins::NearestPanelFont(std::abs(s.textFont.height) * std::max(zoom, 1) / 10)};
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
