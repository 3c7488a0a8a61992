#include "studio/tags/alarm_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/os/text.h"
#include "platform/ui/modal.h"
#include "platform/ui/numeric_field.h"
#include "platform/ui/shown_text.h"
#include "studio/editing/alarm_rules.h"
#include "studio/model/tag_lists.h"
#include "studio/resources/help_topics.h"
#include "studio/tags/delete_key_list.h"
#include "studio/tags/tag_dialog.h"

namespace orvek::tags {
namespace {}  // namespace

AlarmsDialog::AlarmsDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                           const os::Installation& installation, TagEditState& tagEditing)
    : QDialog(parent),
      app_(app),
      prompts_(prompts),
      installation_(installation),
      tagEditing_(tagEditing),
      ev3_(app.IsEv3()),
      working_(app.alarms.value_or(model::AlarmTable::For(app.productId))) {
  setObjectName(ev3_ ? "alarms_History" : "alarms");
  setWindowTitle(ev3_ ? "Alarms" : "Orvek : Alarms");
  auto* layout = new QVBoxLayout(this);

  auto* list = new DeleteKeyTree;
  list->onDelete = [this] { Delete(); };
  list_ = list;
  list_->setObjectName("alarmList");
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({"No.", ev3_ ? "History" : "Print", "Alarm Text"});
  list_->header()->setStretchLastSection(true);
  list_->setMinimumHeight(160);
  layout->addWidget(list_);

  auto* form = new QFormLayout;
  layout->addLayout(form);
  auto* groupRow = new QHBoxLayout;
  groups_ = new QComboBox;
  groups_->setObjectName("group");
  for (const std::string& text : editing::AlarmGroupTexts(app_)) {
    groups_->addItem(ui::ShownText(text));
  }
  range_ = new QLabel;
  range_->setObjectName("range");
  groupRow->addWidget(groups_, 1);
  groupRow->addWidget(range_);
  form->addRow(BuddyLabel("&Group", groups_), groupRow);

  auto* tagRow = new QHBoxLayout;
  tags_ = new QComboBox;
  tags_->setObjectName("tag");
  tagDatabase_ = DialogButton("Tag &database...", "tagDatabase");
  tagRow->addWidget(tags_, 1);
  tagRow->addWidget(tagDatabase_);
  form->addRow(BuddyLabel("&Tag of group", tags_), tagRow);

  auto* numberRow = new QHBoxLayout;
  numberField_ = new ui::NumericField(os::NumberKind::Decimal);
  numberField_->setObjectName("number");
  numberField_->setMaxLength(3);
  up_ = new QToolButton;
  up_->setObjectName("up");
  up_->setArrowType(Qt::UpArrow);
  down_ = new QToolButton;
  down_->setObjectName("down");
  down_->setArrowType(Qt::DownArrow);
  mark_ = new QLabel("<b><font color='#c83232'>!</font></b>");
  mark_->setObjectName("errorMark");
  mark_->setToolTip("The number lies outside the group.");
  mark_->hide();
  numberRow->addWidget(numberField_);
  numberRow->addWidget(up_);
  numberRow->addWidget(down_);
  numberRow->addWidget(mark_);
  numberRow->addStretch();
  form->addRow(BuddyLabel("Alarm &Number", numberField_), numberRow);

  text_ = new QLineEdit;
  text_->setObjectName("text");
  text_->setMaxLength(editing::AlarmTextLimit(app_));
  form->addRow(BuddyLabel("Alarm T&ext", text_), text_);

  if (ev3_) {
    history_ = new QCheckBox("&History");
    history_->setObjectName("history");
    form->addRow(history_);
    acknowledge_ = new QGroupBox;
    acknowledge_->setObjectName("acknowledge");
    auto* choices = new QVBoxLayout(acknowledge_);
    withAcknowledge_ = new QRadioButton("History with Acknowledge");
    withAcknowledge_->setObjectName("withAcknowledge");
    withoutAcknowledge_ = new QRadioButton("History with out Acknowledge");
    withoutAcknowledge_->setObjectName("withoutAcknowledge");
    choices->addWidget(withAcknowledge_);
    choices->addWidget(withoutAcknowledge_);
    form->addRow(acknowledge_);
    if (!model::IsLargeScreenModel(app_.productId)) {
      auto* note = new QLabel(
          "Note : For applications defined with historical alarms erasing historical memory is "
          "necessary if application is modified.");
      note->setWordWrap(true);
      layout->addWidget(note);
    }
  } else {
    print_ = new QCheckBox("&Print");
    print_->setObjectName("print");
    form->addRow(print_);
  }

  auto* editButtons = new QHBoxLayout;
  add_ = DialogButton(ev3_ ? "&New" : "&Add", "add");
  accept_ = DialogButton("&Accept", "accept");
  discard_ = DialogButton("&Discard", "discard");
  delete_ = DialogButton("&Delete", "delete");
  for (QPushButton* button : {add_, accept_, discard_, delete_}) editButtons->addWidget(button);
  editButtons->addStretch();
  ok_ = DialogButton("&Ok", "ok");
  auto* cancel = DialogButton("&Cancel", "cancel");
  auto* help = DialogButton("&Help", "help");
  for (QPushButton* button : {ok_, cancel, help}) editButtons->addWidget(button);
  layout->addLayout(editButtons);

  connect(list_, &QTreeWidget::itemClicked, this, [this] { delete_->setEnabled(true); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { EditLine(); });
  connect(groups_, &QComboBox::activated, this, [this](int group) { ChooseGroup(group); });
  connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  connect(numberField_, &QLineEdit::textEdited, this, [this] { NumberTyped(); });
  connect(numberField_, &QLineEdit::editingFinished, this, [this] { NumberLeft(); });
  if (history_ != nullptr) {
    connect(history_, &QCheckBox::toggled, this, [this](bool on) {
      ShowAcknowledgeChoice(on);
      if (on) withAcknowledge_->setChecked(true);
    });
  }
  connect(add_, &QPushButton::clicked, this, [this] { Add(true); });
  connect(accept_, &QPushButton::clicked, this, [this] { Accept(); });
  connect(discard_, &QPushButton::clicked, this, [this] { Discard(); });
  connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
  connect(tagDatabase_, &QPushButton::clicked, this, [this] { OpenTagDatabase(); });
  connect(ok_, &QPushButton::clicked, this, &AlarmsDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &AlarmsDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { resources::ShowHelpTopic(5000); });

  FillTags(ev3_ ? working_.groupTags[0] : model::TagId{});
  ChooseGroup(0);
  FillAlarmList();
  EnableAlarmEditing(false);
  delete_->setEnabled(false);
  resize(620, 520);
}

void AlarmsDialog::FillAlarmList() {
  list_->clear();
  for (const editing::AlarmLine& line : editing::AlarmListLines(working_, ev3_)) {
    const QStringList columns = ui::ShownText(line.text).split('\t');
    auto* item = new QTreeWidgetItem(columns);
    item->setData(0, Qt::UserRole, line.number);
    list_->addTopLevelItem(item);
  }
  for (int column = 0; column < 2; ++column) list_->resizeColumnToContents(column);
  if (ev3_ && list_->topLevelItemCount() > 0) {
    list_->setCurrentItem(list_->topLevelItem(list_->topLevelItemCount() - 1));
  } else {
    list_->setCurrentItem(nullptr);
    list_->clearSelection();
  }
}

void AlarmsDialog::FillTags(model::TagId select) {
  tagIds_ = model::ChooseTags(app_, model::TagChooser::All, model::KindFilter::Registers,
                              model::AccessFilter::Readable);
  tags_->clear();
  const std::vector<std::string> texts = model::ChooserTexts(app_, tagIds_);
  int at = -1;
  for (std::size_t i = 0; i < tagIds_.size(); ++i) {
    tags_->addItem(ui::ShownText(texts[i]));
    if (select && tagIds_[i] == select) at = static_cast<int>(i);
  }
  tags_->setCurrentIndex(at);
}

model::TagId AlarmsDialog::ChosenTag() const {
  const int at = tags_->currentIndex();
  return at >= 0 && at < static_cast<int>(tagIds_.size()) ? tagIds_[static_cast<std::size_t>(at)]
                                                          : model::TagId{};
}

void AlarmsDialog::EnableAlarmEditing(bool on) {
  for (QWidget* field : std::initializer_list<QWidget*>{groups_, tags_, tagDatabase_, numberField_,
                                                        text_, accept_, discard_}) {
    field->setEnabled(on);
  }
  for (QWidget* option : std::initializer_list<QWidget*>{print_, history_, acknowledge_}) {
    if (option != nullptr) option->setEnabled(on);
  }
  up_->setVisible(on);
  down_->setVisible(on);
  list_->setEnabled(!on);
  add_->setEnabled(!on);
  if (on) delete_->setEnabled(false);
}

void AlarmsDialog::ShowAlarmOptions(int number) {
  const std::uint8_t options = working_.options[static_cast<std::size_t>(number)];
  if (print_ != nullptr) print_->setChecked((options & editing::kAlarmPrint) != 0);
  if (history_ != nullptr) {
    history_->setChecked((options & editing::kAlarmHistory) != 0);
    ((options & editing::kAlarmWithoutAcknowledge) != 0 ? withoutAcknowledge_ : withAcknowledge_)
        ->setChecked(true);
  }
}

void AlarmsDialog::ShowAcknowledgeChoice(bool shown) {
  if (acknowledge_ != nullptr) acknowledge_->setVisible(shown);
}

std::uint8_t AlarmsDialog::TypedOptions() const {
  if (print_ != nullptr) return print_->isChecked() ? editing::kAlarmPrint : 0;
  std::uint8_t options = 0;
  if (history_->isChecked()) {
    options |= editing::kAlarmHistory;
    if (withoutAcknowledge_->isChecked()) options |= editing::kAlarmWithoutAcknowledge;
  }
  return options;
}

bool AlarmsDialog::InGroup(int number) const {
  return number >= editing::FirstAlarmOfGroup(group_) &&
         number <= editing::LastAlarmOfGroup(group_);
}

void AlarmsDialog::ChooseGroup(int group) {
  group_ = std::clamp(group, 0, groups_->count() - 1);
  groups_->setCurrentIndex(group_);
  range_->setText(ui::ShownText(os::Format("[ %03d - %03d ]", editing::FirstAlarmOfGroup(group_),
                                           editing::LastAlarmOfGroup(group_))));
  number_ = editing::FirstAlarmOfGroup(group_);
  numberField_->SetText(os::Format("%03d", number_));
  mark_->hide();
}

void AlarmsDialog::Step(int by) {
  number_ = std::clamp(number_ + by, editing::FirstAlarmOfGroup(group_),
                       editing::LastAlarmOfGroup(group_));
  numberField_->SetText(os::Format("%03d", number_));
  NumberTyped();
}

void AlarmsDialog::NumberTyped() {
  number_ = static_cast<int>(numberField_->Number().value_or(0));
  if (!InGroup(number_)) {
    mark_->setVisible(window()->focusWidget() == numberField_);
    text_->clear();
    if (print_ != nullptr) print_->setChecked(false);
    if (history_ != nullptr) history_->setChecked(false);
    return;
  }
  mark_->hide();
  text_->setText(ui::FromAnsi(working_.texts[static_cast<std::size_t>(number_)]));
  if (!ev3_) ShowAlarmOptions(number_);
}

void AlarmsDialog::NumberLeft() {
  mark_->hide();
  if (InGroup(number_)) return;
  number_ = editing::FirstAlarmOfGroup(group_);
  numberField_->SetText(os::Format("%03d", number_));
  NumberTyped();
}

void AlarmsDialog::Add(bool fromButton) {
  EnableAlarmEditing(true);
  ShowAcknowledgeChoice(false);
  if (fromButton && !working_.texts[static_cast<std::size_t>(number_)].empty()) Step(1);
  text_->setFocus();
}

void AlarmsDialog::EditLine() {
  const QTreeWidgetItem* item = list_->currentItem();
  if (item == nullptr) return;
  number_ = item->data(0, Qt::UserRole).toInt();
  const int group = editing::GroupOfAlarm(number_);
  const int number = number_;
  ChooseGroup(group);
  number_ = number;
  numberField_->SetText(os::Format("%03d", number_));
  const model::TagId tag = working_.groupTags[static_cast<std::size_t>(group)];
  FillTags(tag);
  if (tags_->currentIndex() < 0 && tags_->count() > 0) tags_->setCurrentIndex(0);
  text_->setText(ui::FromAnsi(working_.texts[static_cast<std::size_t>(number_)]));
  ShowAlarmOptions(number_);
  EnableAlarmEditing(true);
  ShowAcknowledgeChoice(history_ != nullptr && history_->isChecked());
  text_->setFocus();
}

void AlarmsDialog::Accept() {
  const auto text = ui::ToAnsi(text_->text());
  if (!text) {
    prompts_.Notify({"The alarm text holds a character that the panel lacks.", "Error"});
    return;
  }
  if (!prompts_.Report(
          editing::AcceptAlarm(working_, group_, number_, *text, ChosenTag(), TypedOptions()))) {
    return;
  }
  if (history_ != nullptr) history_->setChecked(false);
  FillAlarmList();
  EnableAlarmEditing(false);
  ok_->setFocus();
}

void AlarmsDialog::Discard() {
  if (InGroup(number_)) {
    text_->setText(ui::FromAnsi(working_.texts[static_cast<std::size_t>(number_)]));
    ShowAlarmOptions(number_);
  }
  EnableAlarmEditing(false);
  ok_->setFocus();
}

void AlarmsDialog::Delete() {
  const QTreeWidgetItem* item = list_->currentItem();
  if (item == nullptr || !list_->isEnabled()) return;
  if (prompts_.Ask({"Are you sure you want to delete this Alarm?", "Confirmation",
                    os::Choices::YesNo}) != os::Answer::Yes) {
    return;
  }
  editing::DeleteAlarm(working_, item->data(0, Qt::UserRole).toInt(), ev3_);
  FillAlarmList();
  delete_->setEnabled(false);
}

void AlarmsDialog::OpenTagDatabase() {
  const model::TagId chosen = ChosenTag();
  setEnabled(false);
  RunTagDialog(this, app_, prompts_, installation_, tagEditing_);
  setEnabled(true);
  FillTags(chosen);
  if (tags_->currentIndex() < 0 && tags_->count() > 0) tags_->setCurrentIndex(0);
}

void AlarmsDialog::accept() {
  editing::StoreAlarms(app_, working_);
  QDialog::accept();
}

void RunAlarmsDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                     const os::Installation& installation, TagEditState& tagEditing) {
  AlarmsDialog dialog(parent, app, prompts, installation, tagEditing);
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::tags
