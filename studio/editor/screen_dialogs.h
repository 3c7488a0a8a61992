// The screen dialogs: a screen's properties for New, Duplicate and Information, the screen
// chooser, all screens as thumbnails, and the grid settings.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QWidget>

#include "platform/os/prompts.h"
#include "raster/text.h"
#include "studio/editing/screen_editing.h"

namespace orvek::editor {

enum class ScreenDialogMode { New = 1, Duplicate = 2, Information = 3 };

/// Runs "scr_new"; gives the screen to show afterwards, none when cancelled.
/// `showMemory`, where given, shows the memory status of the current screen.
std::optional<model::ScreenId> RunScreenPropertiesDialog(
    QWidget* parent, os::Prompts& prompts, editing::ScreenEditing& editing, ScreenDialogMode mode,
    const std::function<void(QWidget*)>& showMemory = {});

/// Runs "select_scr" over every screen but the built-in first one.
std::optional<model::ScreenId> RunSelectScreenDialog(QWidget* parent, const model::Application& app,
                                                     model::ScreenId current);

/// Runs "select_scr" as "Goto Screen": the base screens below 65000, for a go-to-screen task.
/// Gives the chosen number; none when cancelled.
std::optional<std::uint16_t> RunGotoScreenDialog(QWidget* parent, const model::Application& app,
                                                 std::uint16_t current);

/// Runs "select_scr" over the base screens whose own keys have lists for the key; when none has,
/// says so instead. `openKeys` opens the keys of the chosen screen over the chooser.
void RunScreensOfKeyDialog(QWidget* parent, os::Prompts& prompts, const model::Application& app,
                           std::uint16_t keyCode,
                           const std::function<void(QWidget*, const model::Screen&)>& openKeys);

/// Runs "GOTO_POUPUP": the popup screens, for a go-to-popup task.
std::optional<std::uint16_t> RunGotoPopupDialog(QWidget* parent, os::Prompts& prompts,
                                                const model::Application& app,
                                                std::uint16_t current);

/// Runs "all_scr": each screen drawn small, chosen by a double click or Enter.
std::optional<model::ScreenId> RunAllScreensDialog(
    QWidget* parent, const model::Application& app, model::ScreenId current,
    const std::array<raster::Font, 4>* fonts = nullptr);

/// Runs "grid"; true when the settings changed.
bool RunGridDialog(QWidget* parent, os::Prompts& prompts, editing::EditorState& state);

/// The screens the dialogs list: all but the built-in screen 0 of the newer models.
std::vector<const model::Screen*> ListedScreens(const model::Application& app);

/// "%05u" of the number, five spaces and the name.
QString ScreenLine(const model::Screen& screen);

}  // namespace orvek::editor
