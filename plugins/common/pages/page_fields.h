// The fields that the meter's and the bar graph's pages share: texts and numbers as their boxes
// show and take them, the language lists, and the keyboard that a language's texts are typed
// with.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <QIcon>
#include <QString>

#include "plugins/common/logical_font.h"
#include "plugins/common/numeric_entry.h"
#include "plugins/common/plugin_canvas.h"
#include "plugins/common/plugin_limits.h"
#include "raster/pixel_image.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace orvek::plugins {

class ColourButton;

QString ShownText(const std::string& text);
QString ShownText(const std::u16string& text);
std::u16string TypedText(const QString& text);

/// A number or text box of at most `length` characters.
QLineEdit* PageBox(QWidget* parent, const char* name, int length);
ColourButton* PageColour(QWidget* parent, const char* name);

/// A colour button and the caption that names it, side by side in `row` of `grid` from `column`
/// on; the page enables the two together.
struct ColourRow {
  QLabel* caption = nullptr;
  ColourButton* button = nullptr;
};
ColourRow AddColourRow(QGridLayout& grid, int row, int column, const char* caption,
                       const char* name);

/// A value as the boxes show it: by the value type, a float with its decimals.
QString ValueText(ValueType type, double value);
/// A typed value: hexadecimal digits for the hexadecimal type, a decimal number otherwise.
double ValueOf(ValueType type, const QString& text);

/// The project's first `count` language names, as a language list offers them.
void FillLanguages(QComboBox& list, const std::array<std::string, kLanguages>& names, int count);

/// The keyboard that a language's texts are typed with: its own where its flag asks for it, else
/// `saved`, the one that the sheet opened with.
void ActivateLanguageKeyboard(const std::string& name, bool ownLayout, const std::u16string& saved);

/// The font dialog on a label's font. On OK the dialog's point size and the character set 129 are
/// taken, and the font itself unless a two-colour display refuses it as too tall, which `say`
/// tells under `caption`. True when the font changed.
bool ChooseLabelFont(QWidget& over, LogicalFont& font, std::int32_t& pointSize, bool twoColours,
                     const std::function<void(std::string_view)>& say);

/// The "Font" dialog of a label whose size the panel fixes: a face list, a style list and the
/// sample "AaBbYyZz", started from `font`. On OK the font takes the face and weight chosen and the
/// character set 129; its height stays. True when OK was pressed.
bool ChooseLabelFace(QWidget& over, LogicalFont& font);

/// The "Font" dialog with sizes too: on OK the font takes the face, weight and height chosen and
/// `charSet`, and `pointSize` the size in tenths of a point. True when OK was pressed.
bool ChooseFont(QWidget& over, LogicalFont& font, std::int32_t& pointSize, std::uint8_t charSet);

/// A picture of a style for its button: what `draw` draws, at the panel's colours, one screen
/// pixel a panel pixel.
QIcon StyleIcon(raster::Size size, raster::ColourModel colours, raster::Rgb background,
                const std::function<void(const PluginCanvas&)>& draw);

/// The panel pixels of an area as the PC shows them.
QImage PanelPixels(const raster::PixelImage& pixels, raster::ColourModel colours,
                   const raster::Rect& area);

/// The names of the value types, in their order.
inline constexpr const char* kValueTypeNames[] = {"Unsigned integer", "Signed integer",
                                                  "Hexadecimal", "BCD", "Float"};

}  // namespace orvek::plugins
