/*
 * Turns clicks and typing into changes of one set of column settings, working_, and redraws the
 * widgets from it. Add, Delete and Move change working_ through the column rules; FillColumns then
 * rebuilds the selected list and picks a row, and ShowAlarmFieldOptions enables the option that
 * fits that column. Edits of an option go the other way, through StoreFormat into the selected
 * column's format. Of the two lists only the current row is read back, so their rows must stay in
 * step with working_ and choices_.
 */
#include "studio/placement/alarm_window_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "studio/editing/in_place_text.h"
#include "studio/resources/help_topics.h"
#include "studio/tags/delete_key_list.h"

namespace orvek::placement {
namespace {

using F = formats::AlarmField;

constexpr int kHelpAlarmWindow = 5000;
constexpr int kHelpHistoryAlarmWindow = 5001;

}  // namespace

// Builds two radio buttons whose ids, 0 for the short form and 1 for the long, are the format
// values stored in the column. The button group goes back through `choice`, so that
// ShowAlarmFieldOptions can later check a button by its id.
QGroupBox* AlarmWindowDialog::YesNoGroup(const QString& title, const char* name,
                                         QButtonGroup*& choice) {
  auto* group = new QGroupBox;
  group->setObjectName(name);
  auto* row = new QHBoxLayout(group);
  choice = new QButtonGroup(group);
  auto* shortForm = new QRadioButton("Y / &N");
  shortForm->setObjectName(QString("%1Short").arg(name));
  row->addWidget(RedLabel(title, shortForm));
  auto* longForm = new QRadioButton("&Yes / No");
  longForm->setObjectName(QString("%1Long").arg(name));
  choice->addButton(shortForm, 0);
  choice->addButton(longForm, 1);
  row->addWidget(shortForm);
  row->addWidget(longForm);
  row->addStretch();
  connect(choice, &QButtonGroup::idClicked, this,
          [this](int id) { StoreFormat(static_cast<std::uint8_t>(id)); });
  return group;
}

AlarmWindowDialog::AlarmWindowDialog(DialogContext& context, bool history, bool bordered,
                                     QWidget* parent)
    : QDialog(parent),
      context_(context),
      form_{history, context.app.IsEv3(), context.app.productId},
      bordered_(bordered),
      working_(history ? context.buffer.historyAlarmWindowSettings
                       : context.buffer.alarmWindowSettings) {
  setObjectName(history ? "alarmwin_HIS" : "alarmwin");
  setWindowTitle(history ? "Historical Alarm Window Options" : "Alarm Window Options");
  auto* layout = new QVBoxLayout(this);

  // The historical window offers no alarm type, so realTime_ and historical_ stay null there and
  // are tested before use.
  if (!history) {
    auto* type = new QGroupBox;
    type->setObjectName("alarmType");
    auto* row = new QHBoxLayout(type);
    row->addWidget(RedLabel("Alarm type"));
    realTime_ = new QRadioButton("Real Time");
    realTime_->setObjectName("realTime");
    historical_ = new QRadioButton("Historical");
    historical_->setObjectName("historical");
    row->addWidget(realTime_);
    row->addWidget(historical_);
    row->addStretch();
    layout->addWidget(type);
    (working_.alarmType == 1 ? historical_ : realTime_)->setChecked(true);
    // Hidden rather than left out without EV3: the buttons still carry the stored type, which Add
    // tests and accept writes back. The group must be in the layout first, because showing a
    // widget that has no parent opens it as a window of its own.
    type->setVisible(form_.ev3);
  }

  auto* lists = new QGridLayout;
  layout->addLayout(lists);
  from_ = new QListWidget;
  from_->setObjectName("from");
  selected_ = new QListWidget;
  selected_->setObjectName("selected");
  for (QListWidget* list : {from_, selected_}) {
    list->setMinimumSize(150, 150);
  }
  lists->addWidget(RedLabel("Select &From", from_), 0, 0);
  lists->addWidget(RedLabel("Selec&ted", selected_), 0, 2);
  lists->addWidget(from_, 1, 0);
  auto* commands = new QVBoxLayout;
  add_ = tags::DialogButton("&Add", "add");
  delete_ = tags::DialogButton("De&lete", "delete");
  up_ = tags::DialogButton("&Up", "up");
  down_ = tags::DialogButton("Dow&n", "down");
  for (QPushButton* button : {add_, delete_, up_, down_}) commands->addWidget(button);
  commands->addStretch();
  lists->addLayout(commands, 1, 1);
  lists->addWidget(selected_, 1, 2);

  auto* options = new QGroupBox;
  options->setObjectName("options");
  auto* optionRows = new QVBoxLayout(options);
  optionRows->addWidget(RedLabel("Format"));
  auto* lengthRow = new QHBoxLayout;
  length_ = new RuledField("length", 2);
  length_->SetRule(
      FieldRule{os::NumberKind::Decimal, {history ? "05" : "02", history ? "55" : "40"}});
  length_->setMaximumWidth(50);
  timeFormats_ = new QComboBox;
  timeFormats_->setObjectName("timeFormat");
  timeFormats_->addItems({"HH:MM:SS", "MM:SS"});
  // The index in this box is the stored format, so the order of the entries is fixed; format 2 can
  // be chosen only here.
  if (!history && form_.ev3) timeFormats_->addItem("HH:MM");
  lengthLabel_ = RedLabel("&Length", length_);
  lengthLabel_->setObjectName("lengthLabel");
  lengthRow->addWidget(lengthLabel_);
  lengthRow->addWidget(length_);
  lengthRow->addWidget(timeFormats_);
  lengthRow->addStretch();
  optionRows->addLayout(lengthRow);
  active_ = YesNoGroup("Acti&ve", "active", activeChoice_);
  acknowledged_ = YesNoGroup("Ac&knowledged", "acknowledged", acknowledgedChoice_);
  print_ = YesNoGroup("&Print", "print", printChoice_);
  optionRows->addWidget(active_);
  optionRows->addWidget(acknowledged_);
  optionRows->addWidget(print_);
  layout->addWidget(options);

  layout->addWidget(OkCancelButtons(*this, history ? kHelpHistoryAlarmWindow : kHelpAlarmWindow));
  connect(add_, &QPushButton::clicked, this, [this] { Add(); });
  connect(from_, &QListWidget::itemDoubleClicked, this, [this] { Add(); });
  connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
  connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { Move(1); });
  connect(selected_, &QListWidget::currentRowChanged, this, [this] { ShowAlarmFieldOptions(); });
  // textEdited comes from the user's typing and not from setText, so showing a column does not
  // write to it. Each edit is stored at once: in an alarm window a 1 stores 3, and going on to 15
  // stores 15. An emptied field stores nothing.
  connect(length_, &QLineEdit::textEdited, this, [this] {
    if (!length_->text().isEmpty()) {
      StoreFormat(StoredTextLength(form_, length_->text().toInt()));
    }
  });
  connect(timeFormats_, &QComboBox::activated, this,
          [this](int index) { StoreFormat(static_cast<std::uint8_t>(index)); });

