#include "firmware/net/web_server.h"

#include "firmware/common/board.h"
#include "firmware/net/frame.h"
#include "firmware/net/tcp.h"

namespace orvek::firmware::net {

namespace web {
extern const std::uint8_t home_htm[], aboutus_htm[], contactus_htm[], home_gif[], aboutus_gif[],
    contactus_gif[], links_gif[], curve_gif[], red_gif[], yellow_gif[], blue_gif[], applet_htm[],
    KestaClient_jar[], servlet_bin[], lastchunk_bin[];
}  // namespace web

std::uint8_t http_flag = 0;
WebFile Cfile = {};
std::uint8_t IsEOF = 0;
std::uint8_t IsPOST = 0;
std::uint16_t File_frame_no = 0;
std::uint16_t TCPRemoteport = 0;
std::uint8_t temp = 0;

namespace {

namespace event = tcp_event;

constexpr char kOk[] = "HTTP/1.1 200 OK\r\n";
constexpr char kHtml[] = "Content-type: text/html\n\n";
constexpr char kGif[] = "Content-type: image/gif\n\n";
constexpr char kJar[] =
    "Content-type: application/java-archive\r\nLast-Modified: Wed, 01 Jun 2005 10:35:52 "
    "GMT\r\n\r\n";
constexpr char kChunked[] = "Transfer-Encoding: chunked\r\n";
constexpr char kServer[] = "Server: Orvek Servlet Engine/1.0 (HTTP/1.1 Connector)\r\n";
constexpr char kEnd[] = "\r\n";

/// Where a path's name is told apart from its neighbours: the 7th, 10th and 12th characters of
/// "/home.htm", "/aboutus.htm" and "/contactus.htm".
constexpr std::uint16_t kHomeMark = 6, kAboutMark = 9, kContactMark = 11;
/// The request's path ends within its first 40 bytes.
constexpr std::uint16_t kPathWithin = 40;
/// The servlet's value byte, in its body's fourth chunk, starts at 9.
constexpr std::uint16_t kValueAt = 24;
/// The applet's client sends a POST's seven-byte body in a segment of its own after a 258-byte
/// head; the body is taken as received with the head.
constexpr std::uint16_t kAppletPostHead = 258;
constexpr std::uint16_t kAppletPostBody = 7;

/// The headers of the answer being assembled.
char RxBuff[256];
std::uint16_t HTTPLen1 = 0;
/// The first piece of the resource is due next.
std::uint8_t FirstFiledata = 0;
/// The connection being served (`HTTP_Connection`), which a reset frees before the service hears
/// of it.
std::uint16_t& servedConnection = HTTP_Connection;

/// What went out last on the served connection, for the repeat that TCP asks for when it was
/// lost: the headers or a piece of a resource.
struct Sent {
  const std::uint8_t* data;
  std::uint16_t length;
  bool servletValue;
};
Sent sent = {};

bool Begins(const std::uint8_t* data, std::uint16_t length, const char* text) {
  const std::uint16_t size = LengthOf(text);
  if (length < size) return false;
  for (std::uint16_t i = 0; i < size; ++i) {
    if (data[i] != std::uint8_t(text[i])) return false;
  }
  return true;
}

void Send(const Sent& what) {
  sent = what;
  TCPSend(what.data, what.length);
  if (what.servletValue) TCPAPPDATA()[kValueAt] = std::uint8_t(TCPAPPDATA()[kValueAt] + temp);
}

void HTTPCopyToRxBuff(const char* text) {
  for (const char* at = text; *at != 0 && HTTPLen1 < sizeof RxBuff; ++at) {
    RxBuff[HTTPLen1++] = *at;
  }
}

/// Sends the headers assembled and makes `resource` the one whose pieces follow.
void SendHeaders(StoredResource resource) {
  Cfile = {resource.Bytes(), resource.Length()};
  FirstFiledata = 1;
  IsEOF = 0;
  TCPRemoteport = TcpConns[tcpconn].remotePort;
  servedConnection = tcpconn;
  Send({reinterpret_cast<const std::uint8_t*>(RxBuff), HTTPLen1, false});
  http_flag = 2;
}

void SendNextPiece() {
  HTTP_Busy = 1;
  if (FirstFiledata) {
    FirstFiledata = 0;
    File_frame_no = 1;
    if (Cfile.length >= kWebPiece) {
      Send({Cfile.data, kWebPiece, false});
      return;
    }
    Send({Cfile.data, Cfile.length, IsPOST == 1});
    if (IsPOST == 1) {
      // The servlet's last chunk follows its body.
      const StoredResource last{web::lastchunk_bin};
      Cfile = {last.Bytes(), last.Length()};
      FirstFiledata = 1;
      IsPOST = 2;
    } else {
      if (IsPOST == 2) IsPOST = 3;
      IsEOF = 1;
      http_flag = 1;
    }
    return;
  }
  const std::uint16_t position = std::uint16_t(File_frame_no * kWebPiece);
  const std::uint16_t left = std::uint16_t(Cfile.length - position);
  if (left <= kWebPiece + 1) {
    Send({Cfile.data + position, left, false});
    IsEOF = 1;
    http_flag = 1;
  } else {
    Send({Cfile.data + position, kWebPiece, false});
    File_frame_no = std::uint16_t(File_frame_no + 1);
  }
}

void ServeGet() {
  const std::uint8_t* request = TCPAPPDATA();
  const std::uint16_t within = DataLen < kPathWithin ? DataLen : kPathWithin;
  std::uint16_t end = 4;
  while (end < within && request[end] != ' ' && request[end] != '\r' && request[end] != '\n') {
    ++end;
  }
  WebMatch match;
  if (!MatchPath(reinterpret_cast<const char*>(request + 4), std::uint16_t(end - 4), match)) {
    return;  // No answer: the connection stays open until the client closes it.
  }
  HTTPLen1 = 0;
  HTTPCopyToRxBuff(kOk);
  HTTPCopyToRxBuff(match.contentType);
  SendHeaders(match.resource);
}

void ServePost() {
  const bool appletHead = DataLen == kAppletPostHead;
  temp = std::uint8_t(temp + 1);
  HTTPLen1 = 0;
  for (const char* text : {kOk, kChunked, kServer, kEnd}) HTTPCopyToRxBuff(text);
  SendHeaders(StoredResource{web::servlet_bin});
  IsPOST = 1;
  if (appletHead) TcpAddRcvNxt(kAppletPostBody);
}

/// The served connection has ended before its resource did: the next request is served, and
/// new connections are taken again.
void ForgetServed() {
  servedConnection = kNoConnection;
  sent = {};
  HTTP_Busy = 0;
  IsEOF = 0;
  IsPOST = 0;
  http_flag = 0;
}

}  // namespace

bool MatchPath(const char* path, std::uint16_t length, WebMatch& match) {
  const auto begins = [&](const char* text) {
    return Begins(reinterpret_cast<const std::uint8_t*>(path), length, text);
  };
  const auto at = [&](std::uint16_t index) { return index < length ? path[index] : '\0'; };
  // A page or its picture, by one character of its name.
  const auto pageOrPicture = [&](std::uint16_t mark, const std::uint8_t* page,
                                 const std::uint8_t* picture) {
    if (at(mark) == 'h') match = {{page}, kHtml};
    if (at(mark) == 'g') match = {{picture}, kGif};
    return at(mark) == 'h' || at(mark) == 'g';
  };
  if (length == 1 && path[0] == '/') {
    match = {{web::home_htm}, kHtml};
    return true;
  }
  if (begins("/ho")) return pageOrPicture(kHomeMark, web::home_htm, web::home_gif);
  if (begins("/ab")) return pageOrPicture(kAboutMark, web::aboutus_htm, web::aboutus_gif);
  if (begins("/co")) return pageOrPicture(kContactMark, web::contactus_htm, web::contactus_gif);
  const struct {
    const char* start;
    const std::uint8_t* picture;
  } pictures[] = {{"/li", web::links_gif},
                  {"/cu", web::curve_gif},
                  {"/re", web::red_gif},
                  {"/ye", web::yellow_gif}};
  for (const auto& picture : pictures) {
    if (begins(picture.start)) {
      match = {{picture.picture}, kGif};
      return true;
    }
  }
  if (begins("/Kesta/")) {
    match = begins("/Kesta/cl") ? WebMatch{{web::KestaClient_jar}, kJar}
                                : WebMatch{{web::applet_htm}, kHtml};
    return true;
  }
  return false;
}

void InitHTTPServ() {
  TCPListen(kWebPort, HTTPTCPFunction);
  http_flag = 0;
  servedConnection = kNoConnection;
  HTTP_Busy = 0;
}

void HTTPTCPFunction() {
  board::ToggleWdi();
  const bool served = tcpconn == servedConnection;
  if (Tcpflags & (event::kAbort | event::kGivenUp | event::kClose)) {
    if (served) ForgetServed();
    return;
  }
  if (Tcpflags & event::kResend) {
    // The piece that was lost goes again, not the next.
    if (served && sent.length != 0) Send(sent);
    return;
  }
  // An idle connection's poll carries no request; only the served connection's moves it on.
  if (Tcpflags == event::kPoll && !served) return;
  const bool data = (Tcpflags & event::kData) != 0;
  // A connection has opened. A browser may have opened it while the last answer went out on
  // another, so its first event can be its request already, which is served.
  if (http_flag == 0) {
    http_flag = 1;
    IsPOST = 0;
    if (!data) return;
  }
  const std::uint8_t* request = TCPAPPDATA();
  // A new request ends any sending in progress on its own connection. One on another connection
  // while a resource goes out is not taken, as an unknown path is not: the resource would stop
  // half sent, and the server stay busy for every other client.
  if (data && (Begins(request, DataLen, "GET") || Begins(request, DataLen, "POST"))) {
    if (http_flag == 2 && !served) return;
    http_flag = 1;
  }
  if (IsEOF && served) {
    if (IsPOST != 3) Tcpflags = event::kClose;
    http_flag = 0;
    IsEOF = 0;
    HTTP_Busy = 0;
    sent = {};
    return;
  }
  const TcpConnectionEntry& entry = TcpConns[tcpconn];
  if (http_flag == 2 && served && entry.remotePort == TCPRemoteport &&
      !(entry.state & kOutstanding)) {
    SendNextPiece();
    return;
  }
  if (!data || http_flag != 1) return;
  if (Begins(request, DataLen, "GET ")) {
    ServeGet();
  } else if (Begins(request, DataLen, "POST")) {
    ServePost();
  } else {
    Tcpflags = event::kClose;
    http_flag = 0;
  }
}

}  // namespace orvek::firmware::net
