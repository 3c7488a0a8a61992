/*
 * Lets the engineer define one task that works on tags, and returns it only when the form is
 * accepted and the task could be built. A table ties each operation to the tags offered for it;
 * its row order, the operation's enum value and the radio button ids have to agree. Choosing an
 * operation runs layout, which refills both tag lists, shows the fields that the operation uses
 * and then corrects the value types. The lists hold texts only, so idsA and idsB run parallel to
 * them and turn a chosen position back into a tag.
 */
#include "studio/tags/tag_operation_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "studio/model/tag_lists.h"
#include "studio/model/task_table.h"

namespace orvek::tags {

namespace {

using editing::TagOperation;
using model::AccessFilter;
using model::KindFilter;

// The filters decide which tags the two lists offer. An operation that stores into Tag A asks for
// a writable one, while the copies to STR and LED only have to read it.
struct OperationRow {
  TagOperation op;
  const char* caption;
  KindFilter aKind;
  AccessFilter aAccess;
  KindFilter bKind;
  AccessFilter bAccess;
};

// Rows are found by position, so the row at index n must describe the operation with value n + 1.
// Hold On and Hold Off keep their rows although their buttons are disabled, because removing them
// would shift Toggle and everything after it. Swap asks for a ReadWrite Tag B since it stores into
// both tags.
constexpr OperationRow kOperations[] = {
    {TagOperation::Write, "Tag  =  Number", KindFilter::Registers, AccessFilter::Writable,
     KindFilter::Any, AccessFilter::Readable},
    {TagOperation::AddNumber, "Tag  +  Number", KindFilter::Registers, AccessFilter::Writable,
     KindFilter::Any, AccessFilter::Readable},
    {TagOperation::SubtractNumber, "Tag  -  Number", KindFilter::Registers, AccessFilter::Writable,
     KindFilter::Any, AccessFilter::Readable},
    {TagOperation::AddTag, "Tag A = Tag A + Tag B", KindFilter::Registers, AccessFilter::Writable,
     KindFilter::Registers, AccessFilter::Readable},
    {TagOperation::SubtractTag, "Tag A = Tag A - Tag B", KindFilter::Registers,
     AccessFilter::Writable, KindFilter::Registers, AccessFilter::Readable},
    {TagOperation::BitOn, "On", KindFilter::Bits, AccessFilter::Writable, KindFilter::Any,
     AccessFilter::Readable},
    {TagOperation::BitOff, "Off", KindFilter::Bits, AccessFilter::Writable, KindFilter::Any,
     AccessFilter::Readable},
    {TagOperation::HoldOn, "Hold On", KindFilter::Bits, AccessFilter::Writable, KindFilter::Any,
     AccessFilter::Readable},
    {TagOperation::HoldOff, "Hold Off", KindFilter::Bits, AccessFilter::Writable, KindFilter::Any,
     AccessFilter::Readable},
    {TagOperation::Toggle, "Toggle", KindFilter::Bits, AccessFilter::Writable, KindFilter::Any,
     AccessFilter::Readable},
    {TagOperation::Copy, "Copy Tag B To Tag A", KindFilter::Any, AccessFilter::Writable,
     KindFilter::Any, AccessFilter::Readable},
    {TagOperation::Swap, "Swap Tag A and Tag B", KindFilter::Any, AccessFilter::Writable,
     KindFilter::Any, AccessFilter::ReadWrite},
    {TagOperation::CopyToStr, "Copy Tag to STR", KindFilter::Registers, AccessFilter::Readable,
     KindFilter::Any, AccessFilter::Readable},
    {TagOperation::CopyToLed, "Copy Tag to LED ", KindFilter::Registers, AccessFilter::Readable,
     KindFilter::Any, AccessFilter::Readable},
};

// Operation values start at 1: Write gives index 0 and CopyToLed, with value 14, gives index 13.
// The index is not checked, so op must be one of the table's operations.
const OperationRow& RowOf(TagOperation op) { return kOperations[static_cast<int>(op) - 1]; }

/// A choice's list of tags and the ids behind its entries.
void FillTags(const model::Application& app, QComboBox& box, std::vector<model::TagId>& ids,
              KindFilter kind, AccessFilter access, model::TagId select) {
  // The ids are replaced before the box is touched. Clearing the box and adding its first entry
  // change Tag A's current index, which runs setTagOperationTypeLabels, and that looks up idsA at
  // the new index.
  ids = model::ChooseTags(app, model::TagChooser::All, kind, access);
  box.clear();
  int at = -1;
  const std::vector<std::string> texts = model::ChooserTexts(app, ids);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    box.addItem(QString::fromStdString(texts[i]));
    if (ids[i] == select) at = static_cast<int>(i);
  }
  // Qt makes the first entry current when it is added to an empty box. This undoes that as well:
  // if select is not among the ids, at is still -1 and no tag is chosen.
  box.setCurrentIndex(at);
}

}  // namespace

