// The mail settings that the tests leave behind the network settings block, as Ethernet Settings
// leaves them: a server found by name, and a login of a name and a password.
#pragma once

#include <cstring>

#include "formats/network_settings.h"

namespace orvek::firmware::test {

/// Unused bytes erased, as the flash leaves them.
inline formats::MailSettings TestMailSettings() {
  formats::MailSettings mail;
  std::memset(&mail, 0xFF, sizeof mail);
  std::strcpy(mail.server, "smtp.test");
  std::strcpy(mail.localDomain, "panel.test");
  std::strcpy(mail.from, "<panel@panel.test>");
  std::strcpy(mail.to, "<engineer@smtp.test>");
  std::strcpy(mail.subject, "Tank");
  std::strcpy(mail.userName, "a12345678-01");
  std::strcpy(mail.password, "ab1234");
  return mail;
}

}  // namespace orvek::firmware::test