  // These come last because they use the lists, buttons and option widgets, whose pointers have no
  // value until they are created above.
  FillColumns(0);
  ListAlarmFieldChoices();
}

// The bound keeps a row that working_ no longer has from serving as an index, as between
// DeleteColumn and the refill of the list.
int AlarmWindowDialog::Selected() const {
  const int row = selected_->currentRow();
  return row >= 0 && row < working_.columnCount ? row : -1;
}

// Adds one row per column in order, so a row number is also a column index. With no columns left,
// a `select` of 0 becomes -1 and no row is chosen.
void AlarmWindowDialog::FillColumns(int select) {
  selected_->clear();
  for (int column = 0; column < working_.columnCount; ++column) {
    const std::string_view name = AlarmFieldName(form_, working_.columns[column].field);
    selected_->addItem(QString::fromUtf8(name.data(), name.size()));
  }
  selected_->setCurrentRow(select < working_.columnCount ? select : -1);
  // The list signals only a change of row, so this call covers the case where the row stays at -1.
  ShowAlarmFieldOptions();
}

// Fills choices_ and the list together, because Add uses the row as an index into choices_. It has
// to run whenever a kind gains or loses its column: an added kind leaves the list and a deleted
// one returns.
void AlarmWindowDialog::ListAlarmFieldChoices() {
  choices_ = AlarmFieldChoices(form_, working_);
  from_->clear();
  for (const F kind : choices_) {
    const std::string_view name = AlarmFieldName(form_, kind);
    from_->addItem(QString::fromUtf8(name.data(), name.size()));
  }
  if (!choices_.empty()) from_->setCurrentRow(0);
  add_->setEnabled(working_.columnCount < AlarmWindowSettings::kSlots);
}

