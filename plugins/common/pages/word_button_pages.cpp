/*
 * Runs the two-tab dialog that edits a multi-state word button, drawing one preview that both tabs
 * show. Edits go straight into the caller's WordButtonSettings, and the session is kept told which
 * state is current. The limit boxes show one page of states at a time, so MakeCurrent, ShowPage
 * and ShowRows work together to keep s_.currentState, page_ and editHigh_ in step with the
 * widgets. Typed text and limits are held in the boxes until they are committed, so code that
 * changes the state, page, language or tab commits or checks them first.
 */
#include "plugins/common/pages/word_button_pages.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "plugins/common/language_layouts.h"
#include "plugins/common/pages/colour_button.h"
#include "plugins/common/pages/edit_box.h"
#include "plugins/common/pages/page_fields.h"
#include "plugins/common/pages/panel_image.h"
#include "plugins/cyclekey/word_button_drawing.h"
#include "plugins/cyclekey/word_button_states.h"

namespace orvek::plugins {
namespace {

using cyclekey::kRowsPerPage;
using cyclekey::WordButtonSettings;

constexpr raster::Rgb kExtraColour = 0xF0F0F0;
/// The preview frame, in panel pixels: room for the largest button that the preview shows.
constexpr cyclekey::EdgeRect kFrame = {0, 0, 340, 280};

QString Shown(const std::u16string& text) { return QString::fromStdU16String(text); }

/// The character set that a font chosen for a caption or label takes.
constexpr std::uint8_t kChosenCharSet = 131;

// Adds the names in language order, so an entry's index is the language number. The handlers of
// these lists rely on that and store the index they receive without converting it.
void FillLanguages(QComboBox& list, const WordButtonSettings& s) {
  list.clear();
  for (int language = 0; language < s.Languages(); ++language) {
    list.addItem(Shown(LanguageNameText(s.languageName[static_cast<std::size_t>(language)])));
  }
}

/// A colour picker of the button's panel: the colours of its model at the display class that the
/// sheet takes for it, the program's own for a model of no family.
ColourButton* MakeColourButton(QWidget* parent, const char* name, const WordButtonSettings& s,
                               raster::Rgb current,
                               const std::function<void(raster::Rgb)>& changed) {
  // The parent widget owns the button. The change handler is attached only after the set-up, so
  // the starting colour cannot arrive as if the user had picked it.
  auto* button = new ColourButton(parent);
  button->setObjectName(name);
  SetUpColourButton(*button, ColourModelOfModel(s.model), static_cast<int>(cyclekey::DisplayOf(s)),
                    current, kExtraColour);
  button->OnColourChanged(changed);
  return button;
}

}  // namespace

// Keeps references to the settings, session, host and prompts, so all four must outlive the
// dialog. Edits reach `working` while the dialog is open, and Cancel does not undo them here.
WordButtonSheetDialog::WordButtonSheetDialog(WordButtonSettings& working,
                                             cyclekey::WordButtonSession& session,
                                             cyclekey::WordButtonHost& host, os::Prompts& prompts,
                                             bool lamp, raster::ColourModel colours,
                                             const cyclekey::EdgeRect& preview, QWidget* parent)
    : QDialog(parent),
      s_(working),
      session_(session),
      host_(host),
      prompts_(prompts),
      lamp_(lamp),
      colours_(colours),
      frame_(kFrame),
      button_(cyclekey::PreviewInFrame(preview, kFrame)) {
  setWindowTitle(QString::fromUtf8(cyclekey::kWordButtonCaption.data(),
                                   static_cast<int>(cyclekey::kWordButtonCaption.size())));
  setObjectName("WordButton");
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("tabs");
  tabs_->addTab(BuildStatesPage(), "State Properties");
  tabs_->addTab(BuildGeneralPage(), "General Attributes");
  // Connected after both tabs are added, because the first addTab already emits currentChanged and
  // the handler uses widgets of both pages.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    // Qt has already switched tabs when this runs, so shownTab_ still names the tab being left. If
    // the states page may not be left, its tab is selected again with the signals of tabs_
    // blocked, which keeps this handler from running a second time.
    if (shownTab_ == 0 && tab != 0 && !MayLeaveStatesPage()) {
      const QSignalBlocker blocker(tabs_);
      tabs_->setCurrentIndex(0);
      return;
    }
    // The label box may hold text that has not been committed yet, so it is stored before the
    // other tab takes over.
    if (shownTab_ == 1 && tab != 1) CommitLabel();
    shownTab_ = tab;
    // Each page refreshes its selectors on being shown, because the other page may have changed
    // the shared language fields. setCurrentIndex does not emit activated, so none of the language
    // handlers run here.
    if (tab == 0) {
      ShowPage(s_.currentState / kRowsPerPage);
      statesSimulate_->setCurrentIndex(s_.previewLanguage);
      captionLanguage_->setCurrentIndex(s_.editLanguage);
      ShowCaptionText(s_.editLanguage);
    } else {
      generalSimulate_->setCurrentIndex(s_.previewLanguage);
      const bool shape = cyclekey::IsShapeStyle(s_.Current().style);
      // Styles 0 to 3 leave the label check box usable. With style 3 it is enabled, with style 4
      // it is greyed.
      const bool drawn = s_.Current().style < 4;
      border_->setEnabled(shape);
      labelOn_->setEnabled(drawn);
      labelLanguage_->setCurrentIndex(s_.labelLanguage);
      ShowLabelText(s_.labelLanguage);
      ApplyLabelRule();
    }
    UpdatePreviews();
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);

