// "Trend" and "Backchart": the dialogs of the real-time and the historical trend. One dialog serves
// both: its caption, pens, Y axis and window are alike; the real-time trend adds its span and X
// divisions, the historical one the twelve tags of its span.
#pragma once

#include <array>
#include <vector>

#include <QDialog>

#include "studio/placement/trend_placement.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace orvek::plugins {
class ColourButton;
}  // namespace orvek::plugins

namespace orvek::placement {

class TrendDialog : public QDialog {
 public:
  /// For a historical trend when `history` is given, else for the real-time trend `trend`.
  TrendDialog(objects::TrendSettings* trend, objects::HistoryTrendSettings* history,
              const TrendDialogLists& lists);
  void accept() override;

 private:
  objects::TrendWindowSettings& Window();
  void BuildCaption(QWidget* page);
  QWidget* BuildPens();
  QWidget* BuildYAxis();
  QWidget* BuildXAxis();
  QWidget* BuildWindow();
  void ShowLanguage(int language);
  void ShowChoices();
  void Take();

  objects::TrendSettings* trend_;
  objects::HistoryTrendSettings* history_;
  const TrendDialogLists& lists_;
  int language_ = 0;

  QComboBox* languageChoice_ = nullptr;
  QLineEdit* caption_ = nullptr;
  QCheckBox* captionOn_ = nullptr;
  QCheckBox* captionBelow_ = nullptr;
  plugins::ColourButton* captionColour_ = nullptr;
  QSpinBox* penCount_ = nullptr;
  std::array<QComboBox*, objects::kTrendPens> penTags_ = {};
  std::array<plugins::ColourButton*, objects::kTrendPens> penColours_ = {};
  QCheckBox* limitsFromTags_ = nullptr;
  QLineEdit* yMin_ = nullptr;
  QLineEdit* yMax_ = nullptr;
  QComboBox* minTag_ = nullptr;
  QComboBox* maxTag_ = nullptr;
  QCheckBox* yLabels_ = nullptr;
  QComboBox* yLabelFont_ = nullptr;
  plugins::ColourButton* yLabelColour_ = nullptr;
  QSpinBox* span_ = nullptr;
  QCheckBox* spanFromTag_ = nullptr;
  QComboBox* spanTag_ = nullptr;
  QSpinBox* majors_ = nullptr;
  QCheckBox* secondsShown_ = nullptr;
  QComboBox* dataType_ = nullptr;
  std::array<QComboBox*, formats::HistoryTrendSpan::kTags> spanTags_ = {};
  plugins::ColourButton* nonDataColour_ = nullptr;
  QCheckBox* xLabels_ = nullptr;
  QComboBox* xLabelFont_ = nullptr;
  plugins::ColourButton* xLabelColour_ = nullptr;
  QCheckBox* grid_ = nullptr;
  QSpinBox* gridRows_ = nullptr;
  QSpinBox* gridColumns_ = nullptr;
  QComboBox* messageFont_ = nullptr;
  plugins::ColourButton* windowColour_ = nullptr;
  plugins::ColourButton* frameColour_ = nullptr;
  plugins::ColourButton* gridColour_ = nullptr;
  plugins::ColourButton* messageColour_ = nullptr;
};

/// Runs the real-time trend's dialog on the settings and gives them back edited, `accepted` set
/// on OK.
objects::TrendSettings DisplayTrendDlg(objects::TrendSettings settings,
                                       const TrendDialogLists& lists);
/// The same for the historical trend.
objects::HistoryTrendSettings DisplayBackchartDlg(objects::HistoryTrendSettings settings,
                                                  const TrendDialogLists& lists);

}  // namespace orvek::placement
