// What an engineer does with a whole project in Orvek32's main window, by its buttons: File New,
// Save and Open, Download and Upload.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string_view>
#include <vector>

#include <QString>

#include "studio/shell/main_window.h"
#include "tests/support/ui/file_choosing_prompts.h"

class QDialog;

namespace orvek::test {

/// The button of a command on the tool bar that is shown: the screen editor's while it is open,
/// else the main window's.
QString ToolButton(studio::MainWindow& window, int command);

/// File New: the model of that type index in the new-application dialog, then the first of its
/// models, on whose dialog `look` is called before OK.
void NewProject(studio::MainWindow& window, unsigned typeIndex,
                const std::function<void(QDialog&)>& look = {});

/// File Save under `file`, then File Open of it, through the file dialog.
testing::AssertionResult SaveAndOpenAgain(studio::MainWindow& window, FileChoosingPrompts& prompts,
                                          const Path& file);

/// Download, with exactly the check boxes of `parts` checked, over USB or the serial port,
/// waiting until the transfer has ended well; the dialog's picture is saved under that name.
void Download(studio::MainWindow& window, const std::set<QString>& parts, std::string_view picture,
              bool usb = false);

/// Upload, waiting until the transfer has ended well. The dialogs that follow, such as the
/// question whether to save the open project, are dealt with by `then` in turn; what they said.
std::vector<QString> Upload(studio::MainWindow& window, std::string_view picture,
                            const std::vector<std::function<void(QDialog&)>>& then,
                            bool usb = false);

}  // namespace orvek::test
