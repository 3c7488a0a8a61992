/*
 * Edits the settings of a real time or a historical trend in one dialog; the history pointer
 * decides which, and the shared fields are reached through Window(). The constructor builds the
 * caption box and four pages from the settings, ShowChoices enables the fields that the checkboxes
 * and the pen count call for, and ShowLanguage swaps the caption text. On OK, accept has Take
 * write the fields back, checks the result and marks it accepted. The display functions run the
 * dialog on their own copy and return it, so a caller must look at the accepted flag before using
 * the values.
 */
#include "studio/placement/trend_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "formats/trend_records.h"
#include "plugins/common/colour_palette.h"
#include "plugins/common/pages/colour_button.h"
#include "studio/placement/dialog_parts.h"

namespace orvek::placement {
namespace {

using objects::HistoryTrendSettings;
using objects::TrendSettings;
using objects::TrendWindowSettings;

/// A caption is one item of the multilingual text file, which keeps 20 characters of it.
constexpr int kCaptionLength = 20;
// The order is that of the parts within each half of spanTagPosition, so reordering the names
// would label the wrong tags.
constexpr const char* kPartNames[] = {"Day", "Month", "Year", "Hour", "Minute", "Second"};

QComboBox* Combo(const char* name, const std::vector<std::string>& items) {
  auto* combo = new QComboBox;
  combo->setObjectName(name);
  // A long tag name widens its list's drop-down, not the dialog.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Under this size policy the width follows from the 18 characters, not from the longest item.
  combo->setMinimumContentsLength(18);
  for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
  return combo;
}

/// A tag list that shows its choice, or none for a position outside it.
QComboBox* TagCombo(const std::string& name, const std::vector<std::string>& tags, int position) {
  QComboBox* combo = Combo(name.c_str(), tags);
  // An index of -1 leaves the list without a choice. Position 12 in a list of 5 tags therefore
  // shows as empty, and Take then stores -1 in its place.
  combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
  return combo;
}

QComboBox* FontCombo(const char* name, std::int32_t code) {
  QComboBox* combo = Combo(name, {"5 x 7", "10 x 14", "20 x 28", "7 x 14"});
  // The stored font code is the index in this list, so the order of the items is part of the data.
  // A code outside 0 to 3 shows as the nearest end.
  combo->setCurrentIndex(std::clamp(code, 0, 3));
  return combo;
}

QCheckBox* Check(const QString& text, const char* name, bool on) {
  auto* box = new QCheckBox(text);
  box->setObjectName(name);
  box->setChecked(on);
  return box;
}

QSpinBox* Spin(const char* name, int low, int high, int value) {
  auto* spin = new QSpinBox;
  spin->setObjectName(name);
  spin->setRange(low, high);
  // A stored value outside the range is shown, and stored on OK, as the nearest limit: 0 columns
  // become 1.
  spin->setValue(std::clamp(value, low, high));
  return spin;
}

QLineEdit* Number(const char* name, double value) {
  // Nine significant digits are enough to tell one 32-bit float from another. A double with more
  // digits is stored rounded on OK, even if the field was not touched.
  auto* field = new QLineEdit(QString::number(value, 'g', 9));
  field->setObjectName(name);
  auto* validator = new QDoubleValidator(field);
  validator->setNotation(QDoubleValidator::StandardNotation);
  field->setValidator(validator);
  return field;
}

}  // namespace

// One of the two settings pointers must be set, and it must outlive the dialog, which writes
// through it. Where both could be tested, a set history pointer wins.
TrendDialog::TrendDialog(TrendSettings* trend, HistoryTrendSettings* history,
                         const TrendDialogLists& lists)
    : QDialog(lists.parent), trend_(trend), history_(history), lists_(lists) {
  setObjectName(history_ ? "Backchart" : "Trend");
  setWindowTitle(history_ ? "Historical Trend" : "Real Time Trend");
  auto* layout = new QVBoxLayout(this);
  auto* captionPage = new QGroupBox("Caption");
  BuildCaption(captionPage);
  layout->addWidget(captionPage);
  auto* tabs = new QTabWidget;
  tabs->setObjectName("pages");
  tabs->addTab(BuildPens(), "&Pens");
  tabs->addTab(BuildYAxis(), "&Y axis");
  tabs->addTab(BuildXAxis(), history_ ? "&Span" : "&X axis");
  // Built last, because this page also sets up the colour buttons that the caption box and the
  // other pages create.
  tabs->addTab(BuildWindow(), "&Window");
  layout->addWidget(tabs);
  layout->addWidget(OkCancelButtons(*this));
  // Both calls wait until every page exists: ShowChoices reads the pen, limit and span fields, not
  // just those of one page.
  ShowLanguage(0);
  ShowChoices();
}

TrendWindowSettings& TrendDialog::Window() {
  // The cast gives both branches the common base type; the two settings types do not convert to
  // each other. Without a history pointer trend_ is dereferenced, so it must be set then.
  return history_ ? static_cast<TrendWindowSettings&>(*history_) : *trend_;
}

void TrendDialog::BuildCaption(QWidget* page) {
  TrendWindowSettings& s = Window();
  auto* form = new QFormLayout(page);
  std::vector<std::string> names;
  // The clamp gives at least one language, so the list is never empty, and at most as many as the
  // settings have captions for. With a single language the list is shown but disabled.
  for (int i = 0; i < std::clamp(s.languageCount, 1, plugins::kLanguages); ++i) {
    const std::string& name = s.languageName[static_cast<std::size_t>(i)];
    names.push_back(name.empty() ? "Language " + std::to_string(i + 1) : name);
  }
  languageChoice_ = Combo("language", names);
  languageChoice_->setEnabled(names.size() > 1);
  form->addRow("&Language", languageChoice_);
  caption_ = new QLineEdit;
  caption_->setObjectName("caption");
  // A longer stored caption is cut to this length when it is shown, and the cut text is what goes
  // back to the settings.
  caption_->setMaxLength(kCaptionLength);
  form->addRow("&Text", caption_);
  captionOn_ = Check("Show the &caption", "captionOn", s.captionOn);
  captionBelow_ = Check("Caption &below the plot", "captionBelow", s.captionBelow);
  auto* row = new QHBoxLayout;
  row->addWidget(captionOn_);
  row->addWidget(captionBelow_);
  form->addRow(row);
  captionColour_ = new plugins::ColourButton;
  captionColour_->setObjectName("captionColour");
  form->addRow("Caption colour", captionColour_);
  connect(languageChoice_, &QComboBox::currentIndexChanged, this,
          [this](int language) { ShowLanguage(language); });
  // ShowChoices reads fields of pages that are built later, so nothing may toggle this box before
  // the constructor has finished them.
  connect(captionOn_, &QCheckBox::toggled, this, [this] { ShowChoices(); });
}

QWidget* TrendDialog::BuildPens() {
  TrendWindowSettings& s = Window();
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  penCount_ = Spin("penCount", 1, objects::kTrendPens, s.penCount);
  auto* count = new QLabel("&Number of pens");
  count->setBuddy(penCount_);
  grid->addWidget(count, 0, 0);
  grid->addWidget(penCount_, 0, 1);
  // A historical trend's pens choose from the logged tags, and their positions count in that list.
  // Its limit and span tags still count in the list of all tags.
  const std::vector<std::string>& tags = history_ ? lists_.logged : lists_.tags;
  for (int pen = 0; pen < objects::kTrendPens; ++pen) {
    const auto at = static_cast<std::size_t>(pen);
    penTags_[at] = TagCombo("penTag" + std::to_string(pen + 1), tags, s.penTagPosition[at]);
    penColours_[at] = new plugins::ColourButton;
    penColours_[at]->setObjectName(QString("penColour%1").arg(pen + 1));
    auto* label = new QLabel(QString("Pen &%1").arg(pen + 1));
    // In a grid the label needs its buddy set by hand for Alt+1 and the like to reach the tag
    // list; a form layout does that for its own rows.
    label->setBuddy(penTags_[at]);
    grid->addWidget(label, pen + 1, 0);
    grid->addWidget(penTags_[at], pen + 1, 1);
    grid->addWidget(penColours_[at], pen + 1, 2);
  }
  connect(penCount_, &QSpinBox::valueChanged, this, [this] { ShowChoices(); });
  return page;
}

QWidget* TrendDialog::BuildYAxis() {
  TrendWindowSettings& s = Window();
  // The flag of the minimum tag alone sets the checkbox. Take writes one answer to the flags of
  // both limits, so they are switched together.
  const bool fromTags = history_ ? history_->optionTagOn[objects::kHistoryMinTag]
                                 : trend_->optionTagOn[objects::kMinTag];
  // The real time and the historical settings index their option tags with different constants, so
  // the two positions are brought into one order, minimum then maximum, before the lists are
  // built.
  const std::array<std::int32_t, 2> positions =
      history_ ? std::array<std::int32_t, 2>{history_->optionTagPosition[objects::kHistoryMinTag],
                                             history_->optionTagPosition[objects::kHistoryMaxTag]}
               : std::array<std::int32_t, 2>{trend_->optionTagPosition[objects::kMinTag],
                                             trend_->optionTagPosition[objects::kMaxTag]};
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  limitsFromTags_ = Check("Limits from &tags", "limitsFromTags", fromTags);
  form->addRow(limitsFromTags_);
  yMin_ = Number("yMin", s.yMin);
  yMax_ = Number("yMax", s.yMax);
  form->addRow("M&inimum", yMin_);
  form->addRow("M&aximum", yMax_);
  minTag_ = TagCombo("minTag", lists_.tags, positions[0]);
  maxTag_ = TagCombo("maxTag", lists_.tags, positions[1]);
  form->addRow("Minimum tag", minTag_);
  form->addRow("Maximum tag", maxTag_);
  yLabels_ = Check("&Write the limits", "yLabels", s.yLabels);
  form->addRow(yLabels_);
  yLabelFont_ = FontCombo("yLabelFont", s.yLabelFont);
  form->addRow("Label font", yLabelFont_);
  yLabelColour_ = new plugins::ColourButton;
  yLabelColour_->setObjectName("yLabelColour");
  form->addRow("Label colour", yLabelColour_);
  // Only a real time trend has this list, so dataType_ may be read only on the real time path, as
  // Take does.
  if (trend_ != nullptr) {
    dataType_ = Combo("dataType", {"16-bit integers", "32-bit integers", "Reals"});
    dataType_->setCurrentIndex(std::clamp(trend_->dataType, 0, 2));
    form->addRow("&Values", dataType_);
  }
  connect(limitsFromTags_, &QCheckBox::toggled, this, [this] { ShowChoices(); });
  return page;
}

QWidget* TrendDialog::BuildXAxis() {
  TrendWindowSettings& s = Window();
  auto* page = new QWidget;
  if (history_ != nullptr) {
    // A row for each part of the moment, the start's tag and the end's beside each other.
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel("Start"), 0, 1);
    grid->addWidget(new QLabel("End"), 0, 2);
    for (int part = 0; part < 6; ++part) {
      grid->addWidget(new QLabel(kPartNames[part]), part + 1, 0);
      for (int end = 0; end < 2; ++end) {
        // The first six entries are the start's parts and the next six the end's: the end's year,
        // part 2, is at 1 * 6 + 2 = 8 and is named "spanTag9".
        const auto at = static_cast<std::size_t>(end * 6 + part);
        spanTags_[at] = TagCombo("spanTag" + std::to_string(at + 1), lists_.tags,
                                 history_->spanTagPosition[at]);
        grid->addWidget(spanTags_[at], part + 1, end + 1);
      }
    }
    nonDataColour_ = new plugins::ColourButton;
    nonDataColour_->setObjectName("nonDataColour");
    // Row 0 holds the headings and rows 1 to 6 the parts, which leaves row 7 for the colour.
    grid->addWidget(new QLabel("Where there are no data"), 7, 0);
    grid->addWidget(nonDataColour_, 7, 1);
  } else {
    auto* form = new QFormLayout(page);
    span_ =
        Spin("span", 1, static_cast<int>(formats::RealTimeTrendHead::kLongestSpan), trend_->span);
    span_->setSuffix(" s");
    form->addRow("&Span", span_);
    spanFromTag_ = Check("Span from a &tag", "spanFromTag", trend_->optionTagOn[objects::kSpanTag]);
    form->addRow(spanFromTag_);
    spanTag_ = TagCombo("spanTag", lists_.tags, trend_->optionTagPosition[objects::kSpanTag]);
    form->addRow("Span tag", spanTag_);
    majors_ = Spin("majors", 1, 10, trend_->xMajors);
    form->addRow("&Divisions", majors_);
    secondsShown_ = Check("Labels show the s&econds", "secondsShown", trend_->secondsShown);
    form->addRow(secondsShown_);
    connect(spanFromTag_, &QCheckBox::toggled, this, [this] { ShowChoices(); });
  }
  // The label fields are the same for both kinds of trend, so they form a widget of their own
  // below the part that differs.
  auto* labels = new QWidget;
  auto* form = new QFormLayout(labels);
  xLabels_ = Check(history_ ? "Write the span's start and &end" : "Write the &times", "xLabels",
                   s.xLabels);
  form->addRow(xLabels_);
  xLabelFont_ = FontCombo("xLabelFont", s.xLabelFont);
  form->addRow("Label font", xLabelFont_);
  xLabelColour_ = new plugins::ColourButton;
  xLabelColour_->setObjectName("xLabelColour");
  form->addRow("Label colour", xLabelColour_);
  auto* outer = new QWidget;
  auto* column = new QVBoxLayout(outer);
  column->addWidget(page);
  column->addWidget(labels);
  return outer;
}

