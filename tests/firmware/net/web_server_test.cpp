/*
 * Plays browsers against the panel's web server and checks the answers byte by byte. A Browser
 * keeps one connection's sequence numbers; Deliver sends its segments to the stack, and Receive
 * takes the panel's frames, acknowledges them and so draws out the next piece. As the next piece
 * waits for that acknowledgement, a test can stop a resource midway by having Receive lose a
 * segment, which leaves HTTP_Busy at 1. Calls of TCPTimer then bring the resend. Connections
 * within a test are told apart by the browser's port.
 */
#include "firmware/net/web_server.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "firmware/net/controller.h"
#include "firmware/net/link.h"
#include "firmware/net/tcp.h"
#include "formats/flash_map.h"
#include "formats/network_settings.h"
#include "tests/firmware/common/fake_board.h"
#include "tests/firmware/net/frame_queue.h"
#include "tests/firmware/net/peer_frames.h"

namespace orvek::firmware::net {
namespace {

using test::Controller;
using test::Deliver;
using test::Frame;
using namespace test::peer;

Bytes Text(const std::string& text) { return {text.begin(), text.end()}; }

/// A browser's connection to the panel's web server.
struct Browser {
  std::uint16_t port;
  // The browser's own next sequence number; Deliver moves it on.
  std::uint32_t sequence = 5000;
  std::uint32_t next = 0;  ///< The panel's byte that the browser expects next.
  Bytes received;
  bool closed = false;
};

class WebServer : public testing::Test {
 protected:
  void SetUp() override {
    test::StartOnTestNetwork();
    TCPInit();
    temp = 0;
    InitHTTPServ();
  }

  std::vector<Frame>& Sent() { return Controller().sent; }

  void Deliver(Browser& browser, std::uint8_t flags, const Bytes& data = {}) {
    test::Deliver(Datagram(kProtocolTcp, Segment(kWebPort, browser.sequence, browser.next, flags,
                                                 data, {}, browser.port)));
    // Each data byte counts one, and so does a SYN or a FIN: the SYN at 5000 is followed by 5001.
    // A bare acknowledgement moves nothing.
    browser.sequence += std::uint32_t(data.size() + ((flags & (kSyn | kFin)) ? 1 : 0));
  }

  /// Connects; false when the panel did not answer the SYN.
  bool Connect(Browser& browser) {
    // Emptied first, so a frame found below was sent after this SYN, and an empty list means that
    // it was refused.
    Sent().clear();
    Deliver(browser, kSyn);
    if (Sent().empty() || Sent().back()[47] != (kSyn | kAck)) return false;
    browser.next = Get32(Sent().back(), 38) + 1;
    Deliver(browser, kAck);
    return true;
  }

  /// Takes what the panel sent to the browser since the last call, acknowledging each segment
  /// as a browser does, until the panel falls silent: the segments' data lengths.
  std::vector<std::size_t> Receive(Browser& browser, int lose = -1) {
    std::vector<std::size_t> pieces;
    // Walked by index, with the size read anew each time, because an acknowledgement can add
    // frames to the list; the loop ends when the panel adds no more. For the same reason `frame`
    // is a copy.
    for (std::size_t taken = 0; taken < Sent().size(); ++taken) {
      const Frame frame = Sent()[taken];
      if (frame[12] != 0x08 || Get16(frame, 36) != browser.port) continue;
      // The IP total length less 40 bytes of IP and TCP headers, so padding does not count.
      const std::size_t data = Get16(frame, 16) - 40u;
      if (Get32(frame, 38) != browser.next) continue;  // A repeat of what came before.
      // `lose` is an index among the data segments, with the headers as 0, so 1 loses the first
      // piece of a resource. The lost segment leaves a 0 in the result, is not acknowledged and
      // does not move `next`, so the panel is left waiting. Only one segment is lost per call.
      if (data != 0 && int(pieces.size()) == lose) {
        lose = -1;
        pieces.push_back(0);
        continue;
      }
      browser.received.insert(browser.received.end(), frame.begin() + 54,
                              frame.begin() + 54 + long(data));
      browser.next += std::uint32_t(data);
      if (data != 0) pieces.push_back(data);
      if (frame[47] & kFin) {
        browser.next += 1;
        browser.closed = true;
      }
      // Bare acknowledgements get none in return.
      if (data != 0 || (frame[47] & kFin)) Deliver(browser, kAck);
    }
    Sent().clear();
    return pieces;
  }