// The menu numbers have gaps: 3 to 9 give operations 1 to 7, 12 to 14 give 10 to 12, and 17 and 18
// give 13 and 14. Choice 5, for example, becomes 3, SubtractNumber. Values 8 and 9, Hold On and
// Hold Off, never come out of here.
std::optional<TagOperation> TagOperationOfChoice(int choice) {
  if ((choice >= 3 && choice <= 9) || (choice >= 12 && choice <= 14)) {
    return static_cast<TagOperation>(choice - 2);
  }
  if (choice == 17 || choice == 18) return static_cast<TagOperation>(choice - 4);
  return std::nullopt;
}

std::optional<model::Task> RunTagOperationDialog(QWidget* parent, model::Application& app,
                                                 os::Prompts& prompts, TagOperation op,
                                                 const model::Task& start) {
  ui::FormDialog dialog(parent, prompts, "Tag Operations", "tag_ops");
  QStringList captions;
  for (const OperationRow& row : kOperations) captions << row.caption;
  QButtonGroup& operations = dialog.AddRadios("Operation", "operation", captions);
  operations.button(static_cast<int>(TagOperation::HoldOn) - 1)->setEnabled(false);
  operations.button(static_cast<int>(TagOperation::HoldOff) - 1)->setEnabled(false);
  if (model::IsTouchScreenModel(app.productId) || app.productId == 508) {
    operations.button(static_cast<int>(TagOperation::CopyToLed) - 1)->setEnabled(false);
  }
  QComboBox& tagA = dialog.AddChoice("Tag A", "tagA", {});
  QComboBox& tagB = dialog.AddChoice("Tag B", "tagB", {});
  tagA.setMinimumWidth(280);
  tagB.setMinimumWidth(280);
  QLineEdit& number = dialog.AddText("Number", "number", 16);
  QButtonGroup& types = dialog.AddRadios(
      "Value type", "valueType",
      {"&Unsigned", "&Signed", "&Hexadecimal", "BC&D", "&Binary", "&Float ( Max 10 digits)"});
  types.button(5)->setEnabled(app.IsEv3());
  std::vector<model::TagId> idsA;
  std::vector<model::TagId> idsB;
  TagOperation current = op;
  // The value types' ranges follow Tag A's length on the EV3 and later models.
  const auto setTagOperationTypeLabels = [&] {
    if (!app.IsEv3()) return;
    const model::Tag* chosen =
        tagA.currentIndex() >= 0 ? app.FindTag(idsA[tagA.currentIndex()]) : nullptr;
    // Having no tag chosen counts as narrow. A 4-byte tag shows Unsigned up to 4294967295 and may
    // take Float; a 2-byte tag shows 65535 and has Float disabled.
    const bool wide = chosen != nullptr && chosen->byteCount == 4;
    const QStringList captions =
        wide ? QStringList{"&Unsigned [ 0 to 4294967295 ]", "&Signed [ -2147483648 to 2147483647 ]",
                           "&Hexadecimal [ 0000 to FFFFFFFF ]", "BC&D [ 0 to 99999999 ] ",
                           "&Binary [ 16 bits ] "}
             : QStringList{"&Unsigned [ 0 to 65535 ]", "&Signed [ -32768 to 32767 ]",
                           "&Hexadecimal [ 0000 to FFFF ]", "BC&D [ 0 to 9999 ] ",
                           "&Binary [ 16 bits ] "};
    // There are five captions for six buttons, so Float, button 5, keeps the text it was made
    // with.
    for (int type = 0; type < captions.size(); ++type) types.button(type)->setText(captions[type]);
    types.button(5)->setEnabled(wide && editing::TakesNumber(current));
  };
  const auto layout = [&] {
    const OperationRow& row = RowOf(current);
    // A chosen tag survives a change of operation if the new list still offers it. On the first
    // run the boxes are empty, so the tags of start are used.
    const model::TagId keepA = tagA.currentIndex() >= 0 ? idsA[tagA.currentIndex()] : start.tagA;
    const model::TagId keepB = tagB.currentIndex() >= 0 ? idsB[tagB.currentIndex()] : start.tagB;
    FillTags(app, tagA, idsA, row.aKind, row.aAccess, keepA);
    FillTags(app, tagB, idsB, row.bKind, row.bAccess, keepB);
    tagB.setEnabled(editing::TakesTagB(current));
    number.setEnabled(editing::TakesNumber(current));
    for (QAbstractButton* type : types.buttons()) {
      type->setEnabled(editing::TakesNumber(current) && (type != types.button(5) || app.IsEv3()));
    }
    // Only what the operation uses is shown.
    const bool twoTags = editing::TakesTagB(current);
    const bool withNumber = editing::TakesNumber(current);
    tagB.setVisible(twoTags);
    number.setVisible(withNumber);
    if (auto* box = qobject_cast<QWidget*>(types.parent())) box->setVisible(withNumber);
    // The captions are reached through their buddy, because the form hands back only the fields.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->buddy() == &tagB) label->setVisible(twoTags);
      if (label->buddy() == &number) label->setVisible(withNumber);
      if (label->buddy() == &tagA) label->setText(twoTags ? "Tag A" : "Tag");
    }
    dialog.adjustSize();
    // This must follow the loop above, which enables Float for any number operation on an EV3
    // whatever the length of Tag A. The calls made while Tag A was being filled came too early to
    // last.
    setTagOperationTypeLabels();
  };
  QObject::connect(&tagA, &QComboBox::currentIndexChanged, &dialog, setTagOperationTypeLabels);
  operations.button(static_cast<int>(op) - 1)->setChecked(true);
  if (start.valueFormat <= 5) types.button(start.valueFormat)->setChecked(true);
  // An empty start task leaves the number blank. The pattern is anchored at the end and takes a
  // single letter, so a text such as "ABH" becomes "AB"; the value type button carries the format
  // instead.
  if (editing::TakesNumber(op) && start.code != model::TaskCode::None) {
    number.setText(QString::fromStdString(model::FormatTaskValue(start.constant, start.valueFormat))
                       .remove(QRegularExpression("[HDB]$")));
  }
  // setChecked does not emit idClicked, so the first layout has to be run by hand.
  layout();
  QObject::connect(&operations, &QButtonGroup::idClicked, &dialog, [&](int id) {
    current = static_cast<TagOperation>(id + 1);
    layout();
  });
  std::optional<model::Task> result;
  // A position of -1 is passed on as an empty id, which leaves the verdict to
  // BuildTagOperationTask. Its failure goes back to the form as the Status, and result is set only
  // after a success.
  dialog.OnAccept([&]() -> Status {
    const model::TagId a = tagA.currentIndex() >= 0 ? idsA[tagA.currentIndex()] : model::TagId{};
    const model::TagId b = tagB.currentIndex() >= 0 ? idsB[tagB.currentIndex()] : model::TagId{};
    Result<model::Task> built = editing::BuildTagOperationTask(
        app, current, a, b, number.text().trimmed().toStdString(), types.checkedId());
    ORVEK_TRY(built);
    result = std::move(*built);
    return {};
  });
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
  return result;
}

}  // namespace orvek::tags