QWidget* TrendDialog::BuildWindow() {
  TrendWindowSettings& s = Window();
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  grid_ = Check("&Grid", "grid", s.grid);
  form->addRow(grid_);
  gridRows_ = Spin("gridRows", 1, 50, s.gridRows);
  gridColumns_ = Spin("gridColumns", 1, 50, s.gridColumns);
  form->addRow("&Rows", gridRows_);
  form->addRow("C&olumns", gridColumns_);
  messageFont_ = FontCombo("messageFont", s.messageFont);
  form->addRow("&Message font", messageFont_);
  // The button is passed as a reference to the member pointer, so that creating it here also sets
  // the member that Take reads later.
  const auto colour = [&](plugins::ColourButton*& button, const char* name, const QString& label) {
    button = new plugins::ColourButton;
    button->setObjectName(name);
    form->addRow(label, button);
  };
  colour(windowColour_, "windowColour", "Window colour");
  colour(frameColour_, "frameColour", "Frame colour");
  colour(gridColour_, "gridColour", "Grid colour");
  colour(messageColour_, "messageColour", "Message colour");

  const int displayClass = plugins::PaletteDisplayClass(lists_.colours);
  const auto setUp = [&](plugins::ColourButton* button, raster::Rgb current) {
    plugins::SetUpColourButton(*button, lists_.colours, displayClass, current, std::nullopt);
  };
  setUp(captionColour_, s.captionColour);
  for (std::size_t pen = 0; pen < penColours_.size(); ++pen)
    setUp(penColours_[pen], s.penColour[pen]);
  setUp(yLabelColour_, s.yLabelColour);
  setUp(xLabelColour_, s.xLabelColour);
  setUp(windowColour_, s.windowColour);
  setUp(frameColour_, s.frameColour);
  setUp(gridColour_, s.gridColour);
  setUp(messageColour_, s.messageColour);
  // The button exists for a historical trend only; the test also guards the use of history_.
  if (nonDataColour_ != nullptr) setUp(nonDataColour_, history_->nonDataColour);
  connect(grid_, &QCheckBox::toggled, this, [this] { ShowChoices(); });
  return page;
}

