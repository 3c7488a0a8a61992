#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The texts of projects and of the installation's files are Windows-1252. Nothing here depends on
// the user's locale.
namespace orvek::os {

/// As `printf` would print it.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

/// A float with the decimals it needs, at most four and at least one: 3.0, 1.25, 12.0.
std::string FormatFloatTrimZeros(float value);

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// These change and ignore the case of ASCII letters only.
std::string ToLower(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

/// Without blanks, tabs and line ends at either end.
std::string_view Trim(std::string_view text);

/// The parts between separators, empty ones included. They point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// The lines of a text with LF or CR LF ends, without those. They point into `text`.
std::vector<std::string_view> Lines(std::string_view text);

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// The number that the whole text spells, blanks around it apart.
std::optional<std::int64_t> ParseInteger(std::string_view text, int base = 10);

/// The number at the start of the text; 0 if there is none.
std::int64_t LeadingInteger(std::string_view text, int base = 10);
/// The real number at the start of the text, with a point whatever the locale; 0 if there is none.
double LeadingReal(std::string_view text);

char16_t UnicodeOf(char ansi);
/// None for a character that Windows-1252 lacks.
std::optional<char> AnsiOf(char16_t unicode);

}  // namespace orvek::os
