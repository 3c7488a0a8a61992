/*
 * Turns the program's byte strings into Qt's and back, with one character per byte for ANSI text
 * and UTF-8 for paths.
 */
#include "platform/ui/shown_text.h"

#include <QStringDecoder>

#include "platform/os/text.h"

namespace orvek::ui {

QString ShownText(std::string_view text) {
  // Stateless makes a sequence cut off at the end an error, so a lone byte E9 is left to FromAnsi.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8(QByteArrayView(text.data(), std::ssize(text)));
  return utf8.hasError() ? FromAnsi(text) : decoded;
}

QString FromAnsi(std::string_view text) {
  QString result;
  result.reserve(std::ssize(text));
  for (const char c : text) result.append(QChar(os::UnicodeOf(c)));
  return result;
}

std::optional<std::string> ToAnsi(const QString& text) {
  std::string result;
  result.reserve(text.size());
  for (const QChar c : text) {
    const std::optional<char> ansi = os::AnsiOf(c.unicode());
    // One character without an ANSI byte refuses the whole text; there is no partial result.
    if (!ansi) return std::nullopt;
    result += *ansi;
  }
  return result;
}

QString FromPath(const Path& path) { return QString::fromStdString(path.string()); }

Path ToPath(const QString& path) { return path.toStdString(); }

}  // namespace orvek::ui