  // The page opens on the current state, which the configuration program is told of.
  session_.reportedState = s_.currentState;
  if (cyclekey::IsPictureStyle(s_.Current().style)) host_.SetIndexForState();
  // The preview starts in the language being edited, whatever preview language the settings came
  // with.
  cyclekey::ActivateLanguageLayout(s_, s_.editLanguage, session_);
  s_.previewLanguage = s_.editLanguage;
  // The page has to be set before MakeCurrent, which finds the row to focus by subtracting the
  // first state of page_. With five rows a page, for example, state 7 would be row 2 of page 1.
  ShowPage(s_.currentState / kRowsPerPage);
  LoadState();
  MakeCurrent(s_.currentState, true);
}

// Builds the preview group for either page and hands its label and language list back through the
// reference parameters, so each page fills its own pair of members. Both pairs use the same object
// names, so a lookup by name has to start from the page.
QWidget* WordButtonSheetDialog::BuildPreview(QWidget* page, QLabel*& preview,
                                             QComboBox*& simulate) {
  auto* group = new QGroupBox("Preview", page);
  auto* layout = new QVBoxLayout(group);
  preview = new QLabel(group);
  preview->setObjectName("preview");
  preview->setAlignment(Qt::AlignCenter);
  layout->addWidget(preview, 1);
  auto* update = new QPushButton("Update Preview", group);
  update->setObjectName("updatePreview");
  connect(update, &QPushButton::clicked, this, [this] {
    // Only the states page has limit boxes, so only there must the limit being typed be accepted
    // before the redraw.
    if (shownTab_ != 0 || CheckLimit()) UpdatePreviews();
  });
  simulate = new QComboBox(group);
  simulate->setObjectName("simulate");
  FillLanguages(*simulate, s_);
  // The activated signal comes from a user's choice only, so code that sets the index to match the
  // settings does not come through here.
  connect(simulate, &QComboBox::activated, this, [this](int language) {
    s_.previewLanguage = language;
    UpdatePreviews();
  });
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Simulate Language", group));
  row->addWidget(simulate, 1);
  row->addWidget(update);
  layout->addLayout(row);
  return group;
}