  // The expected bytes come from the server's own resource table, so a test compares what was sent
  // with what is stored.
  static Bytes Stored(const char* path) {
    WebMatch match;
    EXPECT_TRUE(MatchPath(path, std::uint16_t(std::strlen(path)), match)) << path;
    return {match.resource.Bytes(), match.resource.Bytes() + match.resource.Length()};
  }
};

TEST_F(WebServer, SendsAPictureInPiecesOfFourteenHundredBytesThenCloses) {
  Browser browser{.port = 50001};
  ASSERT_TRUE(Connect(browser));
  Sent().clear();
  Deliver(browser, kAck | kPsh, Text("GET /aboutus.gif HTTP/1.1\r\nHost: panel\r\n\r\n"));
  std::vector<std::size_t> pieces = Receive(browser);
  const std::string headers = "HTTP/1.1 200 OK\r\nContent-type: image/gif\n\n";
  ASSERT_GE(pieces.size(), 1u);
  EXPECT_EQ(pieces[0], headers.size());
  pieces.erase(pieces.begin());
  // 12 * 1400 + 1320 = 18120, the picture's length; the headers went out before it in a segment of
  // their own.
  std::vector<std::size_t> expected(12, 1400);
  expected.push_back(1320);
  EXPECT_EQ(pieces, expected);
  EXPECT_TRUE(browser.closed) << "the panel ends the answer by closing";
  const Bytes picture = Stored("/aboutus.gif");
  ASSERT_EQ(picture.size(), 18120u);
  Bytes whole = Text(headers);
  whole.insert(whole.end(), picture.begin(), picture.end());
  EXPECT_EQ(browser.received, whole);
  EXPECT_EQ(HTTP_Busy, 0);
  // The debug line, port 2's PLC line, carries nothing of the path.
  EXPECT_TRUE(firmware::test::Board().sent[1].empty());
}

TEST_F(WebServer, SelectsItsResourcesByThePathsFirstCharactersAndAnswersNoOtherPath) {
  struct Case {
    const char* path;
    std::size_t length;
    const char* type;
  };
  const Case cases[] = {{"/", 645, "text/html"},
                        {"/home.htm", 645, "text/html"},
                        {"/aboutus.htm", 648, "text/html"},
                        {"/contactus.htm", 650, "text/html"},
                        {"/home.gif", 14693, "image/gif"},
                        {"/contactus.gif", 16019, "image/gif"},
                        {"/links.gif", 1039, "image/gif"},
                        {"/curve.gif", 574, "image/gif"},
                        {"/red.gif", 43, "image/gif"},
                        {"/yellow.gif", 43, "image/gif"},
                        {"/Kesta/classes/KestaClient.jar", 1993, "application/java-archive"},
                        {"/Kesta/index.htm", 1300, "text/html"}};
  for (const Case& wanted : cases) {
    WebMatch match;
    ASSERT_TRUE(MatchPath(wanted.path, std::uint16_t(std::strlen(wanted.path)), match))
        << wanted.path;
    EXPECT_EQ(match.resource.Length(), wanted.length) << wanted.path;
    EXPECT_NE(std::string(match.contentType).find(wanted.type), std::string::npos) << wanted.path;
  }
  // Near misses: a name cut short, a wrong extension and an empty path must not match.
  for (const char* other : {"/favicon.ico", "/ho", "/home.txt", "/index.html", ""}) {
    WebMatch match;
    EXPECT_FALSE(MatchPath(other, std::uint16_t(std::strlen(other)), match)) << other;
  }
  Browser browser{.port = 50002};
  ASSERT_TRUE(Connect(browser));
  Sent().clear();
  Deliver(browser, kAck | kPsh, Text("GET /favicon.ico HTTP/1.1\r\n\r\n"));
  Receive(browser);
  EXPECT_TRUE(browser.received.empty()) << "a path outside the table gets no answer";
  EXPECT_FALSE(browser.closed);
}

TEST_F(WebServer, AnswersTheFifthPostWithTheValueFourteenAndKeepsTheConnection) {
  Bytes body;
  for (int post = 1; post <= 5; ++post) {
    // Each post has a connection of its own, so the value has to live in the server and not in the
    // connection.
    Browser browser{.port = std::uint16_t(50010 + post)};
    ASSERT_TRUE(Connect(browser)) << post;
    Sent().clear();
    Deliver(browser, kAck | kPsh, Text("POST /Kesta/servlet HTTP/1.1\r\n\r\n"));
    Receive(browser);
    EXPECT_FALSE(browser.closed);
    const std::string text(browser.received.begin(), browser.received.end());
    const std::size_t start = text.find("\r\n\r\n");
    ASSERT_NE(start, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, 45), "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n");
    // Overwritten at each post, so the fifth answer's body is what remains; the 4 skips the blank
    // line.
    body.assign(browser.received.begin() + long(start) + 4, browser.received.end());
    Deliver(browser, kAck | kFin);
    Receive(browser);
  }
  // Chunks of 4, 1, 1 and 1 bytes, each behind its size line, then the empty chunk that ends the
  // body. The 14 is the value under test.
  const Bytes expected = {'4',  '\r', '\n', 0xAC, 0xED, 0x00, 0x05, '\r', '\n', '1',  '\r',
                          '\n', 'w',  '\r', '\n', '1',  '\r', '\n', 0x01, '\r', '\n', '1',
                          '\r', '\n', 14,   '\r', '\n', '0',  '\r', '\n', '\r', '\n'};
  EXPECT_EQ(body, expected);
}

TEST_F(WebServer, TakesTheAppletsSeparateBodyWithItsHeadOfTwoHundredAndFiftyEightBytes) {
  Browser browser{.port = 50020};
  ASSERT_TRUE(Connect(browser));
  std::string head = "POST /Kesta/servlet HTTP/1.1\r\nContent-Length: 7\r\n";
  // The first two lines take 49 bytes, so 207 fillers and a line end make up 258. The 7 bytes of
  // body are announced but not sent.
  head += std::string(258 - head.size() - 2, 'x') + "\r\n";
  ASSERT_EQ(head.size(), 258u);
  Sent().clear();
  Deliver(browser, kAck | kPsh, Text(head));
  ASSERT_FALSE(Sent().empty());
  // The head took the browser from 5001 to 5259; the panel acknowledges 5266, as if the 7 bytes
  // had come.
  EXPECT_EQ(Get32(Sent().back(), 42), browser.sequence + 7) << "the body counts as received";
}

TEST_F(WebServer, ServesTheNextRequestAfterAClientResetItsConnectionMidResource) {
  Browser cut{.port = 50030};
  ASSERT_TRUE(Connect(cut));
  Sent().clear();
  Deliver(cut, kAck | kPsh, Text("GET /home.gif HTTP/1.1\r\n\r\n"));
  // The headers arrive, the first piece does not; then the browser gives up.
  Receive(cut, 1);
  EXPECT_EQ(HTTP_Busy, 1);
  // The reset must release the server as well as the connection, since a busy server leaves the
  // next SYN unanswered.
  Deliver(cut, kRst | kAck);
  EXPECT_EQ(HTTP_Busy, 0);

  Browser next{.port = 50031};
  ASSERT_TRUE(Connect(next)) << "a new connection is taken";
  Sent().clear();
  Deliver(next, kAck | kPsh, Text("GET /red.gif HTTP/1.1\r\n\r\n"));
  Receive(next);
  EXPECT_TRUE(next.closed);
  const Bytes picture = Stored("/red.gif");
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), next.received.end() - 43));
}

