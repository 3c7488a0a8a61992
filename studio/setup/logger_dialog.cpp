/*
 * Shows the logger's settings with one tab for each group, and turns the fields back into a
 * configuration on OK. The constructor copies the application's logger into logger_ and fills the
 * widgets from it; from then on the widgets hold the edits and logger_ stays as it was. Accept
 * takes a fresh copy of logger_, lets Collect and CollectGroup write the fields over it, has it
 * checked and only then applies it. Values without a field thus pass through unchanged.
 * BuildGroupPage must fill a group's entry in groups_ before AddChannel, ShowMode or CollectGroup
 * use it.
 */
#include "studio/setup/logger_dialog.h"

#include <algorithm>
#include <array>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/modal.h"
#include "studio/editing/logger_rules.h"
#include "studio/model/memory_budget.h"

namespace orvek::setup {
namespace {

using model::LoggingMode;

// The position of an entry is what gets stored: the combo's index is cast to LoggingMode and back,
// so the order must follow that enumeration.
const QStringList kModes = {"Continuous logging",
                            "Between a start and a stop time",
                            "Started and stopped by tasks",
                            "One record a request (print snapshot)",
                            "While the group's system bit is set",
                            "On the edges of an event bit"};
// The position goes into the group's tagOption, as 0, 1 or 2.
const QStringList kEdges = {"Rising edge", "Falling edge", "Both edges"};
// The position is cast to LoggedValueKind and back, so this order is fixed too.
const QStringList kValueKinds = {"16-bit integers", "32-bit integers", "32-bit reals"};
const QStringList kWhenFull = {"Stop logging", "Go on, over the oldest data"};

// The columns of the channel table, in the order of the header labels set in BuildGroupPage.
enum Column { TagColumn, PrintColumn, LabelColumn, WidthColumn };

/// The tags a list offers: readable registers, or readable bits for the event bit.
std::vector<const model::Tag*> Offered(const model::Application& app, model::KindFilter kind) {
  // The pointers lead into app.tags, so the list is good only until that container changes;
  // TagChoice uses it up at once.
  std::vector<const model::Tag*> tags;
  for (const model::Tag& tag : app.tags) {
    if (model::Accepts(kind, tag.kind) &&
        model::Accepts(model::AccessFilter::Readable, tag.access)) {
      tags.push_back(&tag);
    }
  }
  return tags;
}

// The first entry is blank and carries no id. It stays selected when the chosen tag is not among
// those offered, and ChosenTag then returns an empty id.
QComboBox* TagChoice(const model::Application& app, model::KindFilter kind, model::TagId chosen,
                     const QString& name) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->addItem("", QVariant());
  for (const model::Tag* tag : Offered(app, kind)) {
    box->addItem(QString::fromStdString(tag->DisplayText()), QVariant::fromValue(tag->id.value));
    if (tag->id == chosen) box->setCurrentIndex(box->count() - 1);
  }
  return box;
}

// Reads back what TagChoice stored with the entry: the tag's id, or a default TagId for the blank
// one.
model::TagId ChosenTag(const QComboBox& box) {
  const QVariant data = box.currentData();
  return data.isValid() ? model::TagId{data.value<std::uint32_t>()} : model::TagId{};
}

ui::NumericField* Number(int high, const QString& name) {
  auto* field = new ui::NumericField(os::NumberKind::Decimal, {"0", std::to_string(high)});
  field->setObjectName(name);
  field->setMaximumWidth(60);
  return field;
}

/// Hours, minutes and seconds in one row.
QWidget* TimeRow(ui::NumericField*& hours, ui::NumericField*& minutes, ui::NumericField*& seconds,
                 const model::TimeOfDay& time, const QString& name) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // The pointers are passed by reference, so creating the fields here also fills the caller's
  // TimeFields, through which TimeOf reads them later.
  hours = Number(23, name + "_hours");
  minutes = Number(59, name + "_minutes");
  seconds = Number(59, name + "_seconds");
  hours->SetNumber(time.hours);
  minutes->SetNumber(time.minutes);
  seconds->SetNumber(time.seconds);
  for (auto [field, unit] :
       {std::pair{hours, "h"}, std::pair{minutes, "min"}, std::pair{seconds, "s"}}) {
    layout->addWidget(field);
    layout->addWidget(new QLabel(unit));
  }
  layout->addStretch();
  return row;
}

