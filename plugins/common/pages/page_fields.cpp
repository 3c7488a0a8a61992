#include "plugins/common/pages/page_fields.h"

#include <cmath>
#include <cstdlib>

#include <QComboBox>
#include <QFontDialog>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>

#include "platform/os/keyboard.h"
#include "plugins/common/language_layouts.h"
#include "plugins/common/pages/colour_button.h"
#include "raster/pixel_image.h"

namespace orvek::plugins {

QString ShownText(const std::string& text) { return QString::fromStdString(text); }

QString ShownText(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string TypedText(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QLineEdit* PageBox(QWidget* parent, const char* name, int length) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setMaxLength(length);
  box->setMaximumWidth(length > 12 ? 180 : 110);
  return box;
}

ColourButton* PageColour(QWidget* parent, const char* name) {
  auto* button = new ColourButton(parent);
  button->setObjectName(name);
  return button;
}

QString ValueText(ValueType type, double value) {
  return ShownText(
      type == ValueType::Float
          ? FormatTrimmedDecimal(value)
          : FormatValueText(value, type == ValueType::Bcd ? 0 : static_cast<int>(type), false));
}

double ValueOf(ValueType type, const QString& text) {
  const std::string typed = text.trimmed().toStdString();
  if (type == ValueType::Hexadecimal) return ParseHexText(typed);
  return std::strtod(typed.c_str(), nullptr);
}

void FillLanguages(QComboBox& list, const std::array<std::string, kLanguages>& names, int count) {
  list.clear();
  for (int k = 0; k < std::clamp(count, 1, kLanguages); ++k) {
    list.addItem(ShownText(names[static_cast<std::size_t>(k)]));
  }
}

void ActivateLanguageKeyboard(const std::string& name, bool ownLayout,
                              const std::u16string& saved) {
  std::u16string layout;
  if (ownLayout) GetKeyboardLayoutIdForLanguage(LanguageNameText(name), layout);
  os::ActivateKeyboardLayout(layout.empty() ? saved : layout);
}

bool ChooseLabelFont(QWidget& over, LogicalFont& font, std::int32_t& pointSize, bool twoColours,
                     const std::function<void(std::string_view)>& say) {
  QFont current(ShownText(font.face));
  current.setPixelSize(std::max(1, std::abs(font.height)));
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, current, &over, "Font");
  if (!ok) return false;
  const int height = chosen.pixelSize() > 0
                         ? chosen.pixelSize()
                         : static_cast<int>(std::lround(chosen.pointSizeF() * 96.0 / 72.0));
  pointSize = static_cast<std::int32_t>(std::lround(chosen.pointSizeF() * 10));
  font.charSet = 129;
  if (const char* refused = CheckLabelFontHeight(twoColours, -height)) {
    say(refused);
    return false;
  }
  font.height = -height;
  font.weight = chosen.weight();
  font.face = TypedText(chosen.family());
  return true;
}

QImage PanelPixels(const raster::PixelImage& pixels, raster::ColourModel colours,
                   const raster::Rect& area) {
  QImage image(area.Width(), area.Height(), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const raster::Rgb rgb =
          raster::PaletteIndexToRgb(colours, pixels.At(area.left + x, area.top + y));
      line[x] = qRgb(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb));
    }
  }
  return image;
}

QIcon StyleIcon(raster::Size size, raster::ColourModel colours, raster::Rgb background,
                const std::function<void(const PluginCanvas&)>& draw) {
  raster::PixelImage pixels(size, raster::ColourCodeOf(colours, background));
  draw({pixels.MakeCanvas(), colours});
  return QIcon(QPixmap::fromImage(PanelPixels(pixels, colours, pixels.Bounds())));
}

}  // namespace orvek::plugins
