// What an application read from a file of an earlier revision needs, step by step, so that it is
// one of today's and the next save writes the file of today. The records of the earlier
// revisions are read by the section readers themselves.
#pragma once

#include <cstdint>

#include "platform/os/status.h"
#include "studio/appfile/application_image.h"
#include "studio/model/application.h"

namespace orvek::appfile {

/// The upgrades of an EV3 file of a revision below today's, in their order. `fileRevision` is the
/// file's; the application then has today's. They cannot fail: a picture that the library cannot
/// give back, or a variant that is not chosen, leaves what was read.
void UpgradeAfterRead(model::Application& app, std::uint8_t fileRevision,
                      const ImageServices& services);

// The steps, each on its own for the files that need it.

/// The nodes of the protocols that kept their address in special value 1 take it from there.
void MoveNodeAddressFromOption(model::Application& app);
/// A Modbus master node takes its default register type and address from its first tag.
void DeriveModbusFirstAddress(model::Application& app);
/// One display language, that of the keyboard.
void AddLanguageSupport(model::Application& app, const std::string& keyboardLanguage);
/// Pictures kept in the older form are taken from the library again; a keypad model gets its
/// password screen; a project of a family's base model becomes one of its variants.
void ConvertPictureFormats(model::Application& app, const ImageServices& services);
/// Floats shown without decimals get one.
void UpgradeToRevision10(model::Application& app);

/// The product id of a family's base model with its analog I/O variant, as older files kept
/// them; the id itself for a variant that the family lacks.
model::ProductId VariantProductId(model::ProductId base, int variant);

/// Takes what only touch models have out of the application: the built-in popup screens, the
/// touch objects, and the keys of the password screen: what a project converted to a model
/// without touch screen must lose. No command converts a project to another model yet.
void StripTouchData(model::Application& app);

}  // namespace orvek::appfile