// A field without a number counts as 0: 1 h, blank minutes and 30 s give 1:00:30.
model::TimeOfDay TimeOf(ui::NumericField* hours, ui::NumericField* minutes,
                        ui::NumericField* seconds) {
  return {.seconds = static_cast<std::int32_t>(seconds->Number().value_or(0)),
          .minutes = static_cast<std::int32_t>(minutes->Number().value_or(0)),
          .hours = static_cast<std::int32_t>(hours->Number().value_or(0))};
}

}  // namespace

LoggerDialog::LoggerDialog(QWidget* parent, os::Prompts& prompts, model::Application& app)
    : ui::FormDialog(parent, prompts, "Data Logger", "logger"), app_(app), logger_(app.logger) {
  AddGroup("Logger", "logger_settings");
  groupCount_ = &AddChoice("&Groups:", "group_count", {"0", "1", "2", "3", "4"});
  // The list starts at "0", so the index is the group count itself; a stored count outside the
  // list is brought to its nearer end.
  groupCount_->setCurrentIndex(std::clamp(logger_.groupCount, 0, model::kLoggerGroups));
  // The display class changes only the labels. The stored value is the index, so index 1 reads as
  // 5 MB on one class and 512 KB on the others.
  const bool megabytes = app.Display() == model::DisplayClass::Graphic800x600;
  memory_ = &AddChoice("Logger &memory:", "memory",
                       megabytes ? QStringList{"2 MB", "5 MB", "10 MB", "20 MB"}
                                 : QStringList{"256 KB", "512 KB", "1024 KB", "2048 KB"});
  // A stored index above 3 shows the last entry, and OK then stores 3.
  memory_->setCurrentIndex(std::min<int>(logger_.memoryIndex, 3));
  whenFull_ = &AddChoice("When the memory is &full:", "when_full", kWhenFull);
  // Any stored value but 0 shows as the second entry and is stored as 1 on OK.
  whenFull_->setCurrentIndex(logger_.whenFull != 0 ? 1 : 0);
  valueKind_ = &AddChoice("&Values:", "value_kind", kValueKinds);
  valueKind_->setCurrentIndex(static_cast<int>(logger_.valueKind));

  tabs_ = new QTabWidget;
  tabs_->setObjectName("groups");
  // Pages are built for every group, whatever the group count, since CollectGroup reads the
  // widgets of all of them.
  for (int g = 0; g < model::kLoggerGroups; ++g) {
    tabs_->addTab(BuildGroupPage(g), QString("Group %1").arg(g + 1));
  }
  AddWide(tabs_);
  connect(groupCount_, &QComboBox::currentIndexChanged, this, [this] { ShowGroupCount(); });
  // Connecting does not report the current index, so the tabs are brought in line with it once by
  // hand.
  ShowGroupCount();
  OnAccept([this] { return Accept(); });
}

QWidget& LoggerDialog::GroupPage(int g) { return *groups_[g].page; }

