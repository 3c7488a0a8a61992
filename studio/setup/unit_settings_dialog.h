// "Unit Settings": the hardware and panel options of the open application's unit.
#pragma once

#include <functional>

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/model/application.h"

class QWidget;

namespace orvek::setup {

/// The memory sizes that the model offers, in the order of `model::MemorySize`.
QStringList MemoryChoices(model::ProductId id);

/// The display languages: at most nine, each with a name. Returns false if the user cancelled.
bool RunLanguagesDialog(QWidget* parent, os::Prompts& prompts, model::Application& app,
                        model::UnitSettings& editing);

/// The touch-screen option as it stays: turning it off while screens hold touch objects asks
/// whether they go; if they stay, so does the option.
bool ApplyTouchOption(model::Application& app, bool on,
                      const std::function<bool(int screens)>& deleteTouchObjects);

/// When the number of languages changed, the objects drawn as pictures are drawn again into the
/// working folder's picture library.
void RunUnitSettingsDialog(QWidget* parent, os::Prompts& prompts,
                           const os::Installation& installation, model::Application& app);

}  // namespace orvek::setup