QWidget* WordButtonSheetDialog::BuildStatesPage() {
  auto* page = new QWidget(this);
  page->setObjectName("StateProperties");
  auto* grid = new QGridLayout(page);

  auto* button = new QGroupBox("Button Properties", page);
  auto* buttonForm = new QFormLayout(button);
  style_ = new QComboBox(button);
  style_->setObjectName("style");
  // The entries follow the order of kStyleNames, and the index chosen is passed on to ChooseStyle
  // as the style number.
  for (const std::string_view name : cyclekey::kStyleNames) {
    style_->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
  }
  connect(style_, &QComboBox::activated, this, [this](int style) { ChooseStyle(style); });
  buttonForm->addRow("St&yle", style_);
  fill_ =
      MakeColourButton(button, "fillColour", s_, s_.Current().fillColour, [this](raster::Rgb rgb) {
        // Current() is looked up when the colour is picked, so the colour goes to the state that
        // is current then and not to the one that was current when the page was built.
        s_.Current().fillColour = rgb;
        UpdatePreviews();
      });
  buttonForm->addRow("Fill &Color", fill_);

  auto* text = new QGroupBox("Text Properties", button);
  auto* textForm = new QFormLayout(text);
  textOn_ = new QCheckBox("&Text", text);
  textOn_->setObjectName("textOn");
  connect(textOn_, &QCheckBox::toggled, this, [this](bool on) {
    // LoadState sets this box to match the state being shown. The flag keeps that from being
    // handled as a change by the user.
    if (loading_) return;
    s_.Current().textOn = on;
    ApplyTextRule();
  });
  textForm->addRow(textOn_);
  caption_ = new QLineEdit(text);
  caption_->setObjectName("caption");
  caption_->setMaxLength(cyclekey::kMaxCaptionLength);
  // This signal comes on Enter or when the box loses focus. Paths that change the state or the
  // language also call CommitCaption themselves, so that the text is stored before its target
  // changes.
  connect(caption_, &QLineEdit::editingFinished, this, [this] { CommitCaption(); });
  captionFont_ = new QPushButton("&Font", text);
  captionFont_->setObjectName("captionFont");
  connect(captionFont_, &QPushButton::clicked, this, [this] {
    // The font and its size belong to the whole button, so a change here shows in the caption of
    // every state, while the text colour is kept per state.
    if (ChooseFont(*this, s_.stateFont, s_.statePointSize, kChosenCharSet)) UpdatePreviews();
  });
  auto* captionRow = new QHBoxLayout;
  captionRow->addWidget(caption_, 1);
  captionRow->addWidget(captionFont_);
  auto* captionLabel = new QLabel("Te&xt", text);
  captionLabel->setBuddy(caption_);
  textForm->addRow(captionLabel, captionRow);
  captionLanguage_ = new QComboBox(text);
  captionLanguage_->setObjectName("captionLanguage");
  FillLanguages(*captionLanguage_, s_);
  connect(captionLanguage_, &QComboBox::activated, this,
          [this](int language) { ChangeCaptionLanguage(language); });
  textForm->addRow("&Language", captionLanguage_);
  captionColour_ =
      MakeColourButton(text, "captionColour", s_, s_.Current().textColour, [this](raster::Rgb rgb) {
        s_.Current().textColour = rgb;
        UpdatePreviews();
      });
  textForm->addRow("Text C&olor", captionColour_);
  buttonForm->addRow(text);
  grid->addWidget(button, 0, 0);
  grid->addWidget(BuildPreview(page, statesPreview_, statesSimulate_), 0, 1);

  auto* tagRow = new QHBoxLayout;
  tag_ = new QComboBox(page);
  tag_->setObjectName("stateTag");
  connect(tag_, &QComboBox::activated, this, [this](int index) { s_.tagIndex = index; });
  auto* tagButton = new QPushButton("Ta&g", page);
  tagButton->setObjectName("tag");
  tagButton->setToolTip("Tag definitions");
  connect(tagButton, &QPushButton::clicked, this, [this] { NewTags(); });
  tagRow->addWidget(new QLabel("State Tag", page));
  tagRow->addWidget(tag_, 1);
  tagRow->addWidget(tagButton);
  grid->addLayout(tagRow, 1, 0, 1, 2);
  grid->addWidget(BuildStateTable(page), 2, 0, 1, 2);
  // The list is filled last, since FillTags needs tag_ to exist.
  FillTags();
  return page;
}