TEST_F(WebServer, TakesNewConnectionsAgainOnceTheSocketAgeingFreesAVanishedClient) {
  Browser vanished{.port = 50060};
  ASSERT_TRUE(Connect(vanished));
  Sent().clear();
  Deliver(vanished, kAck | kPsh, Text("GET /home.gif HTTP/1.1\r\n\r\n"));
  Receive(vanished, 1);  // The cable is pulled after the headers.
  ASSERT_EQ(HTTP_Busy, 1);
  Port3IsSlave = 1;
  StartUpComplete = 1;
  // Runs 0 to 30 are the 31 that free an entry without traffic, which must release the server too.
  for (int second = 0; second <= 30; ++second) fUpdateSocketStatus();
  Port3IsSlave = 0;
  StartUpComplete = 0;
  EXPECT_EQ(HTTP_Busy, 0);
  Browser next{.port = 50061};
  ASSERT_TRUE(Connect(next));
  Sent().clear();
  Deliver(next, kAck | kPsh, Text("GET /red.gif HTTP/1.1\r\n\r\n"));
  Receive(next);
  EXPECT_TRUE(next.closed);
}

TEST_F(WebServer, ServesARequestOnAConnectionThatOpenedWhileTheLastAnswerWentOut) {
  Browser page{.port = 50050}, picture{.port = 50051};
  ASSERT_TRUE(Connect(page));
  ASSERT_TRUE(Connect(picture)) << "a browser opens its next connection early";
  Sent().clear();
  Deliver(page, kAck | kPsh, Text("GET / HTTP/1.1\r\n\r\n"));
  Receive(page);
  EXPECT_TRUE(page.closed);
  Sent().clear();
  Deliver(picture, kAck | kPsh, Text("GET /links.gif HTTP/1.1\r\n\r\n"));
  Receive(picture);
  EXPECT_TRUE(picture.closed);
  // The picture has 1039 bytes, and the headers for a GIF take 42.
  EXPECT_EQ(picture.received.size(), 1039u + 42u);
}