// Going from language 0 to 2 stores the field's text as caption 0 and then shows caption 2. The
// text goes to the settings at once, not on OK, so a cancelled dialog may already have changed
// captions in its copy. The clamp keeps the index within the captions even for -1, which a list
// without a choice reports.
void TrendDialog::ShowLanguage(int language) {
  TrendWindowSettings& s = Window();
  // The text shown so far belongs to the language chosen before.
  if (language != language_) {
    s.caption[static_cast<std::size_t>(language_)] = caption_->text().toStdU16String();
  }
  language_ = std::clamp(language, 0, plugins::kLanguages - 1);
  caption_->setText(QString::fromStdU16String(s.caption[static_cast<std::size_t>(language_)]));
}

void TrendDialog::ShowChoices() {
  caption_->setEnabled(captionOn_->isChecked());
  captionBelow_->setEnabled(captionOn_->isChecked());
  for (int pen = 0; pen < objects::kTrendPens; ++pen) {
    // With a pen count of 2, pens 0 and 1 are enabled and the rest disabled. Disabled pens keep
    // their tag and colour, and Take stores them too, so the choices are there again when the
    // count is raised.
    const bool used = pen < penCount_->value();
    penTags_[static_cast<std::size_t>(pen)]->setEnabled(used);
    penColours_[static_cast<std::size_t>(pen)]->setEnabled(used);
  }
  const bool fromTags = limitsFromTags_->isChecked();
  yMin_->setEnabled(!fromTags);
  yMax_->setEnabled(!fromTags);
  minTag_->setEnabled(fromTags);
  maxTag_->setEnabled(fromTags);
  // The span fields exist for a real time trend only, so a historical one must skip them.
  if (spanFromTag_ != nullptr) {
    span_->setEnabled(!spanFromTag_->isChecked());
    spanTag_->setEnabled(spanFromTag_->isChecked());
  }
  if (grid_ != nullptr) {
    gridRows_->setEnabled(grid_->isChecked());
    gridColumns_->setEnabled(grid_->isChecked());
  }
}

