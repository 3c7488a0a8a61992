// The function blocks as their forms show them: one row a channel, one column a setting, every
// setting a text that the user types or picks, such as "D0100" or "Reverse". Taking a table back
// checks every text against what its field can hold.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/status.h"
#include "studio/model/function_blocks.h"

namespace orvek::fblocks {

/// A letter that an operand field takes, the kind code under which the record keeps it and the
/// highest number it may carry.
struct OperandLetter {
  char letter;
  std::int32_t kind;
  std::uint32_t highest;
};

/// One setting of a channel.
struct BlockColumn {
  std::string title;
  /// What the field takes, such as "( B0000 - B4999 )"; empty for a choice.
  std::string hint;
  /// The texts of a choice; none for a field that is typed.
  std::span<const std::string_view> choices = {};
  /// The letters of an operand field; none for another kind of field.
  std::span<const OperandLetter> letters = {};
};

/// A block's record as its form shows it.
struct BlockTable {
  std::string_view name;     ///< The form's object name.
  std::string_view title;    ///< Its window title.
  std::string_view rowName;  ///< "Channel" or "Block".
  std::vector<BlockColumn> columns;
  /// Rows that the record holds; the form shows `count` of them.
  int capacity = 0;
  /// The count is the record's room and cannot be changed.
  bool fixedCount = false;
  int count = 0;
  std::vector<std::vector<std::string>> cells;  ///< `capacity` rows of one text a column.
};

/// The text of an operand, such as "D0100"; "" for a kind that the field does not take.
std::string OperandText(std::span<const OperandLetter> letters, const model::Operand& operand);
/// "D0000 - D0999 or K0 - K65535".
std::string RangeText(std::span<const OperandLetter> letters);
/// Reads an operand text, in either case and with or without leading zeros. Refuses a letter that
/// the field does not take and a number above the letter's highest, naming `what`.
Result<model::Operand> ReadOperandText(std::span<const OperandLetter> letters,
                                       std::string_view text, std::string_view what);

/// Whether every operand of the rows in use lies within what its field takes. A kind that the
/// field has no name for is left to the record, as the form leaves it.
bool WithinItsForm(const BlockTable& shown);

// Each record, shown and taken back. Taking checks every text and every rule across them, and
// changes the record only when all hold; a text that is as it was shown keeps what the record
// held, also a value that the form has no name for.

BlockTable ShowLinearizationTable(const model::LinearizationTable& table);
Status TakeLinearizationTable(const BlockTable& shown, model::LinearizationTable& table);

BlockTable ShowPidBlocks(const model::PidBlockTable& table);
Status TakePidBlocks(const BlockTable& shown, model::PidBlockTable& table);

BlockTable ShowTimePropPwmTable(const model::TimePropPwmTable& table);
Status TakeTimePropPwmTable(const BlockTable& shown, model::TimePropPwmTable& table);

BlockTable ShowTotalizerTable(const model::TotalizerTable& table);
Status TakeTotalizerTable(const BlockTable& shown, model::TotalizerTable& table);

BlockTable ShowPulseOutputConfig(const model::PulseOutputConfig& config);
Status TakePulseOutputConfig(const BlockTable& shown, model::PulseOutputConfig& config);

BlockTable ShowHighSpeedTimer(const model::HstConfig& config);
Status TakeHighSpeedTimer(const BlockTable& shown, model::HstConfig& config);

}  // namespace orvek::fblocks