TEST_F(WebServer, ARequestOnAnotherConnectionLeavesTheResourceGoingOutWhole) {
  Browser page{.port = 50060}, icon{.port = 50061};
  ASSERT_TRUE(Connect(page));
  ASSERT_TRUE(Connect(icon));
  Sent().clear();
  Deliver(page, kAck | kPsh, Text("GET /home.gif HTTP/1.1\r\n\r\n"));
  Receive(page, 1);  // The headers, and the first piece lost.
  for (const char* request :
       {"GET /favicon.ico HTTP/1.1\r\n\r\n", "GET /links.gif HTTP/1.1\r\n\r\n"}) {
    SCOPED_TRACE(request);
    Deliver(icon, kAck | kPsh, Text(request));
    // Receive skips the frames for `page` and acknowledges none of them, so that resource stays
    // stopped at its lost piece.
    EXPECT_TRUE(Receive(icon).empty()) << "nothing is sent to the other connection";
  }
  // The lost piece is still unacknowledged; five timer steps reach the first time-out and bring it
  // again.
  for (int step = 0; step < 5; ++step) TCPTimer();
  Receive(page);
  EXPECT_TRUE(page.closed);
  const Bytes picture = Stored("/home.gif");
  ASSERT_GE(page.received.size(), picture.size());
  EXPECT_TRUE(
      std::equal(picture.begin(), picture.end(), page.received.end() - long(picture.size())));
  EXPECT_EQ(HTTP_Busy, 0);
  Browser next{.port = 50062};
  EXPECT_TRUE(Connect(next)) << "the server takes connections again";
}

TEST_F(WebServer, SendsARemainderOfFourteenHundredAndOneBytesInOnePiece) {
  Browser browser{.port = 50070};
  ASSERT_TRUE(Connect(browser));
  Sent().clear();
  Deliver(browser, kAck | kPsh, Text("GET /links.gif HTTP/1.1\r\n\r\n"));
  // The resource that goes out behind the headers, one byte past two pieces and one.
  std::vector<std::uint8_t> resource(2801);
  // The pattern does not repeat at a piece's length: byte 1400 is 9800 mod 256 = 72 where byte 0
  // is 0, so a repeated or shifted piece would show.
  for (std::size_t i = 0; i < resource.size(); ++i) resource[i] = std::uint8_t(i * 7);
  // The headers are out and the first piece waits for their acknowledgement, so the resource can
  // still be exchanged here. `resource` has to live until Receive has drawn it all.
  Cfile = {resource.data(), std::uint16_t(resource.size())};
  std::vector<std::size_t> pieces = Receive(browser);
  ASSERT_FALSE(pieces.empty());
  pieces.erase(pieces.begin());
  // After 1400 bytes 1401 remain and go out whole, instead of as 1400 and a last piece of one
  // byte.
  EXPECT_EQ(pieces, (std::vector<std::size_t>{1400, 1401}));
  EXPECT_TRUE(browser.closed);
  EXPECT_TRUE(std::equal(resource.begin(), resource.end(), browser.received.end() - 2801));
}

TEST_F(WebServer, RefusesNewConnectionsWhileSendingAndSendsALostPieceAgain) {
  Browser browser{.port = 50040};
  ASSERT_TRUE(Connect(browser));
  Sent().clear();
  Deliver(browser, kAck | kPsh, Text("GET /contactus.gif HTTP/1.1\r\n\r\n"));
  Receive(browser, 2);  // The headers, the first piece, and the second lost.
  Browser other{.port = 50041};
  EXPECT_FALSE(Connect(other)) << "no SYN is answered while a resource is sent";
  // TCP's time-out brings the same piece again, then the rest follows.
  for (int step = 0; step < 5; ++step) TCPTimer();
  Receive(browser);
  EXPECT_TRUE(browser.closed);
  const Bytes picture = Stored("/contactus.gif");
  ASSERT_GE(browser.received.size(), picture.size());
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), browser.received.end() - 16019));
}

}  // namespace
}  // namespace orvek::firmware::net
