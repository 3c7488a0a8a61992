// The screen dialogs: a screen's properties for New, Duplicate and Information, the screen
// chooser, all screens as thumbnails, and the grid settings.
#pragma once

#include <optional>

#include <QWidget>

#include "platform/os/prompts.h"
#include "studio/editing/screen_editing.h"

namespace orvek::editor {

enum class ScreenDialogMode { New = 1, Duplicate = 2, Information = 3 };

/// Runs "scr_new"; gives the screen to show afterwards, none when cancelled.
std::optional<model::ScreenId> RunScreenPropertiesDialog(QWidget* parent, os::Prompts& prompts,
                                                         editing::ScreenEditing& editing,
                                                         ScreenDialogMode mode);

/// Runs "select_scr" over every screen but the built-in first one.
std::optional<model::ScreenId> RunSelectScreenDialog(QWidget* parent, const model::Application& app,
                                                     model::ScreenId current);

/// Runs "all_scr": each screen drawn small, chosen by a double click or Enter.
std::optional<model::ScreenId> RunAllScreensDialog(QWidget* parent, const model::Application& app,
                                                   model::ScreenId current);

/// Runs "grid"; true when the settings changed.
bool RunGridDialog(QWidget* parent, os::Prompts& prompts, editing::EditorState& state);

/// The screens the dialogs list: all but the built-in screen 0 of the newer models.
std::vector<const model::Screen*> ListedScreens(const model::Application& app);

/// "%05u" of the number, five spaces and the name.
QString ScreenLine(const model::Screen& screen);

}  // namespace orvek::editor
