// Helpers for the C sources that the firmware build generates.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace orvek::fblocks {

/// The text as a C string literal, quotes included. Backslashes, quotes and bytes outside printable
/// ASCII are escaped, so no text a user types can end the literal or change the program.
std::string CStringLiteral(std::string_view text);

/// One hole of a template and what fills it.
using Hole = std::pair<std::string_view, std::string_view>;

/// The template with every `{{NAME}}` replaced by the text given for NAME. A hole that is not
/// given stays as it is, so that the compiler refuses the result.
std::string FillHoles(std::string_view text, std::initializer_list<Hole> holes);

}  // namespace orvek::fblocks
