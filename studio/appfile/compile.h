// Brings a project into the state that its file and the panel need, before every write.
#pragma once

#include "platform/os/installation.h"
#include "platform/os/status.h"
#include "studio/appfile/application_image.h"
#include "studio/model/application.h"

namespace orvek::appfile {

/// Refuses, with the message of the first check that fails: a tag without a name (when saving),
/// a block of 255 tags or more, an address of the wrong length, too many words read on a screen
/// (when downloading), a ladder block that the library lacks. Sorts the tags before anything
/// is numbered, gives the nodes the values that their drivers take from elsewhere and the
/// ladder tasks the sizes of their blocks' code, and writes "Address.bin". On large-screen models
/// the library's pictures are marked by their users, who get their pictures' image addresses.
/// The graphic models of the EV3 generation, and every simulation, get the panel's font file.
Status CompileApplication(model::Application& app, OutputKind kind, const ImageServices& services);

}  // namespace orvek::appfile
