#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "plugins/charboard/text_keypad_drawing.h"
#include "plugins/common/pages/colour_button.h"
#include "plugins/common/pages/keypad_sheet_pages.h"
#include "plugins/common/pages/panel_preview.h"
#include "plugins/common/pages/text_keypad_sheet_pages.h"

namespace orvek::plugins {
namespace {

using charboard::KeypadSize;
using charboard::TextKeypadAttributes;

constexpr raster::Rect kKeyPreviewArea = {0, 0, 159, 109};
constexpr int kLongestPreviewSide = 400;
constexpr int kNarrowScreen = 320;

void Draw(const TextKeypadAttributes& a, const PluginCanvas& canvas, const raster::Rect& keypad) {
  if (a.style == charboard::TextKeypadStyle::Characters) {
    charboard::DrawStyle1(a, canvas, keypad, 10);
  } else {
    charboard::DrawStyle2(a, canvas, keypad, 10);
  }
}

}  // namespace

QGroupBox* NewSimulateGroup(QWidget& page, QComboBox*& language) {
  auto* simulate = new QGroupBox("Simulate", &page);
  auto* column = new QVBoxLayout(simulate);
  auto* languageGroup = new QGroupBox("Language", simulate);
  auto* languageColumn = new QVBoxLayout(languageGroup);
  language = new QComboBox(languageGroup);
  language->setObjectName("language");
  languageColumn->addWidget(language);
  column->addWidget(languageGroup);
  column->addStretch();
  return simulate;
}

raster::Rect TextKeypadPreviewRect(const TextKeypadAttributes& a) {
  const int w = std::min(a.objectWidth, kLongestPreviewSide);
  const int h = std::min(a.objectHeight, kLongestPreviewSide);
  const int left = (kTextKeypadPreviewArea.left + kTextKeypadPreviewArea.right + 1) / 2 - w / 2;
  const int top = (kTextKeypadPreviewArea.top + kTextKeypadPreviewArea.bottom + 1) / 2 - h / 2;
  return {left, top, left + w, top + h};
}

void DrawTextKeypadPreview(TextKeypadAttributes& a, const PluginCanvas& canvas, int selected) {
  canvas.Fill(kTextKeypadPreviewArea, a.screenColour);
  const raster::Rect keypad = TextKeypadPreviewRect(a);
  charboard::LayoutKeys(a, keypad, 10);
  Draw(a, canvas, keypad);
  if (selected >= 0) charboard::DrawKeySelection(a, canvas, selected);
}

TextKeypadPropertiesPage::TextKeypadPropertiesPage(TextKeypadSheetState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
  setObjectName("KeypadProperties");
  TextKeypadAttributes& a = state_.edit.attributes;
  const raster::ColourModel colours = ColourModelOfModel(a.model);
  preview_ = new PanelPreview(
      kTextKeypadPreviewArea, colours,
      [this](const PluginCanvas& canvas) {
        DrawTextKeypadPreview(state_.edit.attributes, canvas, state_.edit.selectedKey);
      },
      this);
  preview_->setObjectName("preview");
  preview_->OnClick([this](raster::Point at) {
    if (!state_.edit.SelectKeyAt(at)) return;
    LoadKey();
    Redraw();
  });
  keyPreview_ = new PanelPreview(
      kKeyPreviewArea, colours,
      [this](const PluginCanvas& canvas) {
        canvas.Fill(kKeyPreviewArea, state_.edit.attributes.screenColour);
        charboard::DrawTextKeyPreview(state_.edit.attributes, canvas, kKeyPreviewArea,
                                      state_.edit.selectedKey);
      },
      this);
  keyPreview_->setObjectName("keyPreview");

  auto* layout = new QGridLayout(this);
  QGroupBox* previewGroup = NewPreviewGroup(*preview_, *this);
  layout->addWidget(previewGroup, 0, 0);

  QGroupBox* simulate = NewSimulateGroup(*this, language_);
  auto* simulateColumn = static_cast<QVBoxLayout*>(simulate->layout());
  // The key texts and the shift key are set by the style; their controls stay out of sight.
  auto* hidden = new QWidget(simulate);
  auto* hiddenGrid = new QGridLayout(hidden);
  textLanguage_ = new QComboBox(hidden);
  lower_ = new QLineEdit(hidden);
  upper_ = new QLineEdit(hidden);
  auto* shift = new QGroupBox("Shift key", hidden);
  auto* shiftRow = new QHBoxLayout(shift);
  auto* shiftOn = new QRadioButton("On", shift);
  auto* shiftOff = new QRadioButton("Off", shift);
  shiftRow->addWidget(shiftOn);
  shiftRow->addWidget(shiftOff);
  hiddenGrid->addWidget(textLanguage_, 0, 0);
  hiddenGrid->addWidget(lower_, 1, 0);
  hiddenGrid->addWidget(upper_, 2, 0);
  hiddenGrid->addWidget(shift, 3, 0);
  hidden->hide();
  simulateColumn->insertWidget(1, hidden);
  layout->addWidget(simulate, 0, 1);

  auto* properties = new QGroupBox("Properties", this);
  auto* grid = new QGridLayout(properties);
  grid->addWidget(new QLabel("Style", properties), 0, 0);
  style_ = new QComboBox(properties);
  style_->setObjectName("style");
  style_->addItems({"Style1", "Style2"});
  grid->addWidget(style_, 0, 1, 1, 3);
  static constexpr const char* kLabels[] = {"Key width", "Key height", "Gap width", "Gap height"};
  static constexpr const char* kNames[] = {"keyWidth", "keyHeight", "gapWidth", "gapHeight"};
  for (const KeypadSize size :
       {KeypadSize::KeyWidth, KeypadSize::KeyHeight, KeypadSize::GapWidth, KeypadSize::GapHeight}) {
    const int n = static_cast<int>(size);
    const int row = 1 + n / 2;
    const int column = (n % 2) * 4;
    grid->addWidget(new QLabel(kLabels[n], properties), row, column);
    auto* box = new QLineEdit(properties);
    box->setObjectName(kNames[n]);
    box->setReadOnly(true);
    box->setFixedWidth(40);
    grid->addWidget(box, row, column + 1);
    sizes_[n] = box;
    for (const int delta : {1, -1}) {
      auto* spin = new QToolButton(properties);
      spin->setObjectName(QString(kNames[n]) + (delta > 0 ? "Up" : "Down"));
      spin->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
      spin->setFixedSize(18, 18);
      grid->addWidget(spin, row, column + (delta > 0 ? 2 : 3));
      connect(spin, &QToolButton::clicked, this, [this, size, delta] { Step(size, delta); });
      spins_[n][delta > 0 ? 0 : 1] = spin;
    }
  }
  keyText_ = new ColourButton(properties);
  keyText_->setObjectName("keyTextColour");
  keyFill_ = new ColourButton(properties);
  keyFill_->setObjectName("keyFillColour");
  keypad_ = new ColourButton(properties);
  keypad_->setObjectName("keypadColour");
  int row = 0;
  for (const auto& [label, button] :
       {std::pair{"Key text color", keyText_}, std::pair{"Key fill color", keyFill_},
        std::pair{"Keypad color", keypad_}}) {
    grid->addWidget(new QLabel(label, properties), row, 8);
    grid->addWidget(button, row++, 9);
  }
  layout->addWidget(properties, 1, 0);

  auto* keyPreviewGroup = new QGroupBox("Key preview", this);
  auto* keyPreviewColumn = new QVBoxLayout(keyPreviewGroup);
  keyPreviewColumn->addWidget(keyPreview_, 0, Qt::AlignCenter);
  layout->addWidget(keyPreviewGroup, 1, 1);

  keyText_->OnColourChanged([this](raster::Rgb rgb) {
    state_.edit.PickKeyTextColour(rgb);
    Redraw();
  });
  keyFill_->OnColourChanged([this](raster::Rgb rgb) {
    state_.edit.PickKeyFillColour(rgb);
    Redraw();
  });
  keypad_->OnColourChanged([this](raster::Rgb rgb) {
    state_.edit.PickKeypadColour(rgb);
    Redraw();
  });
  connect(language_, &QComboBox::activated, this, [this](int language) {
    state_.edit.attributes.currentLanguage = language;
    LoadKey();
    Redraw();
  });
  connect(style_, &QComboBox::activated, this, [this](int style) {
    state_.edit.ChooseStyle(static_cast<charboard::TextKeypadStyle>(style));
    Load();
    Redraw();
  });
  connect(shiftOn, &QRadioButton::clicked, this, [this] {
    state_.edit.attributes.shiftSimulated = true;
    Redraw();
  });
  connect(shiftOff, &QRadioButton::clicked, this, [this] {
    state_.edit.attributes.shiftSimulated = false;
    Redraw();
  });

  lower_->setMaxLength(a.displayClass == 52 ? 4 : 1);
  upper_->setMaxLength(a.displayClass == 52 ? 4 : 1);
  if (a.screenWidth < kNarrowScreen) {
    for (const KeypadSize size : {KeypadSize::KeyWidth, KeypadSize::GapWidth}) {
      sizes_[static_cast<int>(size)]->setEnabled(false);
      for (QToolButton* spin : spins_[static_cast<int>(size)]) spin->setEnabled(false);
    }
  }
  Load();
}

void TextKeypadPropertiesPage::Load() {
  TextKeypadAttributes& a = state_.edit.attributes;
  for (ColourButton* button : {keyText_, keyFill_, keypad_}) {
    SetUpColourButton(*button, a.model, button->Colour(), a.screenColour);
  }
  keypad_->SetColour(a.keypadColour);
  for (const KeypadSize size :
       {KeypadSize::KeyWidth, KeypadSize::KeyHeight, KeypadSize::GapWidth, KeypadSize::GapHeight}) {
    sizes_[static_cast<int>(size)]->setText(QString::number(charboard::SizeOf(a, size)));
  }
  FillLanguageList(*language_, a.languageName, a.languageCount);
  FillLanguageList(*textLanguage_, a.languageName, a.languageCount);
  language_->setCurrentIndex(a.currentLanguage);
  style_->setCurrentIndex(static_cast<int>(a.style));
  LoadKey();
}

void TextKeypadPropertiesPage::LoadKey() {
  const TextKeypadAttributes& a = state_.edit.attributes;
  const int key = state_.edit.selectedKey;
  if (key < 0 || key >= std::min(a.keyCount, charboard::kKeySlots)) return;
  const charboard::TextKey& shown = a.keys[static_cast<std::size_t>(key)];
  keyText_->SetColour(shown.textColour);
  keyFill_->SetColour(shown.fill);
  const auto language = LanguageSlot(a.currentLanguage);
  lower_->setText(QString::fromStdU16String(shown.lower[language]));
  upper_->setText(QString::fromStdU16String(shown.upper[language]));
}

void TextKeypadPropertiesPage::showEvent(QShowEvent* event) {
  Load();
  QWidget::showEvent(event);
}

void TextKeypadPropertiesPage::Step(KeypadSize size, int delta) {
  charboard::StepKeypadSize(state_.edit.attributes, size, delta);
  sizes_[static_cast<int>(size)]->setText(
      QString::number(charboard::SizeOf(state_.edit.attributes, size)));
  Redraw();
}

void TextKeypadPropertiesPage::Redraw() {
  preview_->update();
  keyPreview_->update();
}

}  // namespace orvek::plugins
