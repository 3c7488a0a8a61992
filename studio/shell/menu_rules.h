// Which commands the open application's model allows, beside whether a project is open at all.
#pragma once

#include "studio/model/application.h"

namespace orvek::studio {

/// False for a command that the model of the open application greys; true for every command
/// that the model does not decide.
bool ModelAllowsCommand(const model::Application& app, int id, bool hasAnalogIo);

}  // namespace orvek::studio
