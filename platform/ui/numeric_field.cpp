#include "platform/ui/numeric_field.h"

#include <utility>

#include "platform/os/text.h"

namespace orvek::ui {
namespace {

/// The base that the number of a kind is written in; 0 for a kind that takes any text.
int BaseOf(os::NumberKind kind) {
  using enum os::NumberKind;
  switch (kind) {
    case Decimal:
    case Signed:
    case EvenDecimal:
      return 10;
    case Binary:
      return 2;
    case Hexadecimal:
      return 16;
    case Octal:
    case EvenOctal:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

NumericField::NumericField(os::NumberKind kind, os::NumericLimits limits, QWidget* parent)
    : QLineEdit(parent), kind_(kind), limits_(std::move(limits)) {
  connect(this, &QLineEdit::textEdited, this, [this] { Check(/*byKeystroke=*/true); });
}

void NumericField::SetLimits(os::NumericLimits limits) {
  limits_ = std::move(limits);
  Check(/*byKeystroke=*/false);
}

void NumericField::SetText(std::string_view text) {
  setText(QString::fromStdString(std::string(text)));
  Check(/*byKeystroke=*/false);
}

std::optional<std::int64_t> NumericField::Number() const {
  const int base = BaseOf(kind_);
  if (base == 0) return std::nullopt;
  return os::ParseInteger(Text(), base);
}

void NumericField::SetNumber(std::int64_t number) {
  const int base = BaseOf(kind_);
  SetText(base == 0 ? std::to_string(number)
                    : QString::number(number, base).toUpper().toStdString());
}

void NumericField::Check(bool byKeystroke) {
  std::string checked = Text();
  const bool valid = os::ValidateNumericField(checked, kind_, limits_);
  // A text put in by the program is judged, never changed.
  if (byKeystroke && checked != Text()) {
    setText(QString::fromStdString(checked));
    selectAll();
  }
  acceptable_ = valid && checked == Text();
}

}  // namespace orvek::ui
