/*
 * Edits what applies to the keypad as a whole: its style, key sizes and gaps, and the colours of
 * background, title bar, display area and all keys at once. The handlers write into state_.working
 * and then call Redraw, which repaints the preview from it. Sizes take a longer path: Step passes
 * the entry to ApplyKeypadSize, and ShowSizes then writes the stored results back into the boxes.
 * Load fills the controls once the handlers are connected, and the constructor finally greys those
 * that the display does not allow.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "plugins/common/pages/colour_button.h"
#include "plugins/common/pages/keypad_pictures.h"
#include "plugins/common/pages/keypad_sheet_pages.h"
#include "plugins/common/pages/page_fields.h"
#include "plugins/common/pages/panel_preview.h"
#include "plugins/numentry/keypad_drawing.h"
#include "plugins/numentry/keypad_sizes.h"
#include "plugins/numentry/keypad_style_page.h"

namespace orvek::plugins {
namespace {

using numentry::KeypadSize;
using numentry::SizeEntry;

/// The area of the style page that its preview fills with the screen's colour.
constexpr raster::Rect kStylePreviewArea = {25, 21, 365, 241};
// Load passes this colour to all eight colour buttons, not only to those of the close button.
constexpr raster::Rgb kCloseTransparent = 0xF0F0F0;

// Returns a reference into the given settings, so it is valid only as long as they are. KeyHeight
// leaves the switch and is served by the last return, which also gives every path a result.
int& SizeField(numentry::KeypadSettings& s, KeypadSize size) {
  switch (size) {
    case KeypadSize::GapWidth:
      return s.keyGapWidth;
    case KeypadSize::KeyWidth:
      return s.keyWidth;
    case KeypadSize::GapHeight:
      return s.keyGapHeight;
    case KeypadSize::KeyHeight:
      break;
  }
  return s.keyHeight;
}

/// Two labelled colour buttons side by side in `box`.
void AddColourPair(QWidget& box, const char* first, ColourButton& firstButton, const char* second,
                   ColourButton& secondButton) {
  // Adding a widget to a layout installed on a box makes it a child of that box. Greying or hiding
  // the box therefore covers both buttons, even those first created with the page as parent.
  auto* grid = new QGridLayout(&box);
  grid->addWidget(new QLabel(first, &box), 0, 0);
  grid->addWidget(&firstButton, 0, 1);
  grid->addWidget(new QLabel(second, &box), 0, 2);
  grid->addWidget(&secondButton, 0, 3);
}

}  // namespace

KeypadStylePage::KeypadStylePage(KeypadSheetState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
  setObjectName("KeyPadProperties");
  numentry::KeypadSettings& s = state_.working;
  preview_ = NewKeypadPreview(*this, state_, kStylePreviewArea, false, false);
  QVBoxLayout* controls = PreviewBesideControls(*this, *preview_);
  auto* styleGroup = new QGroupBox("Style", this);
  auto* styleGrid = new QGridLayout(styleGroup);
  // Styles count from 1, the array from 0, and the grid has four to a row: style 6 is styles_[5],
  // in row 1, column 1.
  for (int style = 1; style <= 8; ++style) {
    auto* button = new QToolButton(styleGroup);
    button->setObjectName(QString("style%1").arg(style));
    button->setIconSize({70, 53});
    button->setToolTip(QString("Style %1").arg(style));
    styleGrid->addWidget(button, (style - 1) / 4, (style - 1) % 4);
    connect(button, &QToolButton::clicked, this, [this, style] { ChooseStyle(style); });
    styles_[style - 1] = button;
  }
  controls->addWidget(styleGroup);

  auto* sizeRow = new QHBoxLayout;
  for (const auto& [title, name, first] :
       {std::tuple{"Key Gap", "keyGap", KeypadSize::GapWidth},
        std::tuple{"Key Size", "keySize", KeypadSize::KeyWidth}}) {
    auto* group = new QGroupBox(title, this);
    group->setObjectName(name);
    auto* grid = new QGridLayout(group);
    // Each group pairs a width with its matching height, the gap sizes in one and the key sizes in
    // the other.
    const KeypadSize second =
        first == KeypadSize::GapWidth ? KeypadSize::GapHeight : KeypadSize::KeyHeight;
    int row = 0;
    for (const KeypadSize size : {first, second}) {
      const bool width = size == first;
      grid->addWidget(new QLabel(width ? "Width " : "Height", group), row, 0);
      auto* box = new QLineEdit(group);
      // Indexed by the KeypadSize value, as sizes_ and spins_ are, so the names must stay in the
      // order of the enumerators.
      static constexpr const char* kNames[] = {"gapWidth", "keyWidth", "gapHeight", "keyHeight"};
      box->setObjectName(kNames[static_cast<int>(size)]);
      box->setMaxLength(3);
      box->setFixedWidth(44);
      grid->addWidget(box, row, 1);
      // editingFinished comes on Enter and also when the box loses focus, so Step can run with a
      // value that has not changed.
      connect(box, &QLineEdit::editingFinished, this,
              [this, size] { Step(size, SizeEntry::Typed); });
      sizes_[static_cast<int>(size)] = box;
      int column = 2;
      for (const SizeEntry entry : {SizeEntry::Up, SizeEntry::Down}) {
        auto* spin = new QToolButton(group);
        spin->setArrowType(entry == SizeEntry::Up ? Qt::UpArrow : Qt::DownArrow);
        spin->setObjectName(QString(kNames[static_cast<int>(size)]) +
                            (entry == SizeEntry::Up ? "Up" : "Down"));
        spin->setFixedSize(18, 18);
        grid->addWidget(spin, row, column++);
        connect(spin, &QToolButton::clicked, this, [this, size, entry] { Step(size, entry); });
        // Slot 0 holds the up arrow and slot 1 the down arrow.
        spins_[static_cast<int>(size)][entry == SizeEntry::Up ? 0 : 1] = spin;
      }
      ++row;
    }
    sizeRow->addWidget(group);
  }
  controls->addLayout(sizeRow);

  background_ = PageColour(this, "background");
  titleBar_ = PageColour(this, "titleBarColour");
  auto* colours = new QWidget(this);
  AddColourPair(*colours, "Background", *background_, "Title Bar Color", *titleBar_);
  controls->addWidget(colours);

  auto* displayGroup = new QGroupBox("Display  Area", this);
  displayArea_ = new QCheckBox("Display Area", displayGroup);
  displayArea_->setObjectName("displayArea");
  // The box is never shown, but it still carries the flag: Load sets it from the settings and
  // greys the two display colours to match.
  displayArea_->hide();
  displayBack_ = PageColour(displayGroup, "displayBackground");
  displayText_ = PageColour(displayGroup, "displayTextColour");
  AddColourPair(*displayGroup, "Background", *displayBack_, "Text Color", *displayText_);
  controls->addWidget(displayGroup);

  auto* allGroup = new QGroupBox("Color for all keys", this);
  allGroup->setObjectName("colourForAllKeys");
  allKeys_ = PageColour(allGroup, "allKeysColour");
  allKeysText_ = PageColour(allGroup, "allKeysTextColour");
  AddColourPair(*allGroup, "Key Color", *allKeys_, "Text Color", *allKeysText_);
  controls->addWidget(allGroup);

  // The close button is the panel's own; its settings stay out of sight.
  auto* closeGroup = new QGroupBox("Close Button", this);
  closeButton_ = new QCheckBox("Close Button", closeGroup);
  closeBack_ = PageColour(closeGroup, "closeBackground");
  closeFore_ = PageColour(closeGroup, "closeForeground");
  AddColourPair(*closeGroup, "Background", *closeBack_, "Foreground", *closeFore_);
  // Disabling the group covers the check box and both colour buttons in it, whatever their own
  // state.
  closeGroup->setEnabled(false);
  closeGroup->hide();
  controls->addWidget(closeGroup);

  simulate_ = EndWithSimulateLanguage(*this, *controls);

  // Ties a colour button to one colour field of the settings. The inner lambda takes the member
  // pointer by value because it runs long after this call has returned, and applies it to the
  // working settings at that moment.
  const auto stored = [this](ColourButton* button, raster::Rgb numentry::KeypadSettings::*field) {
    button->OnColourChanged([this, field](raster::Rgb rgb) {
      state_.working.*field = rgb;
      Redraw();
    });
  };
  stored(background_, &numentry::KeypadSettings::keypadBackColour);
  stored(titleBar_, &numentry::KeypadSettings::titleBarColour);
  stored(displayBack_, &numentry::KeypadSettings::displayBackColour);
  stored(displayText_, &numentry::KeypadSettings::displayTextColour);
  stored(closeBack_, &numentry::KeypadSettings::closeBackColour);
  stored(closeFore_, &numentry::KeypadSettings::closeForeColour);
  // Either button hands over both colours. Changing the key colour for all keys therefore submits
  // the text colour now shown on the other button as well.
  for (ColourButton* button : {allKeys_, allKeysText_}) {
    button->OnColourChanged([this](raster::Rgb) {
      numentry::TakeAllKeysColours(state_.working, allKeys_->Colour(), allKeysText_->Colour());
      Redraw();
    });
  }
  // toggled is also emitted when code changes the box, unlike clicked, which is why Load blocks
  // the signals before it sets the check mark.
  connect(displayArea_, &QCheckBox::toggled, this, [this](bool on) {
    state_.working.displayArea = on;
    displayBack_->setEnabled(on);
    displayText_->setEnabled(on);
    Redraw();
  });
  connect(closeButton_, &QCheckBox::toggled, this, [this](bool on) {
    state_.working.closeButton = on;
    closeBack_->setEnabled(on);
    closeFore_->setEnabled(on);
    Redraw();
  });
  connect(simulate_, &QComboBox::activated, this, [this](int language) {
    state_.working.previewLanguage = language;
    Redraw();
  });

  FillLanguageList(*simulate_, s.languageName, s.languageCount);
  // The preview starts in the language being edited. The list itself takes its index from this
  // field in showEvent.
  s.previewLanguage = s.editLanguage;
  Load();

  const PluginDisplay display = numentry::DisplayOf(s);
  if (display != PluginDisplay::Large) {
    // Only the key width stays to be changed.
    for (const KeypadSize size :
         {KeypadSize::GapWidth, KeypadSize::GapHeight, KeypadSize::KeyHeight}) {
      sizes_[static_cast<int>(size)]->setEnabled(false);
      for (QToolButton* spin : spins_[static_cast<int>(size)]) spin->setEnabled(false);
    }
    // The list type is spelled out because the pointers are of different widget classes, from
    // which no common type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{background_, titleBar_, allGroup}) {
      w->setEnabled(false);
    }
  }
  // An upright Wide display loses the key width too. The other three sizes were greyed above, so
  // here no size can be changed.
  if (display == PluginDisplay::Wide && s.vertical) {
    sizes_[static_cast<int>(KeypadSize::KeyWidth)]->setEnabled(false);
    for (QToolButton* spin : spins_[static_cast<int>(KeypadSize::KeyWidth)]) {
      spin->setEnabled(false);
    }
  }
}

// Copies the working settings into the controls without writing anything back.
void KeypadStylePage::Load() {
  numentry::KeypadSettings& s = state_.working;
  const ProductId model = s.model;
  const std::optional<raster::Rgb> transparent = kCloseTransparent;
  SetUpColourButton(*background_, model, s.keypadBackColour, transparent);
  SetUpColourButton(*titleBar_, model, s.titleBarColour, transparent);
  SetUpColourButton(*displayBack_, model, s.displayBackColour, transparent);
  SetUpColourButton(*displayText_, model, s.displayTextColour, transparent);
  SetUpColourButton(*allKeys_, model, s.allKeysColour, transparent);
  SetUpColourButton(*allKeysText_, model, s.allKeysTextColour, transparent);
  SetUpColourButton(*closeBack_, model, s.closeBackColour, transparent);
  SetUpColourButton(*closeFore_, model, s.closeForeColour, transparent);
  ShowSizes();
  for (int style = 1; style <= 8; ++style) {
    QToolButton* button = styles_[style - 1];
    // Each icon is drawn from the working settings, and the current style alone gets the chosen
    // look. Styles that StyleOffered turns down keep their picture but cannot be clicked.
    button->setIcon(KeypadStylePicture(s, style, style == s.style));
    button->setEnabled(numentry::StyleOffered(s, style));
  }
  // Without this, setChecked could emit toggled and run the handler that stores the flag and
  // redraws. The block lasts until the function ends.
  const QSignalBlocker blockArea(displayArea_);
  displayArea_->setChecked(s.displayArea);
  // The box can be used only if the settings allow a display area, whereas the two colours follow
  // whether it is switched on.
  displayArea_->setEnabled(s.displayAreaAllowed >= 1);
  displayBack_->setEnabled(s.displayArea);
  displayText_->setEnabled(s.displayArea);
  const QSignalBlocker blockClose(closeButton_);
  closeButton_->setChecked(s.closeButton);
}

void KeypadStylePage::showEvent(QShowEvent* event) {
  simulate_->setCurrentIndex(state_.working.previewLanguage);
  QWidget::showEvent(event);
}

void KeypadStylePage::ChooseStyle(int style) {
  // When the style is not taken, the icons and the preview stay as they are.
  if (!numentry::ChooseKeypadStyle(state_.working, style, state_.selected)) return;
  // The earlier index belonged to the keys of the old style, so it is cleared to -1, which is no
  // key.
  state_.previous = -1;
  // All eight icons are drawn again, so the style chosen before loses its chosen look.
  for (int n = 1; n <= 8; ++n) {
    styles_[n - 1]->setIcon(KeypadStylePicture(state_.working, n, n == style));
  }
  Redraw();
}

// Arrows start from the text in the box, not from the stored size, so digits typed but not yet
// committed count. With 12 in the box, Up submits 13, Down 11 and Typed 12. ApplyKeypadSize
// decides what is stored.
void KeypadStylePage::Step(KeypadSize size, SizeEntry entry) {
  QLineEdit* box = sizes_[static_cast<int>(size)];
  const int shown = numentry::SizeBoxValue(box->text().toStdU16String());
  const int value = shown + (entry == SizeEntry::Up ? 1 : entry == SizeEntry::Down ? -1 : 0);
  const std::optional<Refusal> told = numentry::ApplyKeypadSize(state_.working, size, entry, value);
  // All four boxes are rewritten before any refusal is told, so the sizes really in force are on
  // view by the time the message appears.
  ShowSizes();
  if (told) TellKeypadRefusal(state_.prompts, *told);
  Redraw();
}

void KeypadStylePage::ShowSizes() {
  for (const KeypadSize size :
       {KeypadSize::GapWidth, KeypadSize::KeyWidth, KeypadSize::GapHeight, KeypadSize::KeyHeight}) {
    // Signals are held back while the text is set, so that showing a stored size is not taken for
    // an entry by the user.
    const QSignalBlocker block(sizes_[static_cast<int>(size)]);
    sizes_[static_cast<int>(size)]->setText(QString::number(SizeField(state_.working, size)));
  }
}

// update only schedules a repaint, so several calls in a row cost a single drawing.
void KeypadStylePage::Redraw() { preview_->update(); }

}  // namespace orvek::plugins
