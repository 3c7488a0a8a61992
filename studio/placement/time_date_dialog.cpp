/*
 * Shows the time and date formats of the edit buffer and writes them back on OK. Both groups are
 * always built and filled, but only the one for the object's kind is enabled. accept stores all
 * the fields, the disabled group's too, which returns the choice that group was showing; a cancel
 * leaves the buffer untouched.
 */
#include "studio/placement/time_date_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "studio/placement/dialog_parts.h"
#include "studio/resources/help_topics.h"

namespace orvek::placement {
namespace {

QRadioButton* Radio(const QString& text, const char* name, QLayout& layout) {
  auto* radio = new QRadioButton(text);
  radio->setObjectName(name);
  // Adding the button to the group's layout also makes the group its parent. Radio buttons with
  // the same parent exclude each other, so the time pair and the date pair switch independently.
  layout.addWidget(radio);
  return radio;
}

}  // namespace

TimeDateDialog::TimeDateDialog(DialogContext& context, bool date, QWidget* parent)
    : QDialog(parent), buffer_(context.buffer) {
  setObjectName("time_date");
  setWindowTitle("Time and Date");
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* groups = new QHBoxLayout;
  layout->addLayout(groups);

  auto* time = new QGroupBox("Time");
  time->setObjectName("time");
  auto* timeRadios = new QVBoxLayout(time);
  hoursMinutesSeconds_ = Radio("HH:MM:&SS", "hoursMinutesSeconds", *timeRadios);
  QRadioButton* hoursMinutes = Radio("HH:&MM", "hoursMinutes", *timeRadios);
  groups->addWidget(time);

  auto* dateGroup = new QGroupBox("Date");
  dateGroup->setObjectName("date");
  auto* dateRadios = new QVBoxLayout(dateGroup);
  QRadioButton* dayFirst = Radio("&DD/MM/YY", "dayFirst", *dateRadios);
  monthFirst_ = Radio("MM/DD/&YY", "monthFirst", *dateRadios);
  day_ = new QCheckBox("Day");
  day_->setObjectName("day");
  dateRadios->addWidget(day_);
  groups->addWidget(dateGroup);

  layout->addWidget(OkCancelButtons(*this, resources::kHelpAlphanumericObjects));

  (buffer_.timeFormat == formats::TimeFormat::HoursMinutes ? hoursMinutes : hoursMinutesSeconds_)
      ->setChecked(true);
  (buffer_.dateFormat == formats::DateFormat::MonthDayYear ? monthFirst_ : dayFirst)
      ->setChecked(true);
  day_->setChecked(buffer_.showDayOfWeek);
  time->setEnabled(!date);
  dateGroup->setEnabled(date);
  const model::Application& app = context.app;
  // The day box needs a date object, an EV3 application and a display other than the vertical 230
  // line one. While disabled it keeps its check mark, so accept writes the stored value back.
  day_->setEnabled(date && app.IsEv3() &&
                   !model::IsVertical230LineDisplay(app.productId, app.orientation));
}

void TimeDateDialog::accept() {
  // One button of each pair is enough to read, since the other is checked whenever this one is
  // not.
  buffer_.timeFormat = hoursMinutesSeconds_->isChecked() ? formats::TimeFormat::HoursMinutesSeconds
                                                         : formats::TimeFormat::HoursMinutes;
  buffer_.dateFormat = monthFirst_->isChecked() ? formats::DateFormat::MonthDayYear
                                                : formats::DateFormat::DayMonthYear;
  buffer_.showDayOfWeek = day_->isChecked();
  QDialog::accept();
}

}  // namespace orvek::placement
