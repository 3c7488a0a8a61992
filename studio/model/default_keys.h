// The keys that a new application of a keypad model starts with, and those of its password screen.
#pragma once

#include "studio/model/application.h"

namespace orvek::model {

/// The default global keys of the model: digits, accept, clear, next and previous screen.
void CreateDefaultGlobalKeys(Application& app);
/// The keys of the password screen 0.
void CreatePasswordScreenKeys(const Application& app, Screen& passwordScreen);

}  // namespace orvek::model
