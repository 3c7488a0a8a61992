/*
 * Builds the keypad page for the label, the border and the preview language, and keeps it in step
 * with the sheet's working settings. Each control writes its change into those settings at once
 * and then repaints the preview, which draws from the same state. The label has a text per
 * language: the text box shows the one being edited, and its text must be stored before another
 * language is chosen. Showing the page chooses the label's language again, which reloads the text
 * and may switch the keyboard layout.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/os/keyboard.h"
#include "plugins/common/pages/colour_button.h"
#include "plugins/common/pages/keypad_sheet_pages.h"
#include "plugins/common/pages/page_fields.h"
#include "plugins/common/pages/panel_preview.h"
#include "plugins/numentry/keypad_drawing.h"
#include "plugins/numentry/keypad_languages.h"
#include "plugins/numentry/keypad_style_page.h"

namespace orvek::plugins {

// Creates the controls first, then connects them, and fills them from the settings last. The label
// rule comes after the filling because it reads the check box.
KeypadGeneralPage::KeypadGeneralPage(KeypadSheetState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
  setObjectName("GeneralAttributes");
  numentry::KeypadSettings& s = state_.working;
  preview_ = NewKeypadPreview(*this, state_, kKeypadPreviewArea, true, false);
  QVBoxLayout* controls = PreviewBesideControls(*this, *preview_);

  auto* labelGroup = new QGroupBox("Label selection", this);
  labelGroup->setObjectName("labelSelection");
  auto* grid = new QGridLayout(labelGroup);
  label_ = new QCheckBox("Label", labelGroup);
  label_->setObjectName("label");
  grid->addWidget(label_, 0, 0, 1, 2);
  auto* textLabel = new QLabel("Text", labelGroup);
  text_ = new QLineEdit(labelGroup);
  text_->setObjectName("labelText");
  text_->setMaxLength(kMaxLabelLength);
  grid->addWidget(textLabel, 1, 0);
  grid->addWidget(text_, 1, 1);
  auto* fontLabel = new QLabel("Font", labelGroup);
  fontSize_ = new QComboBox(labelGroup);
  fontSize_->setObjectName("labelFontSize");
  fontSize_->addItems({"5 x 7", "7 x 14", "10 x 14"});
  // The panel draws every label in its 5 x 7 font; the list stays out of sight.
  fontLabel->hide();
  fontSize_->hide();
  font_ = new QPushButton("Font", labelGroup);
  font_->setObjectName("labelFont");
  grid->addWidget(font_, 2, 1, Qt::AlignLeft);
  const ColourRow textColour = AddColourRow(*grid, 3, 0, "Text Color", "labelTextColour");
  const ColourRow backColour = AddColourRow(*grid, 4, 0, "Background", "labelBackground");
  textColour_ = textColour.button;
  backColour_ = backColour.button;
  auto* languageLabel = new QLabel("Language", labelGroup);
  language_ = new QComboBox(labelGroup);
  language_->setObjectName("labelLanguage");
  grid->addWidget(languageLabel, 5, 0);
  grid->addWidget(language_, 5, 1);
  controls->addWidget(labelGroup);

  // The label's place and the access levels are the panel's own; they stay out of sight, and the
  // access levels are kept nowhere.
  auto* position = new QGroupBox("Label Position", this);
  auto* positionRow = new QHBoxLayout(position);
  top_ = new QRadioButton("Top", position);
  bottom_ = new QRadioButton("Bottom", position);
  positionRow->addWidget(top_);
  positionRow->addWidget(bottom_);
  position->hide();
  auto* protection = new QGroupBox("Protection", this);
  auto* protectionGrid = new QGridLayout(protection);
  int row = 0;
  for (const char* level : {"Access level to show object", "Access level to edit data"}) {
    auto* box = new QLineEdit("0", protection);
    box->setMaxLength(3);
    protectionGrid->addWidget(new QLabel(level, protection), row, 0);
    protectionGrid->addWidget(box, row++, 1);
  }
  protection->hide();

  border_ = new QCheckBox("Key Pad  Border", this);
  border_->setObjectName("keypadBorder");
  controls->addWidget(border_);
  simulate_ = EndWithSimulateLanguage(*this, *controls);

  // The captions are listed too, so they grey out together with their controls. The Label check
  // box is left out, since it must stay usable to switch the label on again.
  labelControls_ = {text_, fontSize_, textColour_, backColour_,        language_,
                    font_, textLabel, fontLabel,   textColour.caption, backColour.caption};

  connect(label_, &QCheckBox::clicked, this, [this](bool on) {
    state_.working.labelOn = on;
    ApplyLabelRule();
    preview_->update();
  });
  // Stores the text when editing ends, by Enter or by leaving the box, and not at each keystroke.
  connect(text_, &QLineEdit::editingFinished, this, [this] { CommitLabel(); });
  connect(font_, &QPushButton::clicked, this, [this] { ChooseFont(); });
  textColour_->OnColourChanged([this](raster::Rgb rgb) {
    state_.working.labelTextColour = rgb;
    preview_->update();
  });
  backColour_->OnColourChanged([this](raster::Rgb rgb) {
    state_.working.labelBackColour = rgb;
    preview_->update();
  });
  connect(language_, &QComboBox::activated, this, [this](int language) {
    // Must come first, as the text belongs to the language edited until now. With language 0
    // edited and 2 picked, the typed text goes to the slot of 0 before the box is filled from the
    // slot of 2.
    CommitLabel();
    ChooseLanguage(language);
  });
  // Changes the language of the preview alone; the text box and the keyboard layout stay with the
  // label's language.
  connect(simulate_, &QComboBox::activated, this, [this](int language) {
    state_.working.previewLanguage = language;
    preview_->update();
  });
  connect(border_, &QCheckBox::clicked, this, [this](bool on) {
    state_.working.keypadBorder = on;
    preview_->update();
  });
  connect(fontSize_, &QComboBox::activated, this, [this](int entry) {
    // The settings hold a font code, not the place in the list, so the entry is converted here and
    // converted back where the list is filled.
    state_.working.labelFontSize = numentry::LabelFontCodeOfEntry(entry);
    preview_->update();
  });
  connect(top_, &QRadioButton::clicked, this, [this] {
    state_.working.labelAtBottom = false;
    preview_->update();
  });
  connect(bottom_, &QRadioButton::clicked, this, [this] {
    state_.working.labelAtBottom = true;
    preview_->update();
  });

  // Filling the controls does not write back to the settings: clicked, activated and
  // editingFinished are not emitted for changes made by code, and the colour callbacks follow a
  // pick in the popup.
  SetUpColourButton(*textColour_, s.model, s.labelTextColour, kKeypadTransparentCell);
  SetUpColourButton(*backColour_, s.model, s.labelBackColour, kKeypadTransparentCell);
  label_->setChecked(s.labelOn);
  (s.labelAtBottom ? bottom_ : top_)->setChecked(true);
  fontSize_->setCurrentIndex(numentry::LabelFontEntryOfCode(s.labelFontSize));
  // The lists are filled before an entry is selected, because an index has no effect on an empty
  // combo box.
  FillLanguageList(*language_, s.languageName, s.languageCount);
  FillLanguageList(*simulate_, s.languageName, s.languageCount);
  language_->setCurrentIndex(s.labelLanguage);
  simulate_->setCurrentIndex(s.labelLanguage);
  text_->setText(QString::fromStdU16String(s.labelText[LanguageSlot(s.labelLanguage)]));
  border_->setChecked(s.keypadBorder);
  ApplyLabelRule();
  // On a display that is not Large the label and border cannot be edited. Disabling the group
  // holds even if ApplyLabelRule enables its children later, as Qt keeps a child disabled while
  // its parent is. The preview language lies outside the group and stays usable.
  if (numentry::DisplayOf(s) != PluginDisplay::Large) {
    label_->setEnabled(false);
    border_->setEnabled(false);
    labelGroup->setEnabled(false);
  }
}

// Runs each time the page appears, so the text box picks up what the shared settings hold by then
// and the keyboard layout suits the label again.
void KeypadGeneralPage::showEvent(QShowEvent* event) {
  simulate_->setCurrentIndex(state_.working.previewLanguage);
  ChooseLanguage(state_.working.labelLanguage);
  QWidget::showEvent(event);
}

// Stores under the label language that the settings name at the time of the call, so it has to run
// before that language changes.
void KeypadGeneralPage::CommitLabel() {
  numentry::KeypadSettings& s = state_.working;
  s.labelText[LanguageSlot(s.labelLanguage)] = text_->text().left(kMaxLabelLength).toStdU16String();
  preview_->update();
}

// Goes by the check box and not by the settings, so the box must be up to date before the call.
void KeypadGeneralPage::ApplyLabelRule() {
  const bool on = label_->isChecked();
  for (QWidget* w : labelControls_) w->setEnabled(on);
  if (!on) top_->setEnabled(false);
}

void KeypadGeneralPage::ChooseLanguage(int language) {
  numentry::KeypadSettings& s = state_.working;
  // Ignores an index outside the list, such as the -1 of an empty combo box. With three languages
  // 0 to 2 pass; with a count of 0, index 0 still does.
  if (language < 0 || language >= std::max(s.languageCount, 1)) return;
  numentry::ChooseEditLanguage(s, language);
  {
    // Keeps the text box silent while code replaces its text; signals resume at the end of this
    // block.
    const QSignalBlocker block(text_);
    text_->setText(QString::fromStdU16String(s.labelText[LanguageSlot(language)]));
  }
  // The layout in use stays when the language has none to give.
  if (const auto layout = numentry::LabelLayout(s, language)) os::ActivateKeyboardLayout(*layout);
  // setCurrentIndex does not emit activated, so setting both lists does not lead back into this
  // method.
  language_->setCurrentIndex(language);
  simulate_->setCurrentIndex(language);
  preview_->update();
}

void KeypadGeneralPage::ChooseFont() {
  // The panel fixes the label's size: the dialog offers the face and its style only, and the
  // height and point size stay as they agree.
  if (ChooseLabelFace(*this, state_.working.labelFont)) preview_->update();
}

}  // namespace orvek::plugins
