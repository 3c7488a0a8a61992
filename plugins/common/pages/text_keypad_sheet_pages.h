// The "Ascii keypad" property sheet of the ASCII keypad and its two pages: the grid, key sizes,
// colours, style and the selected key; the label bar and the display field. Both pages edit one
// working copy at once and draw it live; only OK makes the placement keep it.
#pragma once

#include <QDialog>
#include <QWidget>

#include "platform/os/prompts.h"
#include "plugins/charboard/text_keypad_pages.h"
#include "plugins/charboard/text_keypad_sheet.h"
#include "plugins/common/plugin_canvas.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;

namespace orvek::plugins {

class ColourButton;
class PanelPreview;

struct TextKeypadSheetState {
  charboard::TextKeypadEdit edit;
  os::Prompts& prompts;
};

/// The area that both pages' previews fill.
inline constexpr raster::Rect kTextKeypadPreviewArea = {0, 0, 439, 419};

/// Where the pages' previews put the keypad: centred, each side cut to 400.
raster::Rect TextKeypadPreviewRect(const charboard::TextKeypadAttributes& attributes);
/// The "Simulate" group of a page, with its "Language" list, which the preview shows.
QGroupBox* NewSimulateGroup(QWidget& page, QComboBox*& language);
/// Lays the keypad out in the preview and draws it on the screen's colour, with the selected key
/// marked unless it is -1.
void DrawTextKeypadPreview(charboard::TextKeypadAttributes& attributes, const PluginCanvas& canvas,
                           int selected);

class TextKeypadPropertiesPage final : public QWidget {
 public:
  explicit TextKeypadPropertiesPage(TextKeypadSheetState& state, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Load();
  void LoadKey();
  void Step(charboard::KeypadSize size, int delta);
  void Redraw();

  TextKeypadSheetState& state_;
  PanelPreview* preview_;
  PanelPreview* keyPreview_;
  QComboBox* style_;
  QLineEdit* sizes_[4] = {};
  QToolButton* spins_[4][2] = {};
  ColourButton* keyText_;
  ColourButton* keyFill_;
  ColourButton* keypad_;
  QComboBox* language_;
  QComboBox* textLanguage_;
  QLineEdit* lower_;
  QLineEdit* upper_;
};

class TextKeypadGeneralPage final : public QWidget {
 public:
  explicit TextKeypadGeneralPage(TextKeypadSheetState& state, QWidget* parent = nullptr);

  /// Stores the label box, as the box's losing the focus does.
  void CommitLabel();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Load();
  void ApplyRules();
  void Redraw();

  TextKeypadSheetState& state_;
  PanelPreview* preview_;
  QCheckBox* label_;
  QComboBox* labelLanguage_;
  QLineEdit* text_;
  ColourButton* labelText_;
  ColourButton* labelBack_;
  QCheckBox* displayField_;
  ColourButton* displayText_;
  ColourButton* displayBack_;
  QComboBox* font_;
  QComboBox* language_;
  std::vector<QWidget*> labelControls_;
  std::vector<QWidget*> displayControls_;
};

class TextKeypadSheetWindow final : public QDialog {
 public:
  explicit TextKeypadSheetWindow(TextKeypadSheetState& state, QWidget* parent = nullptr);

  void accept() override;

 private:
  TextKeypadGeneralPage* general_;
};

/// The sheet as the ASCII keypad's entry point runs it, over `parent`.
charboard::TextKeypadSheet TextKeypadPropertySheet(os::Prompts& prompts, QWidget* parent);

}  // namespace orvek::plugins
