#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QLineEdit>

#include "platform/os/numeric_text.h"

namespace orvek::ui {

/// A line into which a number is typed. Every keystroke is checked: a character that the kind has
/// not, or a last digit that takes the number past its limit, is taken out again, and the text is
/// then selected whole.
class NumericField : public QLineEdit {
 public:
  explicit NumericField(os::NumberKind kind, os::NumericLimits limits = {},
                        QWidget* parent = nullptr);

  os::NumberKind Kind() const { return kind_; }
  const os::NumericLimits& Limits() const { return limits_; }
  void SetLimits(os::NumericLimits limits);

  /// False while the number typed is below its range, or odd where the kind wants an even one.
  bool IsAcceptable() const { return acceptable_; }

  std::string Text() const { return text().toStdString(); }
  void SetText(std::string_view text);

  /// The number in the base of the kind; none for an empty field or an unchecked kind.
  std::optional<std::int64_t> Number() const;
  void SetNumber(std::int64_t number);

 private:
  void Check(bool byKeystroke);

  os::NumberKind kind_;
  os::NumericLimits limits_;
  bool acceptable_ = true;
};

}  // namespace orvek::ui
