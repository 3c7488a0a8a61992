// The "Word Button" property sheet: the states page, which edits each state's range, look, caption
// and task lists, and the General page, which edits the label, the border and the preview's
// language. Both edit one working copy; the rules behind them are the word button plug-in's.
#pragma once

#include <array>

#include <QDialog>

#include "platform/os/prompts.h"
#include "plugins/cyclekey/word_button_sheet.h"
#include "raster/palette.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace orvek::plugins {

class ColourButton;

class WordButtonSheetDialog final : public QDialog {
 public:
  /// A lamp's sheet has no task lists. The preview first shows the button as `preview` gives it,
  /// in the sheet's coordinates.
  WordButtonSheetDialog(cyclekey::WordButtonSettings& working, cyclekey::WordButtonSession& session,
                        cyclekey::WordButtonHost& host, os::Prompts& prompts, bool lamp,
                        raster::ColourModel colours, const cyclekey::EdgeRect& preview,
                        QWidget* parent = nullptr);

  /// The state table's first state shown.
  int Page() const { return page_; }
  QTabWidget& Tabs() { return *tabs_; }

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    QLabel* number;
    QLineEdit* low;
    QLineEdit* high;
    QPushButton* tasks;
  };

  QWidget* BuildStatesPage();
  QWidget* BuildGeneralPage();
  QWidget* BuildStateTable(QWidget* page);
  QWidget* BuildPreview(QWidget* page, QLabel*& preview, QComboBox*& simulate);

  /// The limit being edited checked and stored; false, with the stored value back in its box
  /// and the box focused, when refused.
  bool CheckLimit();
  void CommitCaption();
  void MakeCurrent(int state, bool editHigh);
  void ShowPage(int page);
  void LoadState();
  void ShowRows();
  void ApplyTextRule();
  void ApplyLabelRule();
  void ChooseStyle(int style);
  /// Asks the host for a picture of the current state; its size, or none.
  /// True when a picture came back, with its size stored in the current state.
  bool AskForPicture(std::int32_t style);
  void AddNewState();
  void DeleteCurrentState();
  void RunTaskListsOf(int row);
  void NewTags();
  void FillTags();
  void ChangeCaptionLanguage(int language);
  void ChangeLabelLanguage(int language);
  bool MayLeaveStatesPage();
  void UpdatePreviews();
  void Refuse(std::string_view text);

  cyclekey::WordButtonSettings& s_;
  cyclekey::WordButtonSession& session_;
  cyclekey::WordButtonHost& host_;
  os::Prompts& prompts_;
  bool lamp_;
  raster::ColourModel colours_;
  cyclekey::EdgeRect frame_;
  /// The button as the previews draw it, within the frame: the object's own size until a picture
  /// chosen re-places it.
  cyclekey::EdgeRect button_;

  int page_ = 0;
  bool editHigh_ = true;
  bool loading_ = false;
  /// Loads the label or caption edit with its text in `language`, and writes an edit back into
  /// the language it was loaded for.
  void ShowLabelText(int language);
  void ShowCaptionText(int language);
  void CommitLabel();
  int shownTab_ = 0;
  /// The languages whose texts the label and caption edits hold, which their commits write.
  int labelShownFor_ = 0;
  int captionShownFor_ = 0;

  QTabWidget* tabs_ = nullptr;
  // States page.
  QComboBox* style_ = nullptr;
  ColourButton* fill_ = nullptr;
  QCheckBox* textOn_ = nullptr;
  QLineEdit* caption_ = nullptr;
  QPushButton* captionFont_ = nullptr;
  QComboBox* captionLanguage_ = nullptr;
  ColourButton* captionColour_ = nullptr;
  QLabel* statesPreview_ = nullptr;
  QComboBox* statesSimulate_ = nullptr;
  QComboBox* tag_ = nullptr;
  std::array<Row, 5> rows_{};
  QScrollBar* scroll_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* delete_ = nullptr;
  // General page.
  QCheckBox* labelOn_ = nullptr;
  QLineEdit* labelText_ = nullptr;
  QPushButton* labelFont_ = nullptr;
  QComboBox* labelLanguage_ = nullptr;
  ColourButton* labelColour_ = nullptr;
  ColourButton* labelBack_ = nullptr;
  QRadioButton* top_ = nullptr;
  QRadioButton* bottom_ = nullptr;
  QCheckBox* border_ = nullptr;
  QLabel* generalPreview_ = nullptr;
  QComboBox* generalSimulate_ = nullptr;
};

/// The sheet as the word button's entry point runs it, over `parent`.
cyclekey::WordButtonSheet WordButtonPages(cyclekey::WordButtonHost& host, os::Prompts& prompts,
                                          bool lamp, raster::ColourModel colours, QWidget* parent);

}  // namespace orvek::plugins
