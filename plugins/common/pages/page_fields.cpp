#include "plugins/common/pages/page_fields.h"

#include <cstdlib>

#include <QComboBox>
#include <QLineEdit>

#include "platform/os/keyboard.h"
#include "plugins/common/language_layouts.h"
#include "plugins/common/pages/colour_button.h"

namespace orvek::plugins {

QString ShownText(const std::string& text) { return QString::fromStdString(text); }

QString ShownText(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string TypedText(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QLineEdit* PageBox(QWidget* parent, const char* name, int length) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setMaxLength(length);
  box->setMaximumWidth(length > 12 ? 180 : 110);
  return box;
}

ColourButton* PageColour(QWidget* parent, const char* name) {
  auto* button = new ColourButton(parent);
  button->setObjectName(name);
  return button;
}

QString ValueText(ValueType type, double value) {
  return ShownText(
      type == ValueType::Float
          ? FormatTrimmedDecimal(value)
          : FormatValueText(value, type == ValueType::Bcd ? 0 : static_cast<int>(type), false));
}

double ValueOf(ValueType type, const QString& text) {
  const std::string typed = text.trimmed().toStdString();
  if (type == ValueType::Hexadecimal) return ParseHexText(typed);
  return std::strtod(typed.c_str(), nullptr);
}

void FillLanguages(QComboBox& list, const std::array<std::string, kLanguages>& names, int count) {
  list.clear();
  for (int k = 0; k < std::clamp(count, 1, kLanguages); ++k) {
    list.addItem(ShownText(names[static_cast<std::size_t>(k)]));
  }
}

void ActivateLanguageKeyboard(const std::string& name, bool ownLayout,
                              const std::u16string& saved) {
  std::u16string layout;
  if (ownLayout) GetKeyboardLayoutIdForLanguage(LanguageNameText(name), layout);
  os::ActivateKeyboardLayout(layout.empty() ? saved : layout);
}

}  // namespace orvek::plugins
