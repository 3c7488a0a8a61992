// The columns of the alarm window and the historical alarm window: a new window's defaults, the
// choices, and the checks of the two dialogs' commands and OK. Both dialogs work on a copy of the
// settings through these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "studio/objects/touch_kinds.h"
#include "studio/placement/field_refusal.h"

namespace orvek::placement {

using objects::AlarmWindowSettings;

/// Which window: the two differ in their field kinds, options and checks.
struct AlarmWindowForm {
  bool history = false;
  bool ev3 = false;
  model::ProductId productId = 0;
};

void SetDefaultAlarmWindowSettings(AlarmWindowSettings& settings);
void SetDefaultHistAlarmWindowSettings(AlarmWindowSettings& settings);

/// The name of a field kind in the lists; empty for the historical print field.
std::string_view AlarmFieldName(const AlarmWindowForm& form, formats::AlarmField kind);
/// The kinds not yet in a column, in kind order, that may be added.
std::vector<formats::AlarmField> AlarmFieldChoices(const AlarmWindowForm& form,
                                                   const AlarmWindowSettings& settings);

/// Stores the kind, with its default title and format, at the slot after the last column; the
/// caller counts it.
void AddAlarmWindowField(const AlarmWindowForm& form, formats::AlarmField kind,
                         AlarmWindowSettings& settings);
/// Adds a column as the dialog's Add does: refused for an active or acknowledged column while
/// the historical list is chosen, or a time on the oldest models.
Status AddColumn(const AlarmWindowForm& form, formats::AlarmField kind, bool historicalChosen,
                 AlarmWindowSettings& settings);
void DeleteColumn(AlarmWindowSettings& settings, std::size_t column);
/// Swaps a column with its neighbour above (-1) or below (+1); false where there is none.
bool MoveColumn(AlarmWindowSettings& settings, std::size_t column, int by);

/// What the options of a column's kind are.
enum class AlarmOption { None, Length, TimeFormat, YesNo };
AlarmOption OptionOf(const AlarmWindowForm& form, formats::AlarmField kind);
/// The length typed for a text column, as it is stored.
std::uint8_t StoredTextLength(const AlarmWindowForm& form, int typed);

/// One line of the window in characters.
int MeasureAlarmSettingsLine(const AlarmWindowForm& form, const AlarmWindowSettings& settings);

/// OK: checks the working copy and clears its titles flag. `cellWidth` is a character's width in
/// panel pixels; `bordered` takes the border's pixels from the panel's width.
Checked AcceptAlarmWindow(const AlarmWindowForm& form, AlarmWindowSettings& settings,
                          std::optional<bool> historicalChosen, int cellWidth, int panelWidth,
                          bool bordered);

}  // namespace orvek::placement
