/*
 * Converts between the values a page stores and the texts, boxes and pictures it shows, and runs
 * the font dialogs. Strings pass through ShownText and TypedText, numbers through ValueText and
 * ValueOf by their value type. ChooseLabelFace and ChooseFont share RunFontDialog, the former
 * without a size list so that the height stays, while ChooseLabelFont uses Qt's own dialog and may
 * turn the height down. StyleIcon has a style drawn in panel colour codes, which PanelPixels
 * translates into screen colours. No state is kept between calls.
 */
#include "plugins/common/pages/page_fields.h"

#include <cmath>
#include <cstdlib>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/os/keyboard.h"
#include "plugins/common/language_layouts.h"
#include "plugins/common/pages/colour_button.h"
#include "raster/pixel_image.h"

namespace orvek::plugins {

// The bytes are read as UTF-8, which is what fromStdString expects.
QString ShownText(const std::string& text) { return QString::fromStdString(text); }

QString ShownText(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string TypedText(const QString& text) {
  // QString hands out its UTF-16 units as another 16-bit type, hence the cast. The explicit length
  // keeps the copy independent of a terminating zero.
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

ColourRow AddColourRow(QGridLayout& grid, int row, int column, const char* caption,
                       const char* name) {
  // The new widgets take the grid's own widget as parent, so the grid should already be set on
  // one. The row uses two columns, `column` for the caption and the next for the button.
  QWidget* parent = grid.parentWidget();
  const ColourRow made{new QLabel(caption, parent), PageColour(parent, name)};
  grid.addWidget(made.caption, row, column);
  grid.addWidget(made.button, row, column + 1);
  return made;
}

QString ValueText(ValueType type, double value) {
  // A float has a formatter of its own. The other types pass their enumerator as the format
  // number, except BCD, which passes 0.
  return ShownText(
      type == ValueType::Float
          ? FormatTrimmedDecimal(value)
          : FormatValueText(value, type == ValueType::Bcd ? 0 : static_cast<int>(type), false));
}

double ValueOf(ValueType type, const QString& text) {
  const std::string typed = text.trimmed().toStdString();
  if (type == ValueType::Hexadecimal) return ParseHexText(typed);
  // strtod reads the longest leading number and ignores the rest, so "12x" gives 12, and an empty
  // or wordy box gives 0. Callers get no sign that the text was not a number.
  return std::strtod(typed.c_str(), nullptr);
}

void FillLanguages(QComboBox& list, const std::array<std::string, kLanguages>& names, int count) {
  list.clear();
  // The lower bound is 1, so a count of 0 still offers the first name, unlike FillLanguageList,
  // which then leaves its list empty.
  for (int k = 0; k < std::clamp(count, 1, kLanguages); ++k) {
    list.addItem(ShownText(names[static_cast<std::size_t>(k)]));
  }
}

void ActivateLanguageKeyboard(const std::string& name, bool ownLayout,
                              const std::u16string& saved) {
  // The layout stays empty when the language does not ask for its own, or when the lookup fills
  // nothing in; both cases fall back to `saved`.
  std::u16string layout;
  if (ownLayout) GetKeyboardLayoutIdForLanguage(LanguageNameText(name), layout);
  os::ActivateKeyboardLayout(layout.empty() ? saved : layout);
}

bool ChooseLabelFont(QWidget& over, LogicalFont& font, std::int32_t& pointSize, bool twoColours,
                     const std::function<void(std::string_view)>& say) {
  QFont current(ShownText(font.face));
  // Stored heights may be negative, and Qt accepts only pixel sizes above zero, so the sign is
  // dropped and 0 becomes 1.
  current.setPixelSize(std::max(1, std::abs(font.height)));
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, current, &over, "Font");
  if (!ok) return false;
  // pixelSize() is -1 for a font that was set in points; the height then comes from the points at
  // 96 dots an inch, so 12 points give 16 pixels.
  const int height = chosen.pixelSize() > 0
                         ? chosen.pixelSize()
                         : static_cast<int>(std::lround(chosen.pointSizeF() * 96.0 / 72.0));
  pointSize = static_cast<std::int32_t>(std::lround(chosen.pointSizeF() * 10));
  font.charSet = 129;
  // The check comes before height, weight and face are stored, so a refused choice leaves those
  // three as they were.
  if (const char* refused = CheckLabelFontHeight(twoColours, -height)) {
    say(refused);
    return false;
  }
  font.height = -height;
  font.weight = chosen.weight();
  font.face = TypedText(chosen.family());
  return true;
}

namespace {

constexpr int kPointSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
/// The screen's dots an inch, by which a point size becomes a height in pixels.
constexpr int kScreenDpi = 96;

// Rounds to the nearest whole pixel: 9 points give 12, 10 give 13 (13.33) and 11 give 15 (14.67).
int PixelsOfPoints(int points) { return static_cast<int>(std::lround(points * kScreenDpi / 72.0)); }

/// The "Font" dialog: the faces, their styles, the sizes where the font takes one, and a sample.
/// True on OK, with the choice in `font` and, where there are sizes, `points`.
bool RunFontDialog(QWidget& over, LogicalFont& font, int* points) {
  // `font` is only read while the dialog is open and written after OK, so Cancel needs no undoing.
  // A null `points` leaves out the size list and keeps the height.
  QDialog dialog(&over);
  dialog.setObjectName("Font");
  dialog.setWindowTitle("Font");
  auto* layout = new QGridLayout(&dialog);
  auto* faces = new QListWidget(&dialog);
  faces->setObjectName("faces");
  faces->addItems(QFontDatabase::families());
  auto* styles = new QListWidget(&dialog);
  styles->setObjectName("styles");
  styles->addItems({"Regular", "Bold"});
  QListWidget* sizes = nullptr;
  if (points != nullptr) {
    sizes = new QListWidget(&dialog);
    sizes->setObjectName("sizes");
    for (const int size : kPointSizes) sizes->addItem(QString::number(size));
  }
  auto* sampleGroup = new QGroupBox("Sample", &dialog);
  auto* sampleLayout = new QVBoxLayout(sampleGroup);
  auto* sample = new QLabel("AaBbYyZz", sampleGroup);
  sample->setObjectName("sample");
  sample->setMinimumSize(160, 48);
  sample->setAlignment(Qt::AlignCenter);
  sampleLayout->addWidget(sample);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  const auto heading = [&dialog](const char* text, QWidget* buddy) {
    auto* label = new QLabel(text, &dialog);
    label->setBuddy(buddy);
    return label;
  };
  layout->addWidget(heading("&Font:", faces), 0, 0);
  layout->addWidget(heading("Font St&yle:", styles), 0, 1);
  layout->addWidget(faces, 1, 0);
  layout->addWidget(styles, 1, 1);
  if (sizes != nullptr) {
    layout->addWidget(heading("&Size:", sizes), 0, 2);
    layout->addWidget(sizes, 1, 2);
  }
  layout->addWidget(sampleGroup, 2, 0, 1, 3);
  layout->addWidget(buttons, 3, 0, 1, 3);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

  // Returns 0 when there is no size list or no current row; the callers take that as "keep the
  // font's own height".
  const auto chosenPoints = [&] {
    return sizes != nullptr && sizes->currentItem() != nullptr
               ? sizes->currentItem()->text().toInt()
               : 0;
  };
  // The lambdas hold the dialog's locals by reference, which works because exec() below returns
  // before those locals go away.
  const auto showSample = [&] {
    QFont shown(faces->currentItem() != nullptr ? faces->currentItem()->text() : QString());
    const int chosen = chosenPoints();
    shown.setPixelSize(chosen > 0 ? PixelsOfPoints(chosen) : std::max(1, std::abs(font.height)));
    shown.setBold(styles->currentRow() == 1);
    sample->setFont(shown);
  };
  QObject::connect(faces, &QListWidget::currentRowChanged, &dialog, showSample);
  QObject::connect(styles, &QListWidget::currentRowChanged, &dialog, showSample);
  if (sizes != nullptr)
    QObject::connect(sizes, &QListWidget::currentRowChanged, &dialog, showSample);
  // The signals are connected by now, so setting the starting rows already refreshes the sample. A
  // face that is not installed matches nothing and selects no row here.
  const QList<QListWidgetItem*> current = faces->findItems(ShownText(font.face), Qt::MatchExactly);
  if (!current.isEmpty()) faces->setCurrentItem(current.front());
  // The list knows two weights: 700 and above opens as Bold, anything less as Regular. On OK only
  // 700 or 400 is written back, so a weight of 600 returns as 400.
  styles->setCurrentRow(font.weight >= 700 ? 1 : 0);
  if (sizes != nullptr) {
    // The listed size nearest the font's height.
    const int height = std::abs(font.height);
    int nearest = 0;
    for (int row = 1; row < sizes->count(); ++row) {
      // The strict comparison keeps the earlier, smaller size on a tie: for a height of 14, 10
      // points (13) and 11 points (15) are both one pixel off, and 10 stays.
      if (std::abs(PixelsOfPoints(kPointSizes[row]) - height) <
          std::abs(PixelsOfPoints(kPointSizes[nearest]) - height)) {
        nearest = row;
      }
    }
    sizes->setCurrentRow(nearest);
  }
  showSample();
  if (dialog.exec() != QDialog::Accepted) return false;
  if (faces->currentItem() != nullptr) font.face = TypedText(faces->currentItem()->text());
  font.weight = styles->currentRow() == 1 ? 700 : 400;
  if (points != nullptr && chosenPoints() > 0) {
    *points = chosenPoints();
    // Heights are stored negative, so 12 points become -16; the abs() calls above take the sign
    // off again.
    font.height = -PixelsOfPoints(*points);
  }
  return true;
}

}  // namespace

bool ChooseLabelFace(QWidget& over, LogicalFont& font) {
  if (!RunFontDialog(over, font, nullptr)) return false;
  font.charSet = 129;
  return true;
}

bool ChooseFont(QWidget& over, LogicalFont& font, std::int32_t& pointSize, std::uint8_t charSet) {
  int points = 0;
  if (!RunFontDialog(over, font, &points)) return false;
  // Tenths of a point: 12 points are stored as 120. The dialog has already set the matching height
  // in `font`.
  pointSize = points * 10;
  font.charSet = charSet;
  return true;
}

QImage PanelPixels(const raster::PixelImage& pixels, raster::ColourModel colours,
                   const raster::Rect& area) {
  QImage image(area.Width(), area.Height(), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    // RGB32 holds one 32-bit QRgb per pixel, so a scan line can be written as an array of them.
    // `area` has to lie within `pixels`, because At is asked for each of its points.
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
  // The surface starts out filled with the background's colour code, so whatever `draw` leaves
  // untouched shows that colour.
  raster::PixelImage pixels(size, raster::ColourCodeOf(colours, background));
  draw({pixels.MakeCanvas(), colours});
  return QIcon(QPixmap::fromImage(PanelPixels(pixels, colours, pixels.Bounds())));
}

}  // namespace orvek::plugins
