/*
 * Runs engine::HttpRequest against servers inside the test process and checks how each transfer
 * ends: result, response code, error text and, for downloads to a file, what remains on disk. A
 * test builds a request with Get, starts it with Send and then relies on PumpUntil, which calls
 * the static Poll until the request is done. The clock set through SetClock belongs to the class
 * and not to one request, so tests that replace it put an empty function back at their end.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "common/LoopbackServer.h"
#include "common/RawServer.h"
#include "engine/net/HttpRequest.h"
#include "engine/storage/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_storage::ReadFile;
using testing_storage::TestFolder;

// Byte i is the low byte of i * 31 + i / 7, for example 310 + 1 = 311, stored as 55, at i = 10.
// The i / 7 term stretches the repeat from 256 bytes to 896, which divides no power of two, so
// losing or doubling a 1024 or 4096 byte block inside the body still shows as a mismatch.
std::string Pattern(size_t size) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 31 + i / 7) & 0xff);
  return body;
}

// The download cases: a good body, empty and oversized ones, and bodies cut short.
class DownloadServer {
 public:
  static constexpr size_t kBodyBytes = 1 << 20;

  std::string Url(const std::string& path) const { return loopback.Url(path); }

  // Must stay declared before loopback: members are built in this order and destroyed in reverse,
  // so the handlers find the body ready and it outlives the server that reads it.
  const std::string body = Pattern(kBodyBytes);
  // The handlers keep this, so the object must not be moved or copied while they can run. Naming
  // loopback within its own initialiser works because the handlers use it only when a request
  // comes in.
  testing_net::LoopbackServer loopback{[this](httplib::Server& server) {
    // No handler is registered for /missing, which is how the download test gets its 404.
    server.Get("/good",
               [this](const auto&, auto& response) { response.set_content(body, "application/octet-stream"); });
    server.Get("/empty", [](const auto&, auto& response) { response.set_content("", "application/octet-stream"); });
    // set_content announces the length, so a client can see from the header that 4096 bytes exceed
    // a limit of 1024.
    server.Get("/big", [](const auto&, auto& response) { response.set_content(std::string(4096, 'b'), "text/plain"); });
    // The same 4096 bytes without an announced length: the excess over a 1024 byte limit can only
    // be noticed by counting what arrives.
    server.Get("/bigchunked", [](const auto&, auto& response) {
      response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        std::string part(1024, 'c');
        for (int i = 0; i < 4; ++i) sink.write(part.data(), part.size());
        sink.done();
        return true;
      });
    });
    server.Get("/truncated", [this](const auto&, auto& response) {
      loopback.ServeHalf(response, body, testing_net::LoopbackServer::Misbehaviour::Truncated);
    });
    server.Get("/stall", [this](const auto&, auto& response) {
      loopback.ServeHalf(response, body, testing_net::LoopbackServer::Misbehaviour::Stall);
    });
  }};
};

// Polls as the frame loop would, until the predicate holds or 10 s pass.
template <class Predicate>
bool PumpUntil(Predicate predicate) {
  // Real time, not the clock given to SetClock, so a test that freezes its request clock still
  // gets out of this loop.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The predicate runs once per round before Poll, so it may carry a side effect; the dripping
  // test moves its clock forward there.
  while (!predicate() && std::chrono::steady_clock::now() < deadline) {
    engine::HttpRequest::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked once more so that a condition met by the last Poll counts even when the deadline has
  // passed.
  return predicate();
}

TEST(HttpRequest, GoodBodyArrivesInMemoryWithProgress) {
  DownloadServer server;
  auto request = engine::HttpRequest::Get(server.Url("/good"));
  request->Send();
  // Checked before the first Poll after Send, when no progress may be reported yet.
  EXPECT_EQ(request->Result(), engine::HttpResult::InProgress);
  EXPECT_EQ(request->DownloadProgress(), 0.0f);
  ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
  EXPECT_EQ(request->Result(), engine::HttpResult::Success) << request->Error();
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Text(), server.body);
  EXPECT_EQ(request->DownloadedBytes(), DownloadServer::kBodyBytes);
  EXPECT_EQ(request->TotalBytes(), DownloadServer::kBodyBytes);
  EXPECT_EQ(request->DownloadProgress(), 1.0f);
  // A finished request must no longer count as running, even while the test still holds it.
  EXPECT_EQ(engine::HttpRequest::Running(), 0);
}

TEST(HttpRequest, DownloadToFileReplacesItOnlyWhenTheWholeBodyArrived) {
  DownloadServer server;
  // A code of 200 beside a failure is intended: the header had already arrived when the body
  // turned out cut short or too large. The limit of 200 << 20 is 200 MiB, far above the 1 MiB
  // body, so only the two cases with 1024 can hit it.
  struct Case {
    const char* path;
    std::uint64_t limit;
    engine::HttpResult result;
    long code;
    bool replaced;
  } cases[] = {
      {"/good", 200ull << 20, engine::HttpResult::Success, 200, true},
      {"/empty", 200ull << 20, engine::HttpResult::Success, 200, true},
      {"/missing", 200ull << 20, engine::HttpResult::ProtocolError, 404, false},
      {"/truncated", 200ull << 20, engine::HttpResult::ConnectionError, 200, false},
      {"/big", 1024, engine::HttpResult::DataProcessingError, 200, false},
      {"/bigchunked", 1024, engine::HttpResult::DataProcessingError, 200, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TestFolder folder;
    // Every case starts with an older file at the target, so a failed download that truncates or
    // removes it is caught.
    fs::path file = folder.Write("Neon Tide - Kaiyo Lane", "previous archive");
    auto request = engine::HttpRequest::Get(server.Url(c.path), {.downloadTo = file, .maxBodyBytes = c.limit});
    request->Send();
    ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->Result(), c.result) << request->Error();
    EXPECT_EQ(request->ResponseCode(), c.code);
    EXPECT_EQ(request->Error().empty(), c.result == engine::HttpResult::Success) << request->Error();
    // Three outcomes: a failure keeps the old text, /good leaves the full pattern, and /empty
    // leaves an empty file, because an empty body that arrived whole still replaces the target.
    std::string expected = !c.replaced ? "previous archive" : std::string(c.path) == "/good" ? server.body : "";
    EXPECT_EQ(ReadFile(file), expected);
    EXPECT_EQ(folder.List(), std::vector<std::string>{"Neon Tide - Kaiyo Lane"}) << "no temporary left behind";
  }
}

// Answers that look whole to a careless client, each served by its path.
void MisleadingAnswer(testing_net::RawConnection& connection) {
  // The head begins with the request line, and the blank after each path below makes the match
  // exact: "GET /short " does not match a longer path such as /shorter.
  const std::string& head = connection.Head();
  const std::string body(1000, 'z');
  if (head.starts_with("GET /redirect-nowhere ")) {
    // A redirect without a Location header gives the client nothing to follow, so the 302 itself
    // is the final answer.
    connection.Send("HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n");
  } else if (head.starts_with("GET /short ")) {
    // Announces 1000 bytes and sends 400; only comparing the count with the header reveals the
    // missing 600.
    connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" + body.substr(0, 400));
  } else if (head.starts_with("GET /gzip ")) {
    // The length is right and all 1000 bytes arrive, so the Content-Encoding header is the one
    // sign that they may not be stored as they are.
    connection.Send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 1000\r\n\r\n" + body);
  } else if (head.starts_with("GET /unlengthed ")) {
    connection.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);
  }
}

TEST(HttpRequest, OnlyAWholeUnencodedSuccessAnswerSucceeds) {
  testing_net::RawServer server(MisleadingAnswer);
  struct Case {
    const char* path;
    engine::HttpResult result;
    long code;
  } cases[] = {
      {"/redirect-nowhere", engine::HttpResult::ProtocolError, 302},
      {"/short", engine::HttpResult::ConnectionError, 200},
      {"/gzip", engine::HttpResult::DataProcessingError, 200},
      // A body that ends with the connection cannot be told from a cut one; only its content can say.
      {"/unlengthed", engine::HttpResult::Success, 200},
  };
  for (const auto& c : cases) {
    // Each answer is fetched twice, since memory and file are separate destinations that must
    // agree on the result. An empty downloadTo path selects memory.
    for (bool toFile : {false, true}) {
      SCOPED_TRACE(std::string(c.path) + (toFile ? " to a file" : " in memory"));
      TestFolder folder;
      fs::path file = folder.Write("song", "previous archive");
      auto request = engine::HttpRequest::Get(server.Url(c.path), {.downloadTo = toFile ? file : fs::path()});
      request->Send();
      ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
      EXPECT_EQ(request->Result(), c.result) << request->Error();
      EXPECT_EQ(request->ResponseCode(), c.code);
      const bool succeeded = c.result == engine::HttpResult::Success;
      EXPECT_EQ(request->Error().empty(), succeeded) << request->Error();
      // The file changes only when the request succeeded and was aimed at it; the in-memory run
      // must leave it alone even on success.
      EXPECT_EQ(ReadFile(file), succeeded && toFile ? std::string(1000, 'z') : "previous archive");
      EXPECT_EQ(folder.List(), std::vector<std::string>{"song"}) << "no temporary left behind";
    }
  }
}

// One byte at a time, forever: never a stall, never done.
void Drip(testing_net::RawConnection& connection) {
  if (!connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n")) return;
  // Ends when either call returns false. With one byte per round, the 100000 announced bytes stay
  // far out of reach for the test.
  while (connection.Send("d") && connection.Wait(0.005)) {
  }
}

TEST(HttpRequest, ADrippingAnswerEndsAtItsDeadlineOrItsMinimumRate) {
  testing_net::RawServer server(Drip);
  double now = 100.0;
  // The lambda reads the local now by reference, so the test moves time simply by changing the
  // variable.
  engine::HttpRequest::SetClock([&] { return now; });
  // The first case needs 1024 * 10 = 10240 bytes within its window and gets a trickle; its bound
  // of 12 leaves two polls of slack. In the second, a minimum of 0 keeps the rate rule out of the
  // way, so the 30 s deadline has to end it, with one poll of slack.
  struct Case {
    const char* name;
    engine::HttpRequestOptions options;
    double secondsPerPoll;  // on the request clock
    double endsBy;          // seconds after Send
    const char* error;
  } cases[] = {
      {"too slow", {.minBytesPerSecond = 1024, .rateWindowSeconds = 10}, 1.0, 12, "slower than 1024 bytes a second"},
      {"too long", {.deadlineSeconds = 30, .minBytesPerSecond = 0}, 1.0, 31, "not done within 30 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder folder;
    fs::path file = folder.Write("song", "previous archive");
    engine::HttpRequestOptions options = c.options;
    options.downloadTo = file;
    const double sent = now;
    auto request = engine::HttpRequest::Get(server.Url("/drip"), options);
    request->Send();
    ASSERT_TRUE(PumpUntil([&] {
      // Done is tested first so that time stops with the request, which keeps now - sent an honest
      // measure. Until the first byte arrives the clock stands still, so slow connecting does not
      // use up the allowance.
      if (request->IsDone()) return true;
      if (request->DownloadedBytes() > 0) now += c.secondsPerPoll;  // bytes keep coming all along
      return false;
    }));
    EXPECT_EQ(request->Result(), engine::HttpResult::ConnectionError);
    EXPECT_NE(request->Error().find(c.error), std::string::npos) << request->Error();
    EXPECT_GT(request->DownloadedBytes(), 0u);
    EXPECT_LE(now - sent, c.endsBy);
    EXPECT_EQ(ReadFile(file), "previous archive");
    EXPECT_EQ(folder.List(), std::vector<std::string>{"song"});
  }
  // Replaces the lambda that refers to now, a local variable of this test.
  engine::HttpRequest::SetClock({});
}

TEST(HttpRequest, StalledTransferShowsItsSilenceAndAbortsCleanly) {
  DownloadServer server;
  double now = 100.0;
  engine::HttpRequest::SetClock([&] { return now; });
  TestFolder folder;
  fs::path file = folder.Write("song", "previous archive");
  auto request = engine::HttpRequest::Get(server.Url("/stall"), {.downloadTo = file});
  request->Send();
  // Half of the 1 MiB body is 524288 bytes, which gives the progress of 0.5 checked next.
  ASSERT_TRUE(PumpUntil([&] { return request->DownloadedBytes() >= DownloadServer::kBodyBytes / 2; }));
  EXPECT_FLOAT_EQ(request->DownloadProgress(), 0.5f);
  EXPECT_EQ(request->SecondsSinceLastByte(), 0.0);
  // The request clock moves only here, from 100 to 103, so the silence must read exactly 3.0.
  now += 3.0;
  // Polling for at least 20 ms of real time shows that three seconds of silence on the request
  // clock do not end the transfer under the default options.
  for (int i = 0; i < 20; ++i) {
    engine::HttpRequest::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->SecondsSinceLastByte(), 3.0);

  // Takes effect within the call: the checks below run before any further Poll, including the one
  // that no temporary file remains.
  request->Abort();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Result(), engine::HttpResult::ConnectionError);
  EXPECT_EQ(engine::HttpRequest::Running(), 0);
  EXPECT_EQ(ReadFile(file), "previous archive");
  EXPECT_EQ(folder.List(), std::vector<std::string>{"song"});
  request->Abort();  // a second abort, and polls after it, change nothing
  engine::HttpRequest::Poll();
  EXPECT_EQ(request->Result(), engine::HttpResult::ConnectionError);
  engine::HttpRequest::SetClock({});
}

TEST(HttpRequest, NobodyListeningIsAConnectionError) {
  // The zeroed address has port 0, so bind lets the system pick a free port, getsockname reads it
  // back, and closing the socket leaves that port with no listener.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);  // the port is now free and closed

  auto request = engine::HttpRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x");
  request->Send();
  ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
  EXPECT_EQ(request->Result(), engine::HttpResult::ConnectionError);
  // No answer ever arrived, so there is no status to report and the code stays 0.
  EXPECT_EQ(request->ResponseCode(), 0);
  EXPECT_FALSE(request->Error().empty());
}

TEST(HttpRequest, OnlyWebAddressesAreFetched) {
  TestFolder folder;
  // The file really exists, so a missing file cannot be the reason for the empty body.
  folder.Write("secret", "local file");
  auto request = engine::HttpRequest::Get("file://" + (folder / "secret").string());
  request->Send();
  ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
  EXPECT_EQ(request->Result(), engine::HttpResult::ConnectionError);
  EXPECT_TRUE(request->Body().empty());
}

}  // namespace