// Creates one fixed set of row widgets that serves all pages. ShowRows later puts the limits of
// the visible states into them and hides the rows that have no state.
QWidget* WordButtonSheetDialog::BuildStateTable(QWidget* page) {
  auto* group = new QGroupBox("State condition and tasks", page);
  auto* layout = new QHBoxLayout(group);
  auto* table = new QGridLayout;
  const char* headings[] = {"State No.", "Low Limit", "High Limit", "Task List"};
  for (int column = 0; column < 4; ++column) {
    auto* heading = new QLabel(headings[column], group);
    heading->setFrameShape(QFrame::StyledPanel);
    heading->setAlignment(Qt::AlignCenter);
    table->addWidget(heading, 0, column);
  }
  for (int r = 0; r < kRowsPerPage; ++r) {
    Row& row = rows_[static_cast<std::size_t>(r)];
    row.number = new QLabel(group);
    row.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.low = new QLineEdit(group);
    row.high = new QLineEdit(group);
    for (QLineEdit* edit : {row.low, row.high}) {
      edit->setAlignment(Qt::AlignRight);
      // Five characters at most, so the number read back in CheckLimit cannot overflow its long
      // long.
      edit->setMaxLength(5);
      WatchEditBox(*edit, EntryType::Decimal, {});
      // Sends the focus, mouse and key events of the box through eventFilter, which is how
      // clicking or tabbing into a box selects its state.
      edit->installEventFilter(this);
    }
    row.low->setObjectName(QString("low%1").arg(r));
    row.high->setObjectName(QString("high%1").arg(r));
    row.tasks = new QPushButton(group);
    row.tasks->setObjectName(QString("tasks%1").arg(r));
    row.tasks->setVisible(!lamp_);
    // The lambda keeps the row and not a state number, because the same button stands for another
    // state once the page changes.
    connect(row.tasks, &QPushButton::clicked, this, [this, r] { RunTaskListsOf(r); });
    table->addWidget(row.number, r + 1, 0);
    table->addWidget(row.low, r + 1, 1);
    table->addWidget(row.high, r + 1, 2);
    table->addWidget(row.tasks, r + 1, 3);
  }
  layout->addLayout(table, 1);
  scroll_ = new QScrollBar(Qt::Vertical, group);
  scroll_->setObjectName("pages");
  scroll_->setPageStep(1);
  // Qt emits actionTriggered after the slider position has moved but before the value follows.
  // Putting the position back to page_ at this point therefore cancels the step, and the refused
  // limit stays in view.
  connect(scroll_, &QScrollBar::actionTriggered, this, [this](int action) {
    const bool drag = action == QAbstractSlider::SliderMove;
    if (!drag && action != QAbstractSlider::SliderNoAction && !CheckLimit()) {
      scroll_->setSliderPosition(page_);
      return;
    }
    // Queued so that it runs after the scroll bar has taken its new value. If several calls are
    // waiting, the first turns the page and the later ones find value() equal to page_ and do
    // nothing.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (scroll_->value() == page_) return;
          ShowPage(scroll_->value());
          // The first state of the new page becomes current, in the same limit column as before.
          // With five rows a page, page 2 would start at state 10, which is shown as number 11.
          MakeCurrent(page_ * kRowsPerPage, editHigh_);
        },
        Qt::QueuedConnection);
  });
  layout->addWidget(scroll_);
  auto* commands = new QVBoxLayout;
  add_ = new QPushButton("&Add new state", group);
  add_->setObjectName("addState");
  connect(add_, &QPushButton::clicked, this, [this] { AddNewState(); });
  delete_ = new QPushButton(group);
  delete_->setObjectName("deleteState");
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteCurrentState(); });
  commands->addStretch();
  commands->addWidget(add_);
  commands->addWidget(delete_);
  layout->addLayout(commands);
  return group;
}

QWidget* WordButtonSheetDialog::BuildGeneralPage() {
  auto* page = new QWidget(this);
  page->setObjectName("GeneralAttributes");
  auto* grid = new QGridLayout(page);
  grid->addWidget(BuildPreview(page, generalPreview_, generalSimulate_), 0, 0, 1, 2);

  auto* selection = new QGroupBox("Label selection", page);
  auto* form = new QGridLayout(selection);
  labelOn_ = new QCheckBox("&Label", selection);
  labelOn_->setObjectName("labelOn");
  // Set before the signal is connected, so loading the setting does not write it back or redraw.
  // The text box, the position buttons and the border box below follow the same order.
  labelOn_->setChecked(s_.labelOn);
  connect(labelOn_, &QCheckBox::toggled, this, [this](bool on) {
    s_.labelOn = on;
    ApplyLabelRule();
    UpdatePreviews();
  });
  form->addWidget(labelOn_, 0, 0);
  labelText_ = new QLineEdit(selection);
  labelText_->setObjectName("labelText");
  // The small display takes labels of up to 10 characters, the others up to 14.
  labelText_->setMaxLength(cyclekey::DisplayOf(s_) == PluginDisplay::Small ? 10 : 14);
  ShowLabelText(s_.labelLanguage);
  connect(labelText_, &QLineEdit::editingFinished, this, [this] { CommitLabel(); });
  labelFont_ = new QPushButton("F&ont", selection);
  labelFont_->setObjectName("labelFont");
  connect(labelFont_, &QPushButton::clicked, this, [this] {
    if (ChooseFont(*this, s_.labelFont, s_.labelPointSize, kChosenCharSet)) UpdatePreviews();
  });
  auto* labelTextLabel = new QLabel("Te&xt", selection);
  labelTextLabel->setBuddy(labelText_);
  form->addWidget(labelTextLabel, 1, 0);
  form->addWidget(labelText_, 1, 1);
  form->addWidget(labelFont_, 1, 2);
  labelLanguage_ = new QComboBox(selection);
  labelLanguage_->setObjectName("labelLanguage");
  FillLanguages(*labelLanguage_, s_);
  connect(labelLanguage_, &QComboBox::activated, this,
          [this](int language) { ChangeLabelLanguage(language); });
  auto* languageLabel = new QLabel("Lan&guage", selection);
  languageLabel->setBuddy(labelLanguage_);
  form->addWidget(languageLabel, 2, 0);
  form->addWidget(labelLanguage_, 2, 1, 1, 2);
  labelColour_ =
      MakeColourButton(selection, "labelColour", s_, s_.labelTextColour, [this](raster::Rgb rgb) {
        s_.labelTextColour = rgb;
        UpdatePreviews();
      });
  labelBack_ = MakeColourButton(selection, "labelBackground", s_, s_.labelBackColour,
                                [this](raster::Rgb rgb) {
                                  s_.labelBackColour = rgb;
                                  UpdatePreviews();
                                });
  form->addWidget(new QLabel("Text Color", selection), 0, 3);
  form->addWidget(labelColour_, 0, 4);
  form->addWidget(new QLabel("Background", selection), 1, 3);
  form->addWidget(labelBack_, 1, 4);
  auto* position = new QGroupBox("Label Position", selection);
  auto* positions = new QVBoxLayout(position);
  top_ = new QRadioButton("To&p", position);
  top_->setObjectName("top");
  bottom_ = new QRadioButton("&Bottom", position);
  bottom_->setObjectName("bottom");
  (s_.labelAtBottom ? bottom_ : top_)->setChecked(true);
  // The two radio buttons exclude each other, so bottom_ toggles whichever one is clicked. One
  // connection therefore covers both directions.
  connect(bottom_, &QRadioButton::toggled, this, [this](bool below) {
    s_.labelAtBottom = below;
    UpdatePreviews();
  });
  positions->addWidget(top_);
  positions->addWidget(bottom_);
  form->addWidget(position, 0, 5, 3, 1);
  grid->addWidget(selection, 1, 0, 1, 2);

  border_ = new QCheckBox("Button Bo&rder", page);
  border_->setObjectName("buttonBorder");
  border_->setChecked(s_.buttonBorder);
  connect(border_, &QCheckBox::toggled, this, [this](bool on) {
    s_.buttonBorder = on;
    UpdatePreviews();
  });
  grid->addWidget(border_, 2, 0);
  ApplyLabelRule();
  return page;
}

