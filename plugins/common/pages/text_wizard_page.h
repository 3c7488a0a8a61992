// The "Text Wizard" property sheet: one page that edits the text of each language, the colours,
// the border and the font, with a live preview.
#pragma once

#include <QDialog>

#include "platform/os/prompts.h"
#include "plugins/captioner/caption_sheet.h"
#include "raster/palette.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orvek::plugins {

class ColourButton;

class TextWizardSheetDialog final : public QDialog {
 public:
  TextWizardSheetDialog(captioner::UnicodeTextAttributes& working, KeyboardLayouts layouts,
                        os::Prompts& prompts, raster::ColourModel colours,
                        QWidget* parent = nullptr);

  void accept() override;

 private:
  /// A colour button of the page, set up for the panel's colours, that keeps `field`.
  ColourButton* BindColorButton(QWidget* parent, const char* name, raster::Rgb& field);
  void ChooseFont();
  void UpdatePreview();

  captioner::UnicodeTextAttributes& s_;
  KeyboardLayouts layouts_;
  os::Prompts& prompts_;
  raster::ColourModel colours_;
  QLabel* preview_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  ColourButton* textColour_ = nullptr;
  ColourButton* back_ = nullptr;
  QCheckBox* border_ = nullptr;
  ColourButton* borderColour_ = nullptr;
  QLabel* borderLabel_ = nullptr;
  QComboBox* language_ = nullptr;
  QComboBox* simulate_ = nullptr;
};

/// The sheet as the text wizard's entry point runs it, over `parent`.
captioner::TextWizardSheet TextWizardPages(os::Prompts& prompts, raster::ColourModel colours,
                                           QWidget* parent);

}  // namespace orvek::plugins