// Builds the page of group g and records its widgets in groups_[g] on the way. The order matters:
// AddChannel needs the table in place, and ShowMode, called last, needs the time, tag and edge
// fields.
QWidget* LoggerDialog::BuildGroupPage(int g) {
  GroupFields& fields = groups_[g];
  const model::LoggerGroup& group = logger_.groups[g];
  const QString prefix = QString("group_%1").arg(g);
  auto* page = new QWidget;
  page->setObjectName(prefix);
  fields.page = page;
  // What the group logs beside how it prints, so that the dialog fits a small screen.
  auto* columns = new QHBoxLayout(page);
  auto* layout = new QVBoxLayout;
  columns->addLayout(layout, 3);
  auto* form = new QFormLayout;
  layout->addLayout(form);

  fields.mode = new QComboBox;
  fields.mode->setObjectName(prefix + "_mode");
  fields.mode->addItems(kModes);
  fields.mode->setCurrentIndex(static_cast<int>(group.mode));
  form->addRow(ui::BuddyLabel("M&ode:", fields.mode), fields.mode);
  QWidget* interval = TimeRow(fields.interval.hours, fields.interval.minutes,
                              fields.interval.seconds, group.interval, prefix + "_interval");
  form->addRow("Sampling interval:", interval);
  form->addRow("Start time:", TimeRow(fields.start.hours, fields.start.minutes,
                                      fields.start.seconds, group.start, prefix + "_start"));
  form->addRow("Stop time:", TimeRow(fields.stop.hours, fields.stop.minutes, fields.stop.seconds,
                                     group.stop, prefix + "_stop"));
  fields.intervalTag =
      TagChoice(app_, model::KindFilter::Registers, group.intervalTag, prefix + "_interval_tag");
  form->addRow("Interval tag (minutes):", fields.intervalTag);
  fields.eventTag = TagChoice(app_, model::KindFilter::Bits, group.eventTag, prefix + "_event");
  form->addRow("Event bit:", fields.eventTag);
  fields.edge = new QComboBox;
  fields.edge->setObjectName(prefix + "_edge");
  fields.edge->addItems(kEdges);
  // The stored option may lie outside the edges' range, which the clamp allows for; CollectGroup
  // writes it back only in the event bit mode.
  fields.edge->setCurrentIndex(std::clamp(group.tagOption, 0, 2));
  form->addRow("Logs on:", fields.edge);

  // The logged tags, each with its column of the printout.
  fields.channels = new QTableWidget(0, 4);
  fields.channels->setObjectName(prefix + "_channels");
  fields.channels->setHorizontalHeaderLabels({"Logged tag", "Printed", "Print label", "Width"});
  fields.channels->horizontalHeader()->setSectionResizeMode(TagColumn, QHeaderView::Stretch);
  fields.channels->setSelectionBehavior(QAbstractItemView::SelectRows);
  fields.channels->setMinimumHeight(160);
  layout->addWidget(fields.channels);
  auto* choose = new QHBoxLayout;
  fields.channelChoice =
      TagChoice(app_, model::KindFilter::Registers, {}, prefix + "_channel_choice");
  auto* add = ui::DialogButton("&Add", qPrintable(prefix + "_add"));
  auto* remove = ui::DialogButton("&Remove", qPrintable(prefix + "_remove"));
  choose->addWidget(fields.channelChoice, 1);
  choose->addWidget(add);
  choose->addWidget(remove);
  layout->addLayout(choose);
  // The stored count is limited to the size of the channels array, so that a larger one does not
  // read past its end.
  for (int c = 0; c < std::min(group.channelCount, model::kLoggerChannels); ++c) {
    const model::LoggerPrintTag* print = nullptr;
    for (const model::LoggerPrintTag& each : group.printTags) {
      // The first print tag with the channel's tag supplies the row's label and width; without one
      // the row starts as not printed.
      if (each.tag == group.channels[c] && print == nullptr) print = &each;
    }
    AddChannel(g, group.channels[c], print);
  }
  connect(add, &QPushButton::clicked, this, [this, g] {
    GroupFields& f = groups_[g];
    const model::TagId tag = ChosenTag(*f.channelChoice);
    // A choice that names no tag of the application, such as the blank entry, adds nothing.
    if (app_.FindTag(tag) == nullptr) return;
    if (f.channels->rowCount() >= model::kLoggerChannels) {
      Prompts().Notify({"A group logs at most 32 tags.", "Error"});
      return;
    }
    AddChannel(g, tag, nullptr);
  });
  connect(remove, &QPushButton::clicked, this, [this, g] {
    QTableWidget& table = *groups_[g].channels;
    // currentRow is -1 when no row is current. The removed channel's print tag goes later, when
    // CollectGroup finds no row for it.
    if (table.currentRow() >= 0) table.removeRow(table.currentRow());
  });

  // The printout's page: header and footer lines, margins.
  auto* printout = new QGroupBox("Printout");
  auto* print = new QFormLayout(printout);
  columns->addWidget(printout, 2);
  for (int t = 0; t < 8; ++t) {
    auto* text = new QLineEdit(QString::fromStdString(group.printTexts[t]));
    text->setObjectName(QString("%1_text_%2").arg(prefix).arg(t + 1));
    text->setMaxLength(model::kMaxLoggerTextLength);
    fields.texts[t] = text;
    print->addRow(
        t < 4 ? QString("Header line %1:").arg(t + 1) : QString("Footer line %1:").arg(t - 3),
        text);
  }
  auto* margins = new QWidget;
  auto* row = new QGridLayout(margins);
  row->setContentsMargins(0, 0, 0, 0);
  fields.leftMargin = Number(255, prefix + "_left");
  fields.topMargin = Number(255, prefix + "_top");
  fields.bottomMargin = Number(255, prefix + "_bottom");
  fields.gap = Number(255, prefix + "_gap");
  // Entry 1 of printP2to5 has no field here; CollectGroup skips it as well, so its stored value
  // survives an edit.
  fields.leftMargin->SetNumber(group.printP2to5[0]);
  fields.topMargin->SetNumber(group.printP2to5[2]);
  fields.bottomMargin->SetNumber(group.printP2to5[3]);
  fields.gap->SetNumber(group.printP6);
  int place = 0;
  for (auto [field, text] :
       {std::pair{fields.leftMargin, "Left"}, std::pair{fields.topMargin, "Top"},
        std::pair{fields.bottomMargin, "Bottom"}, std::pair{fields.gap, "Gap after the time"}}) {
    // Two label and field pairs to a row: place 0 takes columns 0 and 1 of row 0, place 1 columns
    // 2 and 3, and place 2 starts row 1.
    row->addWidget(new QLabel(text), place / 2, place % 2 * 2);
    row->addWidget(field, place / 2, place % 2 * 2 + 1);
    ++place;
  }
  // The empty fifth column takes the spare width, which keeps the fields next to their labels.
  row->setColumnStretch(4, 1);
  print->addRow("Margins:", margins);
  connect(fields.mode, &QComboBox::currentIndexChanged, this, [this, g] { ShowMode(g); });
  ShowMode(g);
  return page;
}

