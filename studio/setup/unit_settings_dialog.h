// "Unit Settings": the hardware and panel options of the open application's unit.
#pragma once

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

/// When the number of languages changed, the objects drawn as pictures are drawn again into the
/// working folder's picture library.
void RunUnitSettingsDialog(QWidget* parent, os::Prompts& prompts,
                           const os::Installation& installation, model::Application& app);

}  // namespace orvek::setup