// Passes the number in the active limit box to the settings and returns true if it is accepted. No
// code in this sheet writes the limits itself, so this must be called before anything that moves
// to another box, page or state, or the typed number is lost.
bool WordButtonSheetDialog::CheckLimit() {
  const int state = s_.currentState;
  const int row = state - page_ * kRowsPerPage;
  // When the current state is not on the page shown, no box holds its limits and there is nothing
  // to check.
  if (row < 0 || row >= kRowsPerPage) return true;
  QLineEdit* box = editHigh_ ? rows_[static_cast<std::size_t>(row)].high
                             : rows_[static_cast<std::size_t>(row)].low;
  // Text that is not a number, including an empty box, reads as 0 and is judged as 0.
  const long long value = box->text().toLongLong();
  const std::optional<std::string_view> refused = editHigh_
                                                      ? cyclekey::AcceptHighLimit(s_, state, value)
                                                      : cyclekey::AcceptLowLimit(s_, state, value);
  if (!refused) return true;
  Refuse(*refused);
  const cyclekey::WordButtonState& st = s_.State(state);
  // After a refusal the box returns to the limit held in the settings, and the focus goes back to
  // it. The FocusIn event this causes passes through eventFilter untouched, because the box
  // already is the current one.
  box->setText(QString::number(editHigh_ ? st.highLimit : st.lowLimit));
  session_.reportedState = state;
  box->setFocus();
  box->selectAll();
  return false;
}

// Stores the text in the current state, under the language the box was loaded with. It has to run
// before s_.currentState changes, or the text would land in the wrong state.
void WordButtonSheetDialog::CommitCaption() {
  s_.Current().text[static_cast<std::size_t>(captionShownFor_)] = caption_->text().toStdU16String();
  UpdatePreviews();
}

// Uses labelShownFor_ and not s_.labelLanguage, because ChangeCaptionLanguage can change the
// latter without reloading this box. If the box shows language 1 and the caption switches to 2,
// the text in it still belongs to 1.
void WordButtonSheetDialog::CommitLabel() {
  s_.labelText[static_cast<std::size_t>(labelShownFor_)] = labelText_->text().toStdU16String();
  UpdatePreviews();
}

// Records which language the box now holds, so that CommitLabel can store the text under the same
// one. A number outside 0 to kLanguages - 1 is brought to the nearest end.
void WordButtonSheetDialog::ShowLabelText(int language) {
  labelShownFor_ = std::clamp(language, 0, kLanguages - 1);
  labelText_->setText(Shown(s_.labelText[static_cast<std::size_t>(labelShownFor_)]));
}

void WordButtonSheetDialog::ShowCaptionText(int language) {
  captionShownFor_ = std::clamp(language, 0, kLanguages - 1);
  caption_->setText(Shown(s_.Current().text[static_cast<std::size_t>(captionShownFor_)]));
}

