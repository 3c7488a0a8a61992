/*
 * Passes the text of a number box through the keystroke filter and writes it back only where the
 * filter changed it.
 */
#include "plugins/common/pages/edit_box.h"

#include <QLineEdit>

namespace orvek::plugins {
namespace {

constexpr int kLongestChecked = 19;

}  // namespace

bool ValidateEditBox(QLineEdit& box, EntryType type, const EntryLimits& limits) {
  const std::string typed = box.text().left(kLongestChecked).toLatin1().toStdString();
  std::string checked = typed;
  const bool accepted = ValidateEntryText(checked, type, limits);
  if (checked != typed) {
    box.setText(QString::fromLatin1(checked.data(), static_cast<qsizetype>(checked.size())));
    box.selectAll();
  }
  return accepted;
}

int ValidateEditByDataType(QLineEdit& box, int dataType, int size) {
  const std::optional<DataTypeEntry> entry = EntryForDataType(dataType, size);
  // A type without fixed limits, such as 4, comes back as 4 and leaves the box alone.
  if (!entry) return dataType;
  return ValidateEditBox(box, entry->type, entry->limits) ? 1 : 0;
}

void WatchEditBox(QLineEdit& box, EntryType type, EntryLimits limits) {
  // setText does not emit textEdited, so a rewrite starts no second check. The limits are copied
  // into the connection, which ends with the box.
  QObject::connect(&box, &QLineEdit::textEdited, &box,
                   [&box, type, limits] { ValidateEditBox(box, type, limits); });
}

}  // namespace orvek::plugins
