#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "platform/os/files.h"

// Between the texts of the program and those of Qt.
namespace orvek::ui {

/// A text for the user: UTF-8, or else Windows-1252, as texts taken from a project are. So a
/// message may carry a tag name as it stands in the project.
QString ShownText(std::string_view text);

/// A project's text, which is Windows-1252.
QString FromAnsi(std::string_view text);
/// None if the text holds a character that Windows-1252 lacks.
std::optional<std::string> ToAnsi(const QString& text);

QString FromPath(const Path& path);
Path ToPath(const QString& path);

}  // namespace orvek::ui