void TrendDialog::Take() {
  TrendWindowSettings& s = Window();
  // Only the caption on show is still missing from the settings; ShowLanguage stored the others as
  // the language changed.
  s.caption[static_cast<std::size_t>(language_)] = caption_->text().toStdU16String();
  s.captionOn = captionOn_->isChecked();
  s.captionBelow = captionBelow_->isChecked();
  s.captionColour = captionColour_->Colour();
  s.penCount = penCount_->value();
  for (std::size_t pen = 0; pen < penTags_.size(); ++pen) {
    s.penTagPosition[pen] = penTags_[pen]->currentIndex();
    s.penColour[pen] = penColours_[pen]->Colour();
  }
  s.yMin = yMin_->text().toDouble();
  s.yMax = yMax_->text().toDouble();
  s.yLabels = yLabels_->isChecked();
  s.yLabelFont = yLabelFont_->currentIndex();
  s.yLabelColour = yLabelColour_->Colour();
  s.xLabels = xLabels_->isChecked();
  s.xLabelFont = xLabelFont_->currentIndex();
  s.xLabelColour = xLabelColour_->Colour();
  s.grid = grid_->isChecked();
  s.gridRows = gridRows_->value();
  s.gridColumns = gridColumns_->value();
  s.messageFont = messageFont_->currentIndex();
  s.windowColour = windowColour_->Colour();
  s.frameColour = frameColour_->Colour();
  s.gridColour = gridColour_->Colour();
  s.messageColour = messageColour_->Colour();
  // Disabled fields are stored as well, so the fixed limits and the limit tags both survive, and
  // this flag says which pair applies.
  const bool fromTags = limitsFromTags_->isChecked();
  if (history_ != nullptr) {
    history_->optionTagOn = {fromTags, fromTags};
    history_->optionTagPosition = {minTag_->currentIndex(), maxTag_->currentIndex()};
    for (std::size_t i = 0; i < spanTags_.size(); ++i) {
      history_->spanTagPosition[i] = spanTags_[i]->currentIndex();
    }
    history_->nonDataColour = nonDataColour_->Colour();
  } else {
    // The values are listed by position, span, minimum, maximum, while the pages read them through
    // kSpanTag, kMinTag and kMaxTag. Both orders must stay the same, or an option would come back
    // on another's field.
    trend_->optionTagOn = {spanFromTag_->isChecked(), fromTags, fromTags};
    trend_->optionTagPosition = {spanTag_->currentIndex(), minTag_->currentIndex(),
                                 maxTag_->currentIndex()};
    trend_->span = span_->value();
    trend_->xMajors = majors_->value();
    trend_->secondsShown = secondsShown_->isChecked();
    trend_->dataType = dataType_->currentIndex();
  }
}

