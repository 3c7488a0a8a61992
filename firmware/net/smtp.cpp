#include "firmware/net/smtp.h"

#include "firmware/common/board.h"
#include "firmware/common/variant.h"
#include "firmware/net/base64.h"
#include "firmware/net/controller.h"
#include "firmware/net/dns.h"
#include "firmware/net/ip.h"
#include "firmware/net/link.h"
#include "firmware/net/tcp.h"
#include "formats/network_settings.h"

namespace orvek::firmware::net {

std::uint8_t smtp_flag = kSmtpFinished;
std::uint16_t smtptcp = kNoConnection;
IpAddress SMTPIPAddress;

namespace {

using formats::MailSettings;

constexpr std::uint16_t kSmtpPort = 25;
/// 100 ms of the port-3 delay for the server's hardware address.
constexpr std::uint16_t kArpWaitTicks = 1000;
constexpr int kBodyLines = 20;
constexpr const char* kBodyLine = "hello this is a test mail from ORVEK760 ";

enum Step : std::uint8_t {
  Greeting = 0,
  Greeted = 1,
  UserName = 2,
  Password = 3,
  LoggedIn = 4,
  Sender = 5,
  Recipient = 6,
  Data = 7,
  Sent = 10,
  Quit = 11,
};

/// The settings of the mail, read from the flash at each mail.
MailSettings settings;

/// The texts of one segment, gathered until the last of them sends it.
std::uint8_t RxBuff[kBufferSize - kTcpDataAt];
std::uint16_t Len1 = 0;
std::uint16_t Len2 = 0;
std::uint8_t Last_Copy = 0;

/// Copies a text of the settings area: an erased byte ends it like a zero, and it always ends
/// within its field.
template <std::size_t N>
void TakeText(const char (&stored)[N], char (&text)[N]) {
  std::size_t i = 0;
  for (; i + 1 < N && stored[i] != 0 && std::uint8_t(stored[i]) != 0xFF; ++i) text[i] = stored[i];
  text[i] = 0;
}

void LoadMailSettings() {
  const formats::FlashArea& area = ThisBuild().flash->networkSettings;
  const auto& stored =
      formats::RecordAt<MailSettings>(board::Flash(area.start + formats::kMailSettingsOffset));
  TakeText(stored.server, settings.server);
  TakeText(stored.localDomain, settings.localDomain);
  TakeText(stored.from, settings.from);
  TakeText(stored.to, settings.to);
  TakeText(stored.subject, settings.subject);
  TakeText(stored.userName, settings.userName);
  TakeText(stored.password, settings.password);
  static_assert(sizeof settings.server == kServerNameLength + 1);
  for (unsigned i = 0; i <= kServerNameLength; ++i) SERVERNAME[i] = settings.server[i];
}

void CopyToRxBuff(const char* text) {
  Len2 = LengthOf(text);
  for (std::uint16_t i = 0; i < Len2 && Len1 < sizeof RxBuff; ++i) {
    RxBuff[Len1++] = std::uint8_t(text[i]);
  }
  if (Last_Copy) {
    TCPSend(RxBuff, Len1);
    Len1 = 0;
    Last_Copy = 0;
  }
}

/// Sends the texts as one segment.
template <typename... Texts>
void SendLine(const Texts*... texts) {
  Len1 = 0;
  constexpr std::size_t kCount = sizeof...(texts);
  std::size_t at = 0;
  ((Last_Copy = std::uint8_t(++at == kCount), CopyToRxBuff(texts)), ...);
}

void SendMessage() {
  Len1 = 0;
  Last_Copy = 0;
  const char* const headers[] = {
      "To: ",      settings.to,      "\r\n", "From: ", settings.from, "\r\n",
      "Subject: ", settings.subject, "\r\n", "\r\n",   "\r\n"};
  for (const char* text : headers) CopyToRxBuff(text);
  for (int i = 0; i < kBodyLines; ++i) CopyToRxBuff(kBodyLine);
  Last_Copy = 1;
  CopyToRxBuff("\r\n.\r\n");
}

/// The first digit of the server's reply, or 0 while its last line says that more follows
/// ("250-" before "250 "), or when nothing came.
char ReplyDigit() {
  const std::uint8_t* data = TCPAPPDATA();
  std::uint16_t end = DataLen;
  if (end == 0) return 0;
  while (end > 0 && (data[end - 1] == '\n' || data[end - 1] == '\r')) --end;
  std::uint16_t line = end;
  while (line > 0 && data[line - 1] != '\n') --line;
  if (end - line >= 4 && data[line + 3] == '-') return 0;
  return char(data[0]);
}

}  // namespace

void Send_Email() {
  LoadMailSettings();
  // A name that was not found leaves no server to write to.
  if (GetIPFromDNS() != 0) return;
  SmtpSendMail();
}

std::uint8_t SmtpSendMail() {
  MaskEthernetInterrupts();
  Copy(DNSIPReply, SMTPIPAddress, 4);
  if (SearchMacAddress(SMTPIPAddress) != 0) {
    SMTPARPResRecvd = 0;
    const std::uint8_t asked = ARPSendRequest(SMTPIPAddress);
    if (!WaitPortDelay(kArpWaitTicks, [] { return SMTPARPResRecvd != 0; })) return asked;
    MaskEthernetInterrupts();
  }
  DataLen = 0;
  smtptcp = TCPOpen();
  if (smtptcp == kNoConnection) {
    UnmaskEthernetReceive();
    return 0;
  }
  TCPBind(smtptcp, SMTPIPAddress[0], SMTPIPAddress[1], SMTPIPAddress[2], SMTPIPAddress[3],
          kSmtpPort);
  TCPReceive(smtptcp, SmtpTCPFunction);
  smtp_flag = Greeting;
  Len1 = 0;
  const std::uint8_t sent = TCPConnect(smtptcp);
  UnmaskEthernetReceive();
  return sent;
}

// Error replies (4 and 5) and replies that a step does not expect leave the dialogue where it is.
void SmtpTCPFunction() {
  board::ToggleWdi();
  if (smtp_flag == Quit) {
    Tcpflags = tcp_event::kClose;
    smtp_flag = kSmtpFinished;
    return;
  }
  if (smtp_flag == kSmtpFinished || !(Tcpflags & tcp_event::kData)) return;
  const char digit = ReplyDigit();
  if (digit == '3' && smtp_flag != UserName && smtp_flag != Password) {
    SendMessage();
    smtp_flag = Sent;
    return;
  }
  switch (smtp_flag) {
    case Greeting:
      if (digit != '2') return;
      SendLine("EHLO ", settings.localDomain, "\r\n");
      smtp_flag = Greeted;
      return;
    case Greeted:
      if (digit != '2') return;
      SendLine("AUTH LOGIN ", "\r\n");
      smtp_flag = UserName;
      return;
    case UserName:
    case Password:
      if (digit != '3') return;
      Base64encode(smtp_flag == UserName ? settings.userName : settings.password);
      SendLine(static_cast<const char*>(Base64result), "\r\n");
      smtp_flag = smtp_flag == UserName ? Password : LoggedIn;
      return;
    case LoggedIn:
      if (digit != '2') return;
      SendLine("MAIL FROM: ", settings.from, "\r\n");
      smtp_flag = Sender;
      return;
    case Sender:
      if (digit != '2') return;
      SendLine("RCPT TO: ", settings.to, "\r\n");
      smtp_flag = Recipient;
      return;
    case Recipient:
      if (digit != '2') return;
      SendLine("DATA\r\n");
      smtp_flag = Data;
      return;
    case Sent:
      if (digit != '2') return;
      SendLine("QUIT\r\n");
      smtp_flag = Quit;
      return;
    default:
      return;
  }
}

}  // namespace orvek::firmware::net
