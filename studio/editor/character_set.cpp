/*
 * Builds a dialog with one button for each code from 0 to 254 and hands the clicked code to the
 * caller's function. Everything is set up in the constructor, which draws the faces from the panel
 * font if fonts are given and falls back to text otherwise.
 */
#include "studio/editor/character_set.h"

#include <QGridLayout>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include "raster/pixel_image.h"

namespace orvek::editor {

namespace {

/// One character as the panel font draws it, black on white.
QIcon PanelGlyph(const raster::Font& font, std::uint8_t code) {
  raster::PixelImage cell({font.Width(), font.Height()}, 1);
  raster::DrawCharacter(cell.MakeCanvas(), {0, 0}, code, font, 0, 1);
  QImage picture(font.Width(), font.Height(), QImage::Format_RGB32);
  for (int y = 0; y < font.Height(); ++y) {
    for (int x = 0; x < font.Width(); ++x) {
      picture.setPixel(x, y, cell.At(x, y) == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  }
  return QIcon(QPixmap::fromImage(picture));
}

}  // namespace

CharacterSet::CharacterSet(QWidget* parent, std::function<void(char)> type,
                           const std::array<raster::Font, 4>* fonts)
    : QDialog(parent) {
  setObjectName("char_set");
  setWindowTitle("Character Set ( Font size 10x14 )");
  auto* grid = new QGridLayout(this);
  grid->setSpacing(0);
  grid->setContentsMargins(2, 2, 2, 2);
  constexpr int kPerRow = 30;
  for (int code = 0; code <= 254; ++code) {
    auto* button = new QToolButton(this);
    // The name encodes the character: code 65 is button 865.
    button->setObjectName(QString::number(800 + code));
    // The control characters show their code; the others themselves, in 8-bit order.
    if (code > 32 && fonts != nullptr) {
      const raster::Font& font = (*fonts)[static_cast<std::size_t>(formats::FontSize::Font10x14)];
      button->setIcon(PanelGlyph(font, static_cast<std::uint8_t>(code)));
      button->setIconSize(QSize(font.Width(), font.Height()));
    } else {
      QString text =
          code <= 32 ? QString::number(code) : QString(QChar(static_cast<char16_t>(code)));
      // Qt takes a single ampersand in a button's text as a shortcut mark; doubled, it shows as
      // itself.
      if (text == "&") text = "&&";
      button->setText(text);
    }
    button->setFixedSize(24, 22);
    // Keeps keyboard focus where it was when a button is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    // `type` is captured by copy because the parameter ends with the constructor. Where char is
    // signed, codes from 128 arrive as negative values.
    connect(button, &QToolButton::clicked, this, [type, code] { type(static_cast<char>(code)); });
    // Code 65 lands in row 2, column 5.
    grid->addWidget(button, code / kPerRow, code % kPerRow);
  }
}

}  // namespace orvek::editor
