// The mail client: one fixed test message, sent to the mail server that the settings name, over
// SMTP with the LOGIN authentication. The server's name is looked up first; the dialogue then runs
// in the connection's callback, a step a reply, each reply judged by its first digit once its last
// line has come.
#pragma once

#include <cstdint>

#include "firmware/net/frame.h"

namespace orvek::firmware::net {

/// The dialogue's step; `kSmtpFinished` once the mail is over.
extern std::uint8_t smtp_flag;
inline constexpr std::uint8_t kSmtpFinished = 240;
/// The connection to the mail server, and its address.
extern std::uint16_t smtptcp;
extern IpAddress SMTPIPAddress;

/// Reads the mail settings, looks the server up and, when it was found, starts the mail.
void Send_Email();
/// Starts the mail to the address that the lookup gave. As the stack's senders, 0 when its frame
/// went out and 1 when it did not: the result of the SYN, or, when the server's hardware address
/// did not come, of the request for it; and 0 when no connection entry was free.
std::uint8_t SmtpSendMail();
/// The connection's callback.
void SmtpTCPFunction();

}  // namespace orvek::firmware::net