void TrendDialog::accept() {
  // The checks work on the settings, not on the fields, so the values have to be taken first. They
  // stay in the settings even when the check stops the dialog from closing.
  Take();
  const int tags = static_cast<int>(lists_.tags.size());
  // The historical check needs both list sizes, because its pens count in the logged tags and its
  // other tags in the full list.
  const Checked checked =
      history_ ? CheckHistoryTrendSettings(*history_, tags, static_cast<int>(lists_.logged.size()))
               : CheckTrendSettings(*trend_, tags);
  if (lists_.prompts != nullptr && !Report(*this, *lists_.prompts, checked)) return;
  // Returning without QDialog::accept keeps the dialog open. The flag is set only past both
  // returns, so it stands for settings that got through the check.
  if (checked) return;
  Window().accepted = true;
  QDialog::accept();
}

TrendSettings DisplayTrendDlg(TrendSettings settings, const TrendDialogLists& lists) {
  // The settings may come in with the flag still set from an earlier run, so it is cleared before
  // the dialog opens. The dialog writes into this function's own copy, and the caller's settings
  // change only if it assigns the result.
  settings.accepted = false;
  TrendDialog dialog(&settings, nullptr, lists);
  if (!RunAccepted(dialog)) settings.accepted = false;
  return settings;
}

HistoryTrendSettings DisplayBackchartDlg(HistoryTrendSettings settings,
                                         const TrendDialogLists& lists) {
  // Cleared for the same reason as in DisplayTrendDlg; here the settings go in as the history
  // pointer, which makes the dialog a historical one.
  settings.accepted = false;
  TrendDialog dialog(nullptr, &settings, lists);
  if (!RunAccepted(dialog)) settings.accepted = false;
  return settings;
}

TrendDialogs WindowTrendDialogs() {
  return {.trend = DisplayTrendDlg, .history = DisplayBackchartDlg};
}

}  // namespace orvek::placement
