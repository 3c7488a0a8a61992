#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/os/keyboard.h"
#include "plugins/common/pages/colour_button.h"
#include "plugins/common/pages/keypad_sheet_pages.h"
#include "plugins/common/pages/page_fields.h"
#include "plugins/common/pages/panel_preview.h"
#include "plugins/common/pages/text_keypad_sheet_pages.h"

namespace orvek::plugins {
namespace {

using charboard::TextKeypadAttributes;

}  // namespace

TextKeypadGeneralPage::TextKeypadGeneralPage(TextKeypadSheetState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
  setObjectName("General");
  TextKeypadAttributes& a = state_.edit.attributes;
  preview_ = new PanelPreview(
      kTextKeypadPreviewArea, ColourModelOfModel(a.model),
      [this](const PluginCanvas& canvas) {
        DrawTextKeypadPreview(state_.edit.attributes, canvas, -1);
      },
      this);
  preview_->setObjectName("preview");

  auto* layout = new QGridLayout(this);
  QGroupBox* previewGroup = NewPreviewGroup(*preview_, *this);
  layout->addWidget(previewGroup, 0, 0);

  layout->addWidget(NewSimulateGroup(*this, language_), 0, 1);

  auto* labelGroup = new QGroupBox("Label Properties", this);
  auto* labelGrid = new QGridLayout(labelGroup);
  label_ = new QCheckBox("Label", labelGroup);
  label_->setObjectName("label");
  labelGrid->addWidget(label_, 0, 0);
  auto* languageLabel = new QLabel("Language", labelGroup);
  labelLanguage_ = new QComboBox(labelGroup);
  labelLanguage_->setObjectName("labelLanguage");
  labelGrid->addWidget(languageLabel, 0, 1);
  labelGrid->addWidget(labelLanguage_, 0, 2);
  auto* textLabel = new QLabel("Text", labelGroup);
  text_ = new QLineEdit(labelGroup);
  text_->setObjectName("labelText");
  text_->setMaxLength(kMaxLabelLength);
  auto* note = new QLabel("( Max 20 )", labelGroup);
  labelGrid->addWidget(textLabel, 1, 1);
  labelGrid->addWidget(text_, 1, 2);
  labelGrid->addWidget(note, 1, 3);
  const ColourRow labelText = AddColourRow(*labelGrid, 2, 1, "Text color", "labelTextColour");
  const ColourRow labelBack = AddColourRow(*labelGrid, 3, 1, "Background", "labelBackground");
  labelText_ = labelText.button;
  labelBack_ = labelBack.button;
  layout->addWidget(labelGroup, 1, 0);

  auto* displayGroup = new QGroupBox("Display properties", this);
  auto* displayGrid = new QGridLayout(displayGroup);
  displayField_ = new QCheckBox("Display field", displayGroup);
  displayField_->setObjectName("displayField");
  displayField_->setEnabled(false);
  displayGrid->addWidget(displayField_, 0, 0, 1, 2);
  auto* fontLabel = new QLabel("Text font", displayGroup);
  font_ = new QComboBox(displayGroup);
  font_->setObjectName("displayFont");
  font_->addItems({"5 x 7", "10 x 14"});
  displayGrid->addWidget(fontLabel, 1, 0);
  displayGrid->addWidget(font_, 1, 1);
  const ColourRow displayText = AddColourRow(*displayGrid, 2, 0, "Text color", "displayTextColour");
  const ColourRow displayBack = AddColourRow(*displayGrid, 3, 0, "Background", "displayBackground");
  displayText_ = displayText.button;
  displayBack_ = displayBack.button;
  layout->addWidget(displayGroup, 1, 1);

  labelControls_ = {languageLabel,     labelLanguage_, textLabel,         text_,     note,
                    labelText.caption, labelText_,     labelBack.caption, labelBack_};
  displayControls_ = {fontLabel,           font_,       displayText.caption, displayText_,
                      displayBack.caption, displayBack_};

  // A choice that the keypad's rules refuse is told, and its control is set back.
  const auto refused = [this](const std::optional<Refusal>& told) {
    if (told) state_.prompts.Notify({told->text, told->caption});
    return told.has_value();
  };
  connect(label_, &QCheckBox::clicked, this, [this, refused](bool on) {
    if (refused(charboard::SetLabelOn(state_.edit.attributes, on))) label_->setChecked(false);
    ApplyRules();
    Redraw();
  });
  connect(displayField_, &QCheckBox::clicked, this, [this, refused](bool on) {
    if (refused(charboard::SetDisplayField(state_.edit.attributes, on))) {
      displayField_->setChecked(false);
    }
    ApplyRules();
    Redraw();
  });
  connect(font_, &QComboBox::activated, this, [this, refused](int font) {
    if (refused(charboard::SetDisplayFont(state_.edit.attributes, font))) font_->setCurrentIndex(0);
    Redraw();
  });
  connect(labelLanguage_, &QComboBox::activated, this, [this](int language) {
    if (const auto layout = charboard::LabelLanguageLayout(state_.edit.attributes, language,
                                                           os::ActiveKeyboardLayout())) {
      os::ActivateKeyboardLayout(*layout);
    }
    const QSignalBlocker block(text_);
    text_->setText(
        QString::fromStdU16String(state_.edit.attributes.labelText[LanguageSlot(language)]));
  });
  connect(text_, &QLineEdit::editingFinished, this, [this] { CommitLabel(); });
  connect(language_, &QComboBox::activated, this, [this](int language) {
    state_.edit.attributes.currentLanguage = language;
    Redraw();
  });
  const auto stored = [this](ColourButton* button, raster::Rgb TextKeypadAttributes::*field) {
    button->OnColourChanged([this, field](raster::Rgb rgb) {
      state_.edit.attributes.*field = rgb;
      Redraw();
    });
  };
  stored(labelText_, &TextKeypadAttributes::labelTextColour);
  stored(labelBack_, &TextKeypadAttributes::labelBackColour);
  stored(displayText_, &TextKeypadAttributes::displayTextColour);
  stored(displayBack_, &TextKeypadAttributes::displayBackColour);
  Load();
}

void TextKeypadGeneralPage::Load() {
  const TextKeypadAttributes& a = state_.edit.attributes;
  SetUpColourButton(*labelText_, a.model, a.labelTextColour, a.screenColour);
  SetUpColourButton(*labelBack_, a.model, a.labelBackColour, a.screenColour);
  SetUpColourButton(*displayText_, a.model, a.displayTextColour, a.screenColour);
  SetUpColourButton(*displayBack_, a.model, a.displayBackColour, a.screenColour);
  // The label's language is the page's own: the first at the start, then the one last chosen.
  const int labelLanguage = std::max(labelLanguage_->currentIndex(), 0);
  FillLanguageList(*labelLanguage_, a.languageName, a.languageCount);
  labelLanguage_->setCurrentIndex(std::min(labelLanguage, labelLanguage_->count() - 1));
  FillLanguageList(*language_, a.languageName, a.languageCount);
  language_->setCurrentIndex(a.currentLanguage);
  text_->setText(
      QString::fromStdU16String(a.labelText[LanguageSlot(labelLanguage_->currentIndex())]));
  label_->setChecked(a.labelOn);
  displayField_->setChecked(a.displayField);
  font_->setCurrentIndex(a.displayFont == 1 ? 1 : 0);
  ApplyRules();
}

void TextKeypadGeneralPage::showEvent(QShowEvent* event) {
  // The keypad page's style may have put new defaults in place since this page last showed.
  Load();
  QWidget::showEvent(event);
}

void TextKeypadGeneralPage::CommitLabel() {
  TextKeypadAttributes& a = state_.edit.attributes;
  a.labelText[LanguageSlot(labelLanguage_->currentIndex())] =
      text_->text().left(kMaxLabelLength).toStdU16String();
  Redraw();
}

void TextKeypadGeneralPage::ApplyRules() {
  const TextKeypadAttributes& a = state_.edit.attributes;
  for (QWidget* w : labelControls_) w->setEnabled(a.labelOn);
  for (QWidget* w : displayControls_) w->setEnabled(a.displayField);
}

void TextKeypadGeneralPage::Redraw() { preview_->update(); }

}  // namespace orvek::plugins