// Selects a state and one of its two limit boxes, then reloads everything that depends on them. It
// checks and commits nothing, and it does not turn the page, so callers do both beforehand. At
// least one state must exist for the clamp to have a valid range.
void WordButtonSheetDialog::MakeCurrent(int state, bool editHigh) {
  s_.currentState = std::clamp(state, 0, s_.stateCount - 1);
  session_.reportedState = s_.currentState;
  editHigh_ = editHigh;
  LoadState();
  ShowRows();
  const int row = s_.currentState - page_ * kRowsPerPage;
  if (row >= 0 && row < kRowsPerPage) {
    QLineEdit* box = editHigh_ ? rows_[static_cast<std::size_t>(row)].high
                               : rows_[static_cast<std::size_t>(row)].low;
    // Setting the focus still sends FocusIn through eventFilter. That call returns at once,
    // because currentState and editHigh_ were updated above, so the two functions do not call each
    // other endlessly.
    const QSignalBlocker blocker(box);
    box->setFocus();
    box->selectAll();
  }
  UpdatePreviews();
}

// Turns to a page without changing the current state. The range is set before the value because a
// scroll bar limits its value to its range, and a newly added last page would otherwise be out of
// reach.
void WordButtonSheetDialog::ShowPage(int page) {
  page_ = std::clamp(page, 0, cyclekey::LastPage(s_.stateCount));
  const QSignalBlocker blocker(scroll_);
  scroll_->setRange(0, cyclekey::LastPage(s_.stateCount));
  scroll_->setValue(page_);
  ShowRows();
}

void WordButtonSheetDialog::ShowRows() {
  for (int r = 0; r < kRowsPerPage; ++r) {
    const Row& row = rows_[static_cast<std::size_t>(r)];
    const int state = page_ * kRowsPerPage + r;
    const bool exists = state < s_.stateCount;
    const cyclekey::WordButtonState& st = s_.State(state);
    // States count from 0 in the settings and from 1 on screen, so state 0 reads as 1 here, on its
    // task button and on the delete button.
    row.number->setText(exists ? QString::number(state + 1) : QString());
    row.low->setVisible(exists);
    row.high->setVisible(exists);
    row.tasks->setVisible(exists && !lamp_);
    if (!exists) continue;
    // The current row's boxes keep what is being typed.
    if (state != s_.currentState || !row.low->hasFocus())
      row.low->setText(QString::number(st.lowLimit));
    if (state != s_.currentState || !row.high->hasFocus()) {
      row.high->setText(QString::number(st.highLimit));
    }
    row.tasks->setText(QString("Task list for state %1").arg(state + 1));
  }
  delete_->setText(QString("Delete state %1").arg(s_.currentState + 1));
}

// Copies the current state into the controls above the table. The limits are left to ShowRows.
void WordButtonSheetDialog::LoadState() {
  loading_ = true;
  const cyclekey::WordButtonState& st = s_.Current();
  style_->setCurrentIndex(
      std::clamp(cyclekey::StyleListEntry(st, cyclekey::DisplayOf(s_)), 0, cyclekey::kLastStyle));
  fill_->setEnabled(cyclekey::IsShapeStyle(st.style));
  if (cyclekey::IsPictureStyle(st.style)) host_.SetIndexForState();
  fill_->SetColour(st.fillColour);
  captionColour_->SetColour(st.textColour);
  ShowCaptionText(s_.editLanguage);
  textOn_->setChecked(st.textOn);
  loading_ = false;
  // The toggled handler did nothing while loading_ was set, so the enabling of the text controls
  // and the redraw are done here.
  ApplyTextRule();
}

void WordButtonSheetDialog::ApplyTextRule() {
  const bool on = s_.Current().textOn;
  for (QWidget* widget :
       std::initializer_list<QWidget*>{caption_, captionFont_, captionLanguage_, captionColour_}) {
    widget->setEnabled(on);
  }
  UpdatePreviews();
}

// Unlike ApplyTextRule this does not redraw, so a caller that has changed what the button shows
// calls UpdatePreviews itself.
void WordButtonSheetDialog::ApplyLabelRule() {
  const bool on = s_.labelOn;
  for (QWidget* widget : std::initializer_list<QWidget*>{labelText_, labelFont_, labelLanguage_,
                                                         labelColour_, labelBack_, top_, bottom_}) {
    widget->setEnabled(on);
  }
}

