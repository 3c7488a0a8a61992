/*
 * Lets the user pick one key of the numeric keypad in a preview and edit its colours, caption,
 * task and shape. The controls write into state_.working, the settings held by the sheet state, at
 * the index state_.selected, and Redraw then has both previews paint from those same settings.
 * Clicked changes the selection and LoadKey copies the newly selected key into the controls. Text
 * typed in the caption box reaches the settings only through CommitCaption, so that has to run
 * before the key or the language changes. Captions are kept per language, and ChooseLanguage
 * switches the one being edited.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "platform/os/keyboard.h"
#include "plugins/common/pages/colour_button.h"
#include "plugins/common/pages/keypad_pictures.h"
#include "plugins/common/pages/keypad_sheet_pages.h"
#include "plugins/common/pages/page_fields.h"
#include "plugins/common/pages/panel_preview.h"
#include "plugins/numentry/keypad_drawing.h"
#include "plugins/numentry/keypad_keys.h"
#include "plugins/numentry/keypad_languages.h"

namespace orvek::plugins {
namespace {

using numentry::KeyKind;

constexpr raster::Rect kKeyPreviewArea = {80, 350, 184, 439};

}  // namespace

// The page keeps a reference to the sheet state, so the state must outlive it. Widgets come first,
// then the two lists of controls to grey out, then the handlers, and last the values.
KeypadKeysPage::KeypadKeysPage(KeypadSheetState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
  setObjectName("KeyProperties");
  numentry::KeypadSettings& s = state_.working;
  const raster::ColourModel colours = ColourModelOfModel(s.model);
  preview_ = NewKeypadPreview(*this, state_, kKeypadPreviewArea, true, true);
  preview_->OnClick([this](raster::Point at) { Clicked(at); });
  // The drawing callback reads the settings and the selected key at paint time, so asking for a
  // repaint is enough to show a change.
  keyPreview_ = new PanelPreview(
      kKeyPreviewArea, colours,
      [this](const PluginCanvas& canvas) {
        numentry::DrawKeyPreview(state_.working, state_.selected, canvas);
      },
      this);
  keyPreview_->setObjectName("keyPreview");

  auto* layout = new QGridLayout(this);
  auto* note = new QLabel(
      "Note :- For changing the key properties, click the desired key in preview and then change "
      "its properties.",
      this);
  note->setWordWrap(true);
  // The button is found by its object name, so it must keep the name "updatePreview" inside the
  // group that NewPreviewGroup builds.
  QGroupBox* previewGroup = NewPreviewGroup(*preview_, *this, note);
  connect(previewGroup->findChild<QPushButton*>("updatePreview"), &QPushButton::clicked, this,
          [this] { Redraw(); });
  layout->addWidget(previewGroup, 0, 0, 2, 1);

  auto* properties = new QGroupBox("Key Properties", this);
  auto* grid = new QGridLayout(properties);
  keyEnable_ = new QCheckBox("Key Enable", properties);
  keyEnable_->setObjectName("keyEnable");
  // Although hidden, the box still holds the key's enabled flag: LoadKey sets it and
  // ApplyEnableRule reads it to grey the other controls.
  keyEnable_->hide();
  const ColourRow keyColour = AddColourRow(*grid, 0, 0, "Key Color", "keyColour");
  keyColour_ = keyColour.button;

  auto* textGroup = new QGroupBox("Key Text", properties);
  auto* textGrid = new QGridLayout(textGroup);
  keyText_ = new QCheckBox("Key Text", textGroup);
  keyText_->setObjectName("keyText");
  auto* captionLabel = new QLabel("Key Text", textGroup);
  caption_ = new QLineEdit(textGroup);
  caption_->setObjectName("caption");
  caption_->setMaxLength(numentry::kMaxCaptionLength);
  auto* languageLabel = new QLabel("Language", textGroup);
  language_ = new QComboBox(textGroup);
  language_->setObjectName("language");
  textGrid->addWidget(keyText_, 0, 0, 1, 2);
  textGrid->addWidget(captionLabel, 1, 0);
  textGrid->addWidget(caption_, 1, 1);
  textGrid->addWidget(languageLabel, 2, 0);
  textGrid->addWidget(language_, 2, 1);
  const ColourRow textColour = AddColourRow(*textGrid, 3, 0, "Text Color", "textColour");
  textColour_ = textColour.button;
  grid->addWidget(textGroup, 1, 0, 1, 2);

  auto* taskLabel = new QLabel("Key Task", properties);
  task_ = new QComboBox(properties);
  task_->setObjectName("keyTask");
  // Items are added in function order from 0, so a list index is the function number. LoadKey and
  // the activated handler below both rely on that.
  for (int function = 0; function < numentry::kKeypadFunctions; ++function) {
    task_->addItem(numentry::KeyTaskText(function));
  }
  grid->addWidget(taskLabel, 2, 0);
  grid->addWidget(task_, 2, 1);

  auto* shapeGroup = new QGroupBox("Key Style", properties);
  shapeGroup_ = shapeGroup;
  auto* shapeRow = new QHBoxLayout(shapeGroup);
  // Shape kinds run from 1 to 4 while shapes_ counts from 0, so kind 3 sits in shapes_[2].
  // ShowShapes uses the same offset.
  for (int kind = 1; kind <= 4; ++kind) {
    auto* button = new QToolButton(shapeGroup);
    button->setObjectName(QString("keyShape%1").arg(kind));
    button->setIconSize({54, 47});
    shapeRow->addWidget(button);
    connect(button, &QToolButton::clicked, this,
            [this, kind] { ChooseShape(static_cast<KeyKind>(kind)); });
    shapes_[kind - 1] = button;
  }
  grid->addWidget(shapeGroup, 3, 0, 1, 2);
  layout->addWidget(properties, 0, 1);

  auto* previewBox = new QGroupBox("Key Preview ", this);
  auto* previewBoxLayout = new QVBoxLayout(previewBox);
  previewBoxLayout->addWidget(keyPreview_, 0, Qt::AlignCenter);
  layout->addWidget(previewBox, 1, 1);

  auto* simulateRow = new QHBoxLayout;
  simulateRow->addWidget(new QLabel("Simulate Language", this));
  simulate_ = new QComboBox(this);
  simulate_->setObjectName("simulateLanguage");
  simulateRow->addWidget(simulate_, 1);
  layout->addLayout(simulateRow, 2, 0);

  // These are greyed when the key is disabled. keyEnable_ is not among them, since it has to stay
  // usable to turn the key on again.
  keyControls_ = {keyColour_,    textColour_, keyText_,           shapes_[0],   shapes_[1],
                  shapes_[2],    shapes_[3],  language_,          task_,        caption_,
                  previewBox,    textGroup,   textColour.caption, captionLabel, taskLabel,
                  languageLabel, shapeGroup,  keyColour.caption};
  // A subset of keyControls_, greyed when the key shows no text. The keyText_ box is left out so
  // that the text can be switched back on.
  textControls_ = {textColour_,  caption_,           language_,
                   captionLabel, textColour.caption, languageLabel};

  // The index is read when the colour changes, not when the handler is made, so the colour goes to
  // whichever key is selected by then.
  keyColour_->OnColourChanged([this](raster::Rgb rgb) {
    state_.working.keys[static_cast<std::size_t>(state_.selected)].colour = rgb;
    Redraw();
  });
  textColour_->OnColourChanged([this](raster::Rgb rgb) {
    state_.working.keys[static_cast<std::size_t>(state_.selected)].textColour = rgb;
    Redraw();
  });
  connect(caption_, &QLineEdit::editingFinished, this, [this] { CommitCaption(); });
  // The list has already moved to the user's choice, so it is set to the function that
  // ChooseKeyTask says to show, which need not be the one picked. Setting the index from code does
  // not emit activated, so this does not call itself.
  connect(task_, &QComboBox::activated, this, [this](int function) {
    const numentry::TaskChoice choice =
        numentry::ChooseKeyTask(state_.working, state_.selected, function);
    task_->setCurrentIndex(choice.shown);
    if (choice.told) TellKeypadRefusal(state_.prompts, *choice.told);
  });
  // clicked is emitted for the user's clicks but not for setChecked, so LoadKey can fill the box
  // without writing back to the key.
  connect(keyText_, &QCheckBox::clicked, this, [this](bool on) {
    state_.working.keys[static_cast<std::size_t>(state_.selected)].textOn = on;
    ApplyTextRule();
    Redraw();
  });
  connect(keyEnable_, &QCheckBox::clicked, this, [this](bool on) {
    numentry::EnableKey(state_.working, state_.selected, on);
    ApplyEnableRule();
    Redraw();
  });
  // The caption is committed first because ChooseLanguage overwrites the box with the text of the
  // new language.
  connect(language_, &QComboBox::activated, this, [this](int language) {
    CommitCaption();
    ChooseLanguage(language);
  });
  connect(simulate_, &QComboBox::activated, this, [this](int language) {
    state_.working.previewLanguage = language;
    Redraw();
  });

  const std::optional<raster::Rgb> transparent = kKeypadTransparentCell;
  const numentry::KeypadKey& key = s.keys[static_cast<std::size_t>(state_.selected)];
  SetUpColourButton(*keyColour_, s.model, key.colour, transparent);
  SetUpColourButton(*textColour_, s.model, key.textColour, transparent);
  // Both lists must be filled before LoadKey, as an index can only be selected once its item
  // exists.
  FillLanguageList(*language_, s.languageName, s.languageCount);
  FillLanguageList(*simulate_, s.languageName, s.languageCount);
  LoadKey();
  if (numentry::DisplayOf(s) != PluginDisplay::Large) shapeGroup_->setEnabled(false);
}

// Settings and selection may have changed while the page was hidden, so the key is loaded afresh
// at each showing. ChooseLanguage also brings back the keyboard layout for the language being
// edited.
void KeypadKeysPage::showEvent(QShowEvent* event) {
  simulate_->setCurrentIndex(state_.working.previewLanguage);
  LoadKey();
  ChooseLanguage(state_.working.editLanguage);
  QWidget::showEvent(event);
}

void KeypadKeysPage::LoadKey() {
  const numentry::KeypadSettings& s = state_.working;
  const numentry::KeypadKey& key = s.keys[static_cast<std::size_t>(state_.selected)];
  keyColour_->SetColour(key.colour);
  textColour_->SetColour(key.textColour);
  // Filling the box is not an edit, so its signals are held back until the function ends.
  const QSignalBlocker blockCaption(caption_);
  caption_->setText(QString::fromStdU16String(key.text[LanguageSlot(s.editLanguage)]));
  task_->setCurrentIndex(key.function);
  language_->setCurrentIndex(s.editLanguage);
  keyText_->setChecked(key.textOn);
  keyEnable_->setChecked(key.enabled);
  // This reads the two check boxes, so it must follow the setChecked calls above.
  ApplyEnableRule();
  ShowShapes();
}

// Commits the caption while state_.selected still names the old key; after the switch the text
// would land on the new one. A click that hits no key gives a negative index: the caption is still
// committed but the selection stays. With key 0 selected, a hit on key 3 leaves previous at 0 and
// selected at 3.
void KeypadKeysPage::Clicked(raster::Point at) {
  const int hit = numentry::HitKey(state_.working, at.x, at.y, state_.selected);
  CommitCaption();
  if (hit < 0) return;
  state_.previous = state_.selected;
  state_.selected = hit;
  LoadKey();
  Redraw();
}

void KeypadKeysPage::CommitCaption() {
  numentry::KeypadSettings& s = state_.working;
  const std::optional<Refusal> told =
      numentry::CommitCaption(s, state_.selected, caption_->text().toStdU16String());
  // On a refusal the user is told and the box goes back to the text the key holds, so box and
  // settings agree again.
  if (told) {
    TellKeypadRefusal(state_.prompts, *told);
    const QSignalBlocker block(caption_);
    caption_->setText(QString::fromStdU16String(
        s.keys[static_cast<std::size_t>(state_.selected)].text[LanguageSlot(s.editLanguage)]));
  }
  Redraw();
}

void KeypadKeysPage::ShowShapes() {
  const KeyKind kind = state_.working.keys[static_cast<std::size_t>(state_.selected)].shape.kind;
  for (int n = 1; n <= 4; ++n) {
    shapes_[n - 1]->setIcon(KeyShapePicture(static_cast<KeyKind>(n), static_cast<int>(kind) == n));
  }
}

// Choosing the current shape does nothing. SetKeyShape runs only when CheckKeyShape returns no
// refusal, so a refused choice leaves the icons as they were.
void KeypadKeysPage::ChooseShape(KeyKind kind) {
  numentry::KeypadSettings& s = state_.working;
  if (s.keys[static_cast<std::size_t>(state_.selected)].shape.kind == kind) return;
  if (const std::optional<Refusal> told = numentry::CheckKeyShape(s, state_.selected, kind)) {
    TellKeypadRefusal(state_.prompts, *told);
    return;
  }
  numentry::SetKeyShape(s, state_.selected, kind);
  ShowShapes();
  Redraw();
}

void KeypadKeysPage::ChooseLanguage(int language) {
  numentry::KeypadSettings& s = state_.working;
  // Index 0 is accepted even when the language count is 0, because the limit is at least 1. With
  // three languages 0 to 2 pass, while 3 and the -1 of an empty list are ignored.
  if (language < 0 || language >= std::max(s.languageCount, 1)) return;
  numentry::ChooseEditLanguage(s, language);
  {
    const QSignalBlocker block(caption_);
    caption_->setText(QString::fromStdU16String(s.keys[static_cast<std::size_t>(state_.selected)]
                                                    .text[static_cast<std::size_t>(language)]));
  }
  // The keyboard layout is switched only if CaptionLayout yields one; otherwise the current layout
  // stays active.
  if (const auto layout = numentry::CaptionLayout(s, language, state_.openingLayout)) {
    os::ActivateKeyboardLayout(*layout);
  }
  language_->setCurrentIndex(language);
  simulate_->setCurrentIndex(language);
  Redraw();
}

void KeypadKeysPage::ApplyTextRule() {
  const bool on = keyText_->isChecked();
  for (QWidget* w : textControls_) w->setEnabled(on);
}

void KeypadKeysPage::ApplyEnableRule() {
  const bool on = keyEnable_->isChecked();
  for (QWidget* w : keyControls_) w->setEnabled(on);
  // The loop has just enabled the text controls too, so the text rule runs again to grey them for
  // a key without text. For a disabled key they are already grey.
  if (on) ApplyTextRule();
  // Must follow the loop, which would otherwise enable the shape group on displays other than
  // Large.
  if (numentry::DisplayOf(state_.working) != PluginDisplay::Large) shapeGroup_->setEnabled(false);
}

void KeypadKeysPage::Redraw() {
  preview_->update();
  keyPreview_->update();
}

}  // namespace orvek::plugins
