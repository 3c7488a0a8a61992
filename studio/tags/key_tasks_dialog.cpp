#include "studio/tags/key_tasks_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/os/text.h"
#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"
#include "studio/pictures/bmp_drawing.h"
#include "studio/resources/help_topics.h"
#include "studio/tags/screen_preview.h"

namespace orvek::tags {
namespace {

using editing::TaskListLimit;
using editing::TaskOwner;
using model::KeyPhase;

/// The dialog's name, by the keypad family of the model.
QString TemplateName(model::ProductId id, bool screen) {
  const QString base = screen ? "scr_keys_task_lists" : "keys_task_lists";
  if (model::IsModel760Family(id)) return base + "_760";
  if (id == 721 || id == 688 || id == 722) return base + "_720";
  return base;
}

std::vector<TaskListSlot> KeySlots(TaskOwner owner, model::KeyTaskListSet& lists) {
  const auto slot = [&](const char* title, KeyPhase phase, std::uint8_t index) {
    return TaskListSlot{
        title, &lists[static_cast<std::size_t>(phase)], {owner, index}, TaskListLimit::Key};
  };
  return {slot("'&Press' Tasks", KeyPhase::Press, 0),
          slot("'Presse&d' Tasks", KeyPhase::Pressed, 1),
          slot("'&Released' Tasks", KeyPhase::Release, 2)};
}

QString Title(const model::Screen* screen) {
  if (screen == nullptr) return "Global Keys' Task-lists";
  return ui::ShownText(os::Format("Orvek : Task-lists of Keys for Screen [ %u : %s ]",
                                  static_cast<unsigned>(screen->number), screen->name.c_str()));
}

QLabel* Note(const QString& text) {
  auto* note = new QLabel(text);
  note->setWordWrap(true);
  note->setStyleSheet("color: rgb(0, 0, 128)");
  return note;
}

/// Where the panel's display lies on the keypad: the screen in the screen's dialog.
QWidget* DisplayPlace(const model::Application& app, const model::Screen* screen) {
  auto* display = new QLabel;
  display->setObjectName("display");
  display->setFrameShape(QFrame::Box);
  display->setAlignment(Qt::AlignCenter);
  display->setStyleSheet("background: white");
  const auto geometry = app.Geometry();
  const int width = geometry ? geometry->width : 128;
  const int height = geometry ? geometry->height : 64;
  // Large displays are shown at a quarter, so that the keypad stays on the screen.
  const int scale = width > 400 ? 4 : (width > 200 ? 2 : 1);
  display->setFixedSize(width / scale + 2, height / scale + 2);
  if (screen != nullptr) {
    display->setPixmap(
        DrawScreenPreview(app, *screen)
            .scaled(display->size() - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    display->setToolTip(ui::ShownText(
        os::Format("%u : %s", static_cast<unsigned>(screen->number), screen->name.c_str())));
  }
  return display;
}

}  // namespace

KeyTasksDialog::KeyTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                               model::Screen* screen, editing::KeySelection& selection,
                               const TaskParameters& outside, const ScreensOfKey& screensOfKey)
    : TaskListDialog(
          parent, app, prompts, TemplateName(app.productId, screen != nullptr), Title(screen),
          KeySlots(screen != nullptr ? TaskOwner::ScreenKey : TaskOwner::GlobalKey, noKey), true,
          ParameterDialogs(app, prompts, outside)),
      app_(app),
      screen_(screen),
      selection_(selection) {
  auto* modes = new QHBoxLayout;
  single_ = new QRadioButton("Single Key");
  single_->setObjectName("singleKey");
  two_ = new QRadioButton("Two simultaneous keys");
  two_->setObjectName("twoKeys");
  // The key modes are one choice, apart from the choice of list.
  auto* modeGroup = new QButtonGroup(this);
  modeGroup->addButton(single_);
  modeGroup->addButton(two_);
  modes->addWidget(single_);
  modes->addWidget(two_);
  modes->addStretch();
  Top().addLayout(modes);
  connect(single_, &QRadioButton::clicked, this, [this] {
    if (!selection_.twoKeys) return;
    selection_.twoKeys = false;
    ClickKey(selection_.first);
  });
  connect(two_, &QRadioButton::clicked, this, [this] { selection_.twoKeys = true; });

  const KeypadLayout* layout = FindKeypadLayout(editing::KeypadLayoutOf(app_.productId));
  if (layout == nullptr) {
    // Without a keypad there is no key to give tasks to.
    prompts.Notify({"Wrong display type.", "Error"});
    SetEditable(false);
  } else {
    picker_ = new KeypadPicker(app_, *layout, DisplayPlace(app_, screen_));
    picker_->onKey = [this](int key) { ClickKey(key); };
    Top().addWidget(picker_, 0, Qt::AlignCenter);
  }
  if (screen_ == nullptr && !app_.IsEv3()) {
    legend_ = new QPushButton("Password and Legend");
    legend_->setObjectName("legend");
    legend_->setAutoDefault(false);
    legend_->hide();
    connect(legend_, &QPushButton::clicked, this, [this, &prompts] {
      model::KeyTaskLists* key = model::FindKeyTaskListsByKey(app_.globalKeys, selection_.Code());
      if (key == nullptr) return;
      if (picker_ != nullptr) picker_->setEnabled(false);
      RunKeyLegendDialog(this, prompts, *key);
      if (picker_ != nullptr) {
        picker_->setEnabled(true);
        picker_->Repaint(selection_);
      }
    });
    Top().addWidget(legend_, 0, Qt::AlignLeft);
  }
  if (screen_ == nullptr && screensOfKey && picker_ != nullptr) {
    auto* screens = new QPushButton("&Screens...");
    screens->setObjectName("118");
    screens->setToolTip("Screens for which the selected Key is defined");
    screens->setAutoDefault(false);
    connect(screens, &QPushButton::clicked, this, [this, screensOfKey] {
      // The screens' keys are edited with a choice of their own: this one stays as it is.
      const editing::KeySelection kept = selection_;
      screensOfKey(this, kept.Code());
      selection_ = kept;
      ShowKeyLists();
    });
    Top().addWidget(screens, 0, Qt::AlignLeft);
  }
  auto* undefined = new QHBoxLayout;
  auto* picture = new QLabel;
  picture->setPixmap(DrawKeyPicture(editing::key_picture::kUndefined, false));
  undefined->addWidget(picture);
  undefined->addWidget(Note("Indicates undefined Global-Key."), 1);
  Top().addLayout(undefined);
  if (screen_ != nullptr) {
    Top().addWidget(
        Note("A Key will act as Global-key if no tasks are defined for that Key, for this "
             "Screen."));
  }
  SetHelpTopic(screen_ != nullptr ? 5035 : 5021);

  beforeAdd = [this] {
    // A task added on a key that acts as its global key gives the key lists of its own.
    if (showingGlobal_) {
      model::KeyTaskLists& own = editing::KeyRecordOf(Keys(), selection_.Code());
      SetLists({&own.lists[0], &own.lists[1], &own.lists[2]});
      showingGlobal_ = false;
    }
  };
  onChanged = [this] { AfterChange(); };

  single_->setChecked(true);
  selection_.twoKeys = false;
  if (picker_ != nullptr) {
    const auto first = editing::FirstKeyOf(app_.productId);
    ClickKey(first.value_or(selection_.first));
  }
}

model::KeyList& KeyTasksDialog::Keys() {
  return screen_ != nullptr ? screen_->keys : app_.globalKeys;
}

void KeyTasksDialog::ClickKey(int key) {
  const std::uint16_t before = selection_.Code();
  selection_.Click(static_cast<std::uint8_t>(key));
  if (before != selection_.Code()) editing::DropIfEmpty(Keys(), before);
  (void)editing::KeyRecordOf(Keys(), selection_.Code());
  ShowKeyLists();
  ShowLegendButton();
}

void KeyTasksDialog::ShowLegendButton() {
  if (legend_ == nullptr) return;
  const model::KeyTaskLists* key = model::FindKeyTaskListsByKey(app_.globalKeys, selection_.Code());
  legend_->setVisible(key != nullptr && !key->IsEmpty());
}

void KeyTasksDialog::ShowKeyLists() {
  model::KeyTaskLists& own = editing::KeyRecordOf(Keys(), selection_.Code());
  model::KeyTaskLists* global =
      screen_ != nullptr ? model::FindKeyTaskListsByKey(app_.globalKeys, selection_.Code())
                         : nullptr;
  showingGlobal_ = own.IsEmpty() && global != nullptr && !global->IsEmpty();
  model::KeyTaskLists& shown = showingGlobal_ ? *global : own;
  SetLists({&shown.lists[0], &shown.lists[1], &shown.lists[2]}, !showingGlobal_);
  if (picker_ != nullptr) picker_->Repaint(selection_);
}

void KeyTasksDialog::AfterChange() {
  if (screen_ != nullptr) {
    ShowKeyLists();
  } else if (picker_ != nullptr) {
    picker_->Repaint(selection_);
  }
  ShowLegendButton();
}

void KeyTasksDialog::done(int result) {
  editing::DropIfEmpty(Keys(), selection_.Code());
  if (screen_ != nullptr) selection_.twoKeys = false;
  TaskListDialog::done(result);
}

bool RunKeyLegendDialog(QWidget* parent, os::Prompts& prompts, model::KeyTaskLists& key) {
  using Kind = model::KeyLegend::Kind;
  ui::FormDialog dialog(parent, prompts, "Password and Legend", "pw_legend");
  dialog.OnHelp([] { resources::ShowHelpTopic(5032); });
  auto& password = dialog.AddNumber("&Password", "password", os::NumberKind::Decimal,
                                    {"0000", "9999"}, "[ 0 - 9999 ]");
  password.SetNumber(key.option);
  auto& change = dialog.AddCheck("Change &Legend", "changeLegend");
  auto& kinds = dialog.AddRadios("Legend Type", "legendType", {"&Text", "&Bitmap"});
  auto* chosen = new QLabel;
  chosen->setObjectName("legendKind");
  dialog.AddWide(chosen);
  auto* text = new QPlainTextEdit;
  text->setObjectName("legendText");
  text->setFixedSize(90, 44);
  text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  dialog.AddWide(text);
  auto* file = new QLabel;
  file->setObjectName("legendFile");
  dialog.AddWide(file);
  auto* preview = new QPushButton;
  preview->setObjectName("preview");
  preview->setIconSize(QSize(24, 24));
  preview->setFixedSize(32, 32);
  dialog.AddWide(preview);
  std::string picture;
  const auto showPicture = [&] {
    file->setText(ui::FromAnsi(picture));
    QPixmap icon(pictures::kBmpIconSide, pictures::kBmpIconSide);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    const bool drawn = pictures::DrawBmpFile(picture, 0, 0, painter, 10, 0, 0, true);
    painter.end();
    preview->setIcon(drawn ? QIcon(icon) : QIcon());
  };
  const auto browse = [&] {
    const std::optional<Path> path = prompts.ChooseFile({.purpose = os::FileRequest::Purpose::Open,
                                                         .caption = "Legend Picture",
                                                         .filter = "Bitmap Files(*.bmp)",
                                                         .defaultSuffix = "bmp"});
    if (path) picture = path->string();
    return path.has_value();
  };
  const auto applyKind = [&](int kind) {
    chosen->setText(kinds.button(kind)->text().remove('&'));
    text->setVisible(kind == 0);
    file->setVisible(kind == 1);
    preview->setVisible(kind == 1);
    if (kind == 0) {
      text->setFocus();
      return;
    }
    if (picture.empty() && !browse()) {
      change.setChecked(false);
      return;
    }
    showPicture();
  };
  const auto applyChange = [&](bool on) {
    for (QAbstractButton* radio : kinds.buttons()) radio->setEnabled(on);
    text->setEnabled(on);
    if (!on) {
      text->clear();
      picture.clear();
      file->clear();
      preview->hide();
      return;
    }
    const bool isPicture = key.legend.kind == Kind::Picture;
    kinds.button(isPicture ? 1 : 0)->setChecked(true);
    if (!isPicture) text->setPlainText(ui::FromAnsi(editing::LegendText(key.legend)));
    applyKind(isPicture ? 1 : 0);
  };
  QObject::connect(&kinds, &QButtonGroup::idClicked, &dialog, applyKind);
  QObject::connect(&change, &QCheckBox::toggled, &dialog, applyChange);
  QObject::connect(preview, &QPushButton::clicked, &dialog, [&] {
    if (browse()) showPicture();
  });
  picture = key.legend.pictureFile;
  change.setChecked(editing::HasLegend(key));
  applyChange(editing::HasLegend(key));
  dialog.OnAccept([&]() -> Status {
    editing::LegendChoice choice;
    choice.password = password.Text();
    choice.withLegend = change.isChecked();
    choice.kind = kinds.checkedId() == 1 ? Kind::Picture : Kind::Text;
    choice.text = ui::ToAnsi(text->toPlainText()).value_or("");
    choice.picture = picture;
    return editing::StoreKeyLegend(key, choice);
  });
  return ui::RunModalDialog(dialog) == QDialog::Accepted;
}

void RunGlobalKeyTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                             editing::KeySelection& selection, const TaskParameters& outside,
                             const ScreensOfKey& screensOfKey) {
  KeyTasksDialog dialog(parent, app, prompts, nullptr, selection, outside, screensOfKey);
  ui::RunModalDialog(dialog);
}

void RunScreenKeyTasksDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                             model::Screen& screen, editing::KeySelection& selection,
                             const TaskParameters& outside) {
  KeyTasksDialog dialog(parent, app, prompts, &screen, selection, outside);
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::tags