// Gets a picture for the current state, from the picture shelf for the library style and from the
// host's dialog for the others. If none comes back the width stays 0, the stored picture size is
// kept and the result is false.
bool WordButtonSheetDialog::AskForPicture(std::int32_t style) {
  raster::Size size;
  if (style == static_cast<std::int32_t>(cyclekey::StateStyle::LibraryPicture)) {
    const std::string path = host_.ShowPictureshelfDlg(s_.model);
    if (const auto got = host_.AddNewPicture(PictureSource::File, path, PictureSlot::First)) {
      size = *got;
    }
  } else {
    if (const auto got = host_.AddNewPicture(PictureSource::Dialog, {}, PictureSlot::First)) {
      size = *got;
    }
  }
  if (size.width == 0) return false;
  s_.Current().pictureWidth = size.width;
  s_.Current().pictureHeight = size.height;
  return true;
}

void WordButtonSheetDialog::ChooseStyle(int style) {
  cyclekey::ChangeStyle(s_, style, s_.Current().sizeFactor);
  if (cyclekey::IsPictureStyle(style) && AskForPicture(style)) {
    cyclekey::FitToPictures(s_);
    // A new picture can change the size of the button, so its place in the preview frame is worked
    // out again.
    button_ = cyclekey::CentreInPreview(s_, frame_);
  }
  cyclekey::FitToPictures(s_);
  LoadState();
  ShowRows();
  UpdatePreviews();
}

void WordButtonSheetDialog::AddNewState() {
  // The new state takes the style that the list shows at the moment of the click.
  const int style = style_->currentIndex();
  if (!CheckLimit()) return;
  if (const auto refused = cyclekey::AddState(s_, style, s_.Current().sizeFactor)) {
    return Refuse(*refused);
  }
  session_.reportedState = s_.currentState;
  // Only a picture that came back sizes the button; a cancelled one leaves it as it is.
  if (cyclekey::IsPictureStyle(style) && AskForPicture(style)) {
    cyclekey::FitToAllStates(s_);
    button_ = cyclekey::CentreInPreview(s_, frame_);
    s_.Current().pictureBoxWidth = s_.Current().pictureBoxHeight = 0;
  }
  // The page is turned first so that MakeCurrent finds the row of the new state and can put the
  // cursor in its high limit.
  ShowPage(cyclekey::LastPage(s_.stateCount));
  MakeCurrent(s_.currentState, true);
}

void WordButtonSheetDialog::DeleteCurrentState() {
  const os::Answer answer =
      prompts_.Ask({std::string(cyclekey::kConfirmDelete),
                    std::string(cyclekey::kWordButtonCaption), os::Choices::YesNo});
  if (answer != os::Answer::Yes) return;
  // Remembered before the deletion, because s_.currentState may differ afterwards. The host is
  // told the number of the state that went and the count that remains.
  const int deleted = s_.currentState;
  if (const auto refused = cyclekey::DeleteState(s_)) return Refuse(*refused);
  host_.UpdateMultiState(deleted, s_.stateCount);
  ShowPage(s_.currentState / kRowsPerPage);
  MakeCurrent(s_.currentState, editHigh_);
}

void WordButtonSheetDialog::RunTaskListsOf(int row) {
  if (!CheckLimit()) return;
  // RunTaskLists takes no state number, so the row's state is made current, and reported to the
  // session, before the host is called.
  MakeCurrent(page_ * kRowsPerPage + row, editHigh_);
  host_.RunTaskLists();
  ShowRows();
}

void WordButtonSheetDialog::FillTags() {
  const QSignalBlocker blocker(tag_);
  tag_->clear();
  for (const std::string& entry : session_.tags) {
    // Only the first 200 bytes of an entry are turned into list text.
    tag_->addItem(Shown(LanguageNameText(entry.substr(0, 200))));
  }
  // An index past the end of the list selects nothing and leaves s_.tagIndex as it is. With three
  // tags, an index of 5 gives -1, while 2 selects the last one.
  tag_->setCurrentIndex(s_.tagIndex < tag_->count() ? s_.tagIndex : -1);
}

void WordButtonSheetDialog::NewTags() {
  if (!CheckLimit()) return;
  session_.ListOfTagsMultiState(host_.EditTags());
  FillTags();
  ShowRows();
}

void WordButtonSheetDialog::ChangeCaptionLanguage(int language) {
  // The old text is stored first, since ShowCaptionText replaces both the text and the language it
  // belongs to.
  CommitCaption();
  // Caption, label and preview share one language choice. Only this page's preview list is updated
  // below, and the other page catches up when its tab is shown.
  s_.editLanguage = s_.labelLanguage = s_.previewLanguage = language;
  ShowCaptionText(language);
  cyclekey::ActivateLanguageLayout(s_, language, session_);
  statesSimulate_->setCurrentIndex(language);
  UpdatePreviews();
}

