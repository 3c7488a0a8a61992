// The setup dialogs open the guide through the help topics of the program's resources.
#pragma once

#include "studio/resources/help_topics.h"

namespace orvek::setup {

using resources::HelpPageOf;
using resources::ShowHelpPage;
using resources::ShowHelpTopic;

}  // namespace orvek::setup