// Appends a row for a channel. With a print tag the row is ticked and shows its label and width;
// without one it is unticked but already holds the tag's name and the width 15, ready for when the
// user ticks it.
void LoggerDialog::AddChannel(int g, model::TagId tag, const model::LoggerPrintTag* print) {
  QTableWidget& table = *groups_[g].channels;
  const model::Tag* found = app_.FindTag(tag);
  // The count before the insertion is the index of the new last row.
  const int row = table.rowCount();
  table.insertRow(row);
  auto* name = new QTableWidgetItem(QString::fromStdString(found ? found->DisplayText() : ""));
  // The row is identified by the id kept here, not by the text. A tag the application no longer
  // has shows a blank name, yet its id is still collected.
  name->setData(Qt::UserRole, QVariant::fromValue(tag.value));
  name->setFlags(name->flags() & ~Qt::ItemIsEditable);
  table.setItem(row, TagColumn, name);
  auto* printed = new QTableWidgetItem;
  // The cell can be ticked but takes no text.
  printed->setFlags((printed->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
  printed->setCheckState(print ? Qt::Checked : Qt::Unchecked);
  table.setItem(row, PrintColumn, printed);
  table.setItem(row, LabelColumn,
                new QTableWidgetItem(QString::fromStdString(
                    print ? print->label : (found ? found->name : std::string()))));
  table.setItem(row, WidthColumn, new QTableWidgetItem(QString::number(print ? print->width : 15)));
}

// Enables the fields the chosen mode uses: the interval tag alone, the event bit with its edge, or
// the interval, joined by the start and stop times for BetweenTimes. Disabled fields keep their
// contents and are still collected, except the edge.
void LoggerDialog::ShowMode(int g) {
  GroupFields& fields = groups_[g];
  const auto mode = static_cast<LoggingMode>(fields.mode->currentIndex());
  const bool byTime = mode != LoggingMode::IntervalFromTag && mode != LoggingMode::OnEventBit;
  for (ui::NumericField* field :
       {fields.interval.hours, fields.interval.minutes, fields.interval.seconds}) {
    field->setEnabled(byTime);
  }
  for (ui::NumericField* field : {fields.start.hours, fields.start.minutes, fields.start.seconds,
                                  fields.stop.hours, fields.stop.minutes, fields.stop.seconds}) {
    field->setEnabled(mode == LoggingMode::BetweenTimes);
  }
  fields.intervalTag->setEnabled(mode == LoggingMode::IntervalFromTag);
  fields.eventTag->setEnabled(mode == LoggingMode::OnEventBit);
  fields.edge->setEnabled(mode == LoggingMode::OnEventBit);
}

// Greys the tabs from the count upwards: a count of 2 leaves tabs 0 and 1 enabled. The pages keep
// their contents, so raising the count again brings back what was entered.
void LoggerDialog::ShowGroupCount() {
  const int count = groupCount_->currentIndex();
  for (int g = 0; g < model::kLoggerGroups; ++g) tabs_->setTabEnabled(g, g < count);
  // Without groups the first page stays in view, greyed, as the others are.
  if (tabs_->currentIndex() >= count || count == 0) tabs_->setCurrentIndex(0);
}

// Writes the page's fields over a group that must arrive with its stored values: its earlier
// channels and print tags are read here before they are replaced, and what has no field is left
// alone.
void LoggerDialog::CollectGroup(int g, model::LoggerGroup& group) const {
  const GroupFields& fields = groups_[g];
  group.mode = static_cast<LoggingMode>(fields.mode->currentIndex());
  group.interval = TimeOf(fields.interval.hours, fields.interval.minutes, fields.interval.seconds);
  group.start = TimeOf(fields.start.hours, fields.start.minutes, fields.start.seconds);
  group.stop = TimeOf(fields.stop.hours, fields.stop.minutes, fields.stop.seconds);
  group.intervalTag = ChosenTag(*fields.intervalTag);
  group.eventTag = ChosenTag(*fields.eventTag);
  // In the other modes the edge field is disabled, so the stored option stays as it is, even when
  // it lies outside 0 to 2.
  if (group.mode == LoggingMode::OnEventBit) group.tagOption = fields.edge->currentIndex();
  // The print tags are a list of their own: the rows change only the print tags of their
  // channels, and every other print tag keeps its place and its format.
  const std::vector<model::LoggerPrintTag> before = std::move(group.printTags);
  // Copied before the array is cleared below, since wasChannel has to look at the channels as they
  // were.
  const std::array<model::TagId, model::kLoggerChannels> channelsBefore = group.channels;
  const int countBefore = std::min(group.channelCount, model::kLoggerChannels);
  // Tells a print tag whose channel the user has removed, which must go, from one that had no
  // channel to begin with, which must stay.
  const auto wasChannel = [&](model::TagId tag) {
    return std::find(channelsBefore.begin(), channelsBefore.begin() + countBefore, tag) !=
           channelsBefore.begin() + countBefore;
  };
  group.channels = {};
  // A vector that was moved from has no guaranteed contents, so it is emptied before it is filled
  // again.
  group.printTags.clear();
  const QTableWidget& table = *fields.channels;
  group.channelCount = std::min(table.rowCount(), model::kLoggerChannels);
  // Marks the rows already matched with a print tag, so that a row takes at most one and a second
  // print tag of the same tag looks for a further row.
  std::vector<bool> rowTaken(static_cast<std::size_t>(group.channelCount), false);
  const auto tagOf = [&table](int row) {
    return model::TagId{table.item(row, TagColumn)->data(Qt::UserRole).value<std::uint32_t>()};
  };
  const auto printed = [&table](int row) {
    return table.item(row, PrintColumn)->checkState() == Qt::Checked;
  };
  // Writes the row's label and width into a print tag and leaves its other members alone. Text
  // that is no number converts to 0 and becomes width 1; 150 becomes 99.
  const auto edit = [&table](int row, model::LoggerPrintTag& print) {
    print.label =
        table.item(row, LabelColumn)->text().left(model::kMaxLoggerTextLength).toStdString();
    print.width =
        static_cast<std::uint16_t>(std::clamp(table.item(row, WidthColumn)->text().toInt(), 1, 99));
  };
  for (int row = 0; row < group.channelCount; ++row) group.channels[row] = tagOf(row);
  // Suppose the channels were A and B, the print tags A, X and B, and the user removes A and adds
  // a ticked C. A is dropped as a removed channel, X stays since it was no channel, B is edited in
  // its place and C follows from the loop below, giving X, B, C.
  for (model::LoggerPrintTag print : before) {
    int row = 0;
    while (row < group.channelCount && (rowTaken[row] || tagOf(row) != print.tag)) ++row;
    if (row < group.channelCount) {
      rowTaken[row] = true;
      // The row counts as taken, but an unticked one loses its print tag along with any format
      // stored in it.
      if (!printed(row)) continue;
      edit(row, print);
    } else if (wasChannel(print.tag)) {
      continue;  // Its channel was removed.
    }
    group.printTags.push_back(std::move(print));
  }
  // Ticked rows that had no print tag get a new one, placed after the kept ones in row order.
  for (int row = 0; row < group.channelCount; ++row) {
    if (rowTaken[row] || !printed(row)) continue;
    model::LoggerPrintTag print;
    print.tag = tagOf(row);
    edit(row, print);
    group.printTags.push_back(std::move(print));
  }
  for (int t = 0; t < 8; ++t) group.printTexts[t] = fields.texts[t]->text().toStdString();
  group.printP2to5[0] = static_cast<std::uint16_t>(fields.leftMargin->Number().value_or(0));
  group.printP2to5[2] = static_cast<std::uint16_t>(fields.topMargin->Number().value_or(0));
  group.printP2to5[3] = static_cast<std::uint16_t>(fields.bottomMargin->Number().value_or(0));
  group.printP6 = static_cast<std::int32_t>(fields.gap->Number().value_or(0));
}

// Groups beyond the count are collected too, so lowering the count does not discard their
// settings.
void LoggerDialog::Collect(model::LoggerConfiguration& logger) const {
  logger.groupCount = groupCount_->currentIndex();
  logger.memoryIndex = static_cast<std::uint8_t>(memory_->currentIndex());
  logger.whenFull = whenFull_->currentIndex();
  logger.valueKind = static_cast<model::LoggedValueKind>(valueKind_->currentIndex());
  for (int g = 0; g < model::kLoggerGroups; ++g) CollectGroup(g, logger.groups[g]);
}

Status LoggerDialog::Accept() {
  // A fresh copy for each attempt: after a refused one, CollectGroup again starts from the
  // original channels and print tags, not from those already rewritten.
  model::LoggerConfiguration edited = logger_;
  Collect(edited);
  // The check comes before anything reaches the application, so a refused configuration leaves it
  // untouched and its status goes back to the form.
  if (const Status checked = editing::CheckLoggerConfiguration(app_, edited); !checked) {
    return checked;
  }
  return editing::ApplyLoggerConfiguration(app_, std::move(edited));
}

bool RunLoggerDialog(QWidget* parent, os::Prompts& prompts, model::Application& app) {
  // Copied before the dialog runs, because accepting it replaces the application's logger.
  const model::LoggerConfiguration before = app.logger;
  LoggerDialog dialog(parent, prompts, app);
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return false;
  // OK without a real change counts as no change.
  return !(app.logger == before);
}

}  // namespace orvek::setup