// Disables every option first and then enables the one for the selected column's kind, so that no
// selection leaves them all off. The yes/no groups are not cleared and keep the button last
// checked in them.
void AlarmWindowDialog::ShowAlarmFieldOptions() {
  showing_ = true;
  const int column = Selected();
  for (QWidget* option : {static_cast<QWidget*>(length_), static_cast<QWidget*>(timeFormats_),
                          static_cast<QWidget*>(active_), static_cast<QWidget*>(acknowledged_),
                          static_cast<QWidget*>(print_)}) {
    option->setEnabled(false);
  }
  length_->clear();
  timeFormats_->setCurrentIndex(-1);
  delete_->setEnabled(column >= 0);
  up_->setEnabled(column > 0);
  down_->setEnabled(column >= 0 && column + 1 < working_.columnCount);
  if (column >= 0) {
    const objects::AlarmColumnSetting& setting = working_.columns[column];
    switch (OptionOf(form_, setting.field)) {
      case AlarmOption::Length:
        lengthLabel_->setText("Length");
        length_->setText(QString::number(setting.format));
        // A number column shows its length but does not let the user change it.
        length_->setEnabled(setting.field != F::Number);
        break;
      case AlarmOption::TimeFormat:
        lengthLabel_->setText("Type");
        timeFormats_->setEnabled(true);
        // A format with no entry, such as 2 in a box of two entries, shows as blank and stays
        // stored until the user picks another.
        timeFormats_->setCurrentIndex(setting.format < timeFormats_->count() ? setting.format : -1);
        break;
      case AlarmOption::YesNo: {
        QGroupBox* group = setting.field == F::Active         ? active_
                           : setting.field == F::Acknowledged ? acknowledged_
                                                              : print_;
        QButtonGroup* choice = group == active_         ? activeChoice_
                               : group == acknowledged_ ? acknowledgedChoice_
                                                        : printChoice_;
        group->setEnabled(true);
        if (QAbstractButton* button = choice->button(setting.format == 0 ? 0 : 1)) {
          button->setChecked(true);
        }
        break;
      }
      case AlarmOption::None:
        break;
    }
  }
  showing_ = false;
}

// The one format byte holds a length, a time format index or a yes/no form, depending on the
// column's field. showing_ keeps changes made while the options are being filled from overwriting
// it.
void AlarmWindowDialog::StoreFormat(std::uint8_t format) {
  const int column = Selected();
  if (showing_ || column < 0) return;
  working_.columns[column].format = format;
}

// A double click gets here even while the Add button is disabled, so AddColumn checks for a free
// slot itself. A refusal leaves working_ unchanged and the lists need no refill.
void AlarmWindowDialog::Add() {
  const int row = from_->currentRow();
  if (row < 0 || row >= static_cast<int>(choices_.size())) return;
  const bool historical = historical_ != nullptr && historical_->isChecked();
  const Status added = AddColumn(form_, choices_[row], historical, working_);
  if (!context_.prompts.Report(added)) return;
  FillColumns(working_.columnCount - 1);
  ListAlarmFieldChoices();
}

void AlarmWindowDialog::Delete() {
  const int column = Selected();
  if (column < 0) return;
  DeleteColumn(working_, static_cast<std::size_t>(column));
  FillColumns(0);
  ListAlarmFieldChoices();
}

// The kinds in use stay the same, so only the selected list is rebuilt. The selection follows the
// column: moving row 2 up selects row 1, and repeated clicks carry the same column on.
void AlarmWindowDialog::Move(int by) {
  const int column = Selected();
  if (column < 0 || !MoveColumn(working_, static_cast<std::size_t>(column), by)) return;
  FillColumns(column + by);
}

// The buffer is written only after the check passes; a refusal keeps the dialog open with the
// edits made so far.
void AlarmWindowDialog::accept() {
  std::optional<bool> historical;
  if (realTime_ != nullptr && realTime_->isChecked()) historical = false;
  if (historical_ != nullptr && historical_->isChecked()) historical = true;
  const editing::EditorState& state = context_.state;
  const int cellWidth = editing::PanelCell(state, context_.buffer.textFont).width;
  if (!Report(*this, context_.prompts,
              AcceptAlarmWindow(form_, working_, historical, cellWidth, state.geometry.width,
                                bordered_))) {
    return;
  }
  (form_.history ? context_.buffer.historyAlarmWindowSettings
                 : context_.buffer.alarmWindowSettings) = working_;
  QDialog::accept();
}

}  // namespace orvek::placement
