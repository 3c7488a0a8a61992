// The "Key Pad" property sheet of the numeric keypad and its three pages: the style, sizes and
// colours; each key's caption, colours, task and shape; the label, border and languages. Every
// page edits the sheet's working copy at once and draws it live; only OK hands the copy back.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <QDialog>
#include <QWidget>

#include "platform/os/prompts.h"
#include "plugins/numentry/keypad_sheet.h"
#include "plugins/numentry/keypad_sizes.h"

class QCheckBox;
class QComboBox;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace orvek::plugins {

class ColourButton;
class PanelPreview;

/// What the pages share: the working copy, the keypad's place in the previews, the selected key.
struct KeypadSheetState {
  numentry::KeypadSettings& working;
  raster::Rect preview;
  os::Prompts& prompts;
  int selected = 0;
  int previous = -1;
  /// The keyboard layout of when the sheet opened.
  std::u16string openingLayout;
};

/// The place of a language in the records' per-language arrays.
inline std::size_t LanguageSlot(int language) {
  return static_cast<std::size_t>(std::clamp(language, 0, kLanguages - 1));
}

/// The area of the keypad's keys and general pages that their previews fill with the screen's
/// colour, and the colour that their pickers' transparent cell stands for.
inline constexpr raster::Rect kKeypadPreviewArea = {34, 33, 355, 239};
inline constexpr raster::Rgb kKeypadTransparentCell = 0xF0F0F0;

/// Shows a refusal of the keypad's rules; one without a caption under the system's "Error".
void TellKeypadRefusal(os::Prompts& prompts, const Refusal& refusal);

/// The languages of the project, as the pages' lists show them.
void FillLanguageList(QComboBox& list, const std::array<std::string, kLanguages>& names, int count);

/// A page's preview of the keypad: `area` in the screen's colour, outlined where `outlined`, and
/// the keypad drawn in it, with the selected key marked where `showsSelection`.
PanelPreview* NewKeypadPreview(QWidget& page, KeypadSheetState& state, raster::Rect area,
                               bool outlined, bool showsSelection);

/// The last row of a page's column of controls: "Simulate Language" and its list, which it
/// returns.
QComboBox* EndWithSimulateLanguage(QWidget& page, QVBoxLayout& controls);

class KeypadStylePage final : public QWidget {
 public:
  KeypadStylePage(KeypadSheetState& state, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildSizes(class QGridLayout& grid);
  void Load();
  void ChooseStyle(int style);
  void Step(numentry::KeypadSize size, numentry::SizeEntry entry);
  void ShowSizes();
  void Redraw();

  KeypadSheetState& state_;
  PanelPreview* preview_;
  QToolButton* styles_[8] = {};
  QLineEdit* sizes_[4] = {};
  QToolButton* spins_[4][2] = {};
  ColourButton* background_;
  ColourButton* titleBar_;
  ColourButton* displayBack_;
  ColourButton* displayText_;
  ColourButton* allKeys_;
  ColourButton* allKeysText_;
  ColourButton* closeBack_;
  ColourButton* closeFore_;
  QCheckBox* displayArea_;
  QCheckBox* closeButton_;
  QComboBox* simulate_;
};

class KeypadKeysPage final : public QWidget {
 public:
  KeypadKeysPage(KeypadSheetState& state, QWidget* parent = nullptr);

  /// Stores the caption box, as the box's losing the focus does.
  void CommitCaption();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Clicked(raster::Point at);
  void LoadKey();
  void ShowShapes();
  void ChooseShape(numentry::KeyKind kind);
  void ChooseLanguage(int language);
  void ApplyTextRule();
  void ApplyEnableRule();
  void Redraw();

  KeypadSheetState& state_;
  PanelPreview* preview_;
  PanelPreview* keyPreview_;
  ColourButton* keyColour_;
  ColourButton* textColour_;
  QCheckBox* keyText_;
  QCheckBox* keyEnable_;
  QLineEdit* caption_;
  QComboBox* language_;
  QComboBox* task_;
  QComboBox* simulate_;
  QToolButton* shapes_[4] = {};
  QWidget* shapeGroup_;
  std::vector<QWidget*> keyControls_;
  std::vector<QWidget*> textControls_;
};

class KeypadGeneralPage final : public QWidget {
 public:
  KeypadGeneralPage(KeypadSheetState& state, QWidget* parent = nullptr);

  /// Stores the label box, as the box's losing the focus does.
  void CommitLabel();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyLabelRule();
  void ChooseLanguage(int language);
  void ChooseFont();

  KeypadSheetState& state_;
  PanelPreview* preview_;
  QCheckBox* label_;
  QLineEdit* text_;
  QPushButton* font_;
  QComboBox* fontSize_;
  ColourButton* textColour_;
  ColourButton* backColour_;
  QComboBox* language_;
  QCheckBox* border_;
  QComboBox* simulate_;
  QRadioButton* top_;
  QRadioButton* bottom_;
  std::vector<QWidget*> labelControls_;
};

class KeypadSheetWindow final : public QDialog {
 public:
  KeypadSheetWindow(KeypadSheetState& state, QWidget* parent = nullptr);

  void accept() override;

 private:
  KeypadSheetState& state_;
  QTabWidget* tabs_;
  KeypadKeysPage* keys_;
  KeypadGeneralPage* general_;
};

/// The sheet as the keypad's entry point runs it, over `parent`.
numentry::KeypadSheet KeypadPropertySheet(os::Prompts& prompts, QWidget* parent);

}  // namespace orvek::plugins