void WordButtonSheetDialog::ChangeLabelLanguage(int language) {
  CommitLabel();
  s_.labelLanguage = s_.editLanguage = s_.previewLanguage = language;
  ShowLabelText(language);
  cyclekey::ActivateLanguageLayout(s_, language, session_);
  generalSimulate_->setCurrentIndex(language);
  UpdatePreviews();
}

// Decides for both a tab change and OK whether the states page is complete. The caption is stored
// first, then every state must have the picture it needs, and last the active limit must be
// accepted. The user is told of a refusal before false is returned.
bool WordButtonSheetDialog::MayLeaveStatesPage() {
  CommitCaption();
  if (const std::optional<int> missing = cyclekey::StateWithoutPicture(s_)) {
    Refuse(cyclekey::PictureMissingText(*missing));
    return false;
  }
  return CheckLimit();
}

// Returning without calling the base class keeps the dialog open with the refused entry in view.
void WordButtonSheetDialog::accept() {
  if (tabs_->currentIndex() == 0) {
    if (!MayLeaveStatesPage()) return;
  } else {
    CommitLabel();
  }
  QDialog::accept();
}

// Makes the limit boxes act as one table in which entering a box selects its state. Returning true
// swallows the event, and false lets the box handle it as usual.
bool WordButtonSheetDialog::eventFilter(QObject* watched, QEvent* event) {
  for (int r = 0; r < kRowsPerPage; ++r) {
    const Row& row = rows_[static_cast<std::size_t>(r)];
    const bool high = watched == row.high;
    if (watched != row.low && !high) continue;
    const int state = page_ * kRowsPerPage + r;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
      // Covers clicks inside the active box as well as the focus events that MakeCurrent and
      // CheckLimit cause themselves.
      if (state == s_.currentState && high == editHigh_) return false;
      // The caption belongs to the state being left, so it is stored before MakeCurrent loads the
      // next one.
      CommitCaption();
      if (!CheckLimit()) return true;
      MakeCurrent(state, high);
      return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
      CommitCaption();
      if (!CheckLimit()) return true;
      // Tab goes from low to high, then to the low limit of the next state, and from the last
      // state back to the first. With three states, Tab in the high box of state 2 finds 2 + 1 >=
      // 3 and returns to state 0.
      if (!high) {
        MakeCurrent(state, true);
      } else if (state + 1 >= s_.stateCount) {
        ShowPage(0);
        MakeCurrent(0, false);
      } else {
        // The next state is on the following page, which has to be shown before MakeCurrent can
        // focus its row.
        if (r == kRowsPerPage - 1) ShowPage(page_ + 1);
        MakeCurrent(state + 1, false);
      }
      // The move has been made here, so Qt must not also apply its own Tab order.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Draws the current state once into an image of the frame's size and gives the same picture to
// both tabs. A call made before both labels exist does nothing.
void WordButtonSheetDialog::UpdatePreviews() {
  if (generalPreview_ == nullptr || statesPreview_ == nullptr) return;
  raster::PixelImage pixels({kFrame.Width(), kFrame.Height()},
                            raster::ColourCodeOf(colours_, s_.screenBackColour));
  const PluginCanvas canvas = {raster::Canvas(pixels, pixels.Bounds()), colours_};
  cyclekey::DrawButton(canvas, button_, s_, s_.currentState, s_.previewLanguage, &host_,
                       cyclekey::PreviewPictureAt(s_, s_.currentState, frame_));
  const QPixmap shown = QPixmap::fromImage(PanelImage(pixels, colours_));
  statesPreview_->setPixmap(shown);
  generalPreview_->setPixmap(shown);
}

void WordButtonSheetDialog::Refuse(std::string_view text) {
  prompts_.Notify({std::string(text), std::string(cyclekey::kWordButtonCaption)});
}

// Returns a function that runs the dialog modally and gives true only for OK. The host and prompts
// are captured by reference and must live as long as that function. On false the settings passed
// in may already hold edits, so the caller has to decide whether to keep them.
cyclekey::WordButtonSheet WordButtonPages(cyclekey::WordButtonHost& host, os::Prompts& prompts,
                                          bool lamp, raster::ColourModel colours, QWidget* parent) {
  return [&host, &prompts, lamp, colours, parent](WordButtonSettings& working,
                                                  cyclekey::WordButtonSession& session,
                                                  const cyclekey::EdgeRect& preview) {
    WordButtonSheetDialog sheet(working, session, host, prompts, lamp, colours, preview, parent);
    return sheet.exec() == QDialog::Accepted;
  };
}

}  // namespace orvek::plugins
