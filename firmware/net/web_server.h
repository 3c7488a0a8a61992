// The panel's web server on TCP port 8080: three pages with their pictures, a page with an applet
// and its archive, and a one-value answer to the applet's POST requests, all stored in the
// firmware. One resource is sent at a time, in pieces of 1,400 bytes, a piece each time the
// client has acknowledged the last; meanwhile TCP takes no new connection (`HTTP_Busy`).
#pragma once

#include <cstdint>

namespace orvek::firmware::net {

inline constexpr std::uint16_t kWebPort = 8080;
inline constexpr std::uint16_t kWebPiece = 1400;

/// The resource being sent: its bytes and their count. `File_frame_no` counts its pieces.
struct WebFile {
  const std::uint8_t* data;
  std::uint16_t length;
};

/// 0 a connection has just opened, 1 ready for a request, 2 sending a resource.
extern std::uint8_t http_flag;
extern WebFile Cfile;
extern std::uint8_t IsEOF;
/// 0 no POST, 1 the servlet's body is next, 2 its last chunk is next, 3 the answer is out.
extern std::uint8_t IsPOST;
extern std::uint16_t File_frame_no;
/// The client port of the request being served.
extern std::uint16_t TCPRemoteport;
/// The POST requests served since start-up.
extern std::uint8_t temp;

/// Listens on port 8080; once, at start-up.
void InitHTTPServ();
/// The connections' callback.
void HTTPTCPFunction();

/// A stored resource: its length, high byte first, then its bytes.
struct StoredResource {
  const std::uint8_t* stored;
  std::uint16_t Length() const { return std::uint16_t(stored[0] << 8 | stored[1]); }
  const std::uint8_t* Bytes() const { return stored + 2; }
};
/// The resource that a request's path selects, with the content type that goes with it; none
/// for a path outside the table.
struct WebMatch {
  StoredResource resource;
  const char* contentType;
};
bool MatchPath(const char* path, std::uint16_t length, WebMatch& match);

}  // namespace orvek::firmware::net
