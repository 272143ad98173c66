/*
 * Runs the content server on the loopback address and checks what it serves, what it refuses and
 * how it treats slow or silent clients. Most tests talk to it through raw sockets, because an HTTP
 * client would tidy up the very paths and headers under test. The fixture starts a server over a
 * temporary folder on a free port; further tests call Resolve directly or run the serve command as
 * a child process. Answers are read as plain text and judged by status code, headers and body.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "common/ProcessRun.h"
#include "engine/net/ContentServer.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/Url.h"
#include "engine/storage/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_storage::TestFolder;

// A connected socket to the port on this machine, or -1.
int Connect(int port) {
  int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The caller owns the socket on success; on failure it is closed here, so nothing is left to
  // release.
  if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(sock);
    return -1;
  }
  return sock;
}

// What arrives until the server closes, or until nothing has come for waitMs; up to `most` bytes.
std::string ReadAnswer(int sock, int waitMs = 5000, size_t most = 1 << 20) {
  std::string answer;
  char buffer[4096];
  pollfd wait{sock, POLLIN, 0};
  // The wait starts anew with every chunk, so waitMs limits silence and not the total time. The
  // size is checked before a read, so the answer can run past `most` by up to 4095 bytes.
  while (answer.size() < most && poll(&wait, 1, waitMs) > 0) {
    ssize_t n = read(sock, buffer, sizeof buffer);
    // 0 means the server closed, a negative value that the read failed; either way, what has come
    // so far is returned.
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  return answer;
}

// Sends the request exactly as written (no client tidies it) and returns the whole answer.
std::string RawExchange(int port, const std::string& request) {
  int sock = Connect(port);
  // An empty answer becomes status 0 in StatusOf, which fails a check for any real status.
  if (sock < 0) return "";
  (void)!send(sock, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer = ReadAnswer(sock);
  close(sock);
  return answer;
}

// The target is not encoded here, so dot segments and escapes reach the server untouched.
// Connection: close makes the server hang up after the answer; without it ReadAnswer could sit out
// its whole wait.
std::string RawGet(int port, const std::string& target) {
  return RawExchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

// In "HTTP/1.1 200 OK" the code takes the three characters from index 9. Anything too short to
// hold it, such as an empty answer, gives 0.
int StatusOf(const std::string& answer) { return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0; }

class ContentServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    outside.Write("secret.txt", "top secret");
    content.Write("Neon Tide - Kaiyo Lane.txt", "archive bytes");
    content.Write("sub/inner.txt", "inner");
    // One link leads out of the root and one stays within it, so the tests can tell refusing an
    // escape from refusing links altogether.
    fs::create_symlink(outside / "secret.txt", content / "link-out.txt");
    fs::create_symlink(content / "sub" / "inner.txt", content / "link-in.txt");
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
  }

  TestFolder outside;
  TestFolder content;
  // The folders, the mutex and the log stand above the server because members are destroyed in
  // reverse order: the server's threads may still use them until the server itself is gone.
  std::mutex logMutex;
  std::vector<std::string> log;
  // Port 0 lets the system pick a free port, so test runs don't collide. The timeouts of one
  // second keep the tests with slow and silent clients short.
  engine::ContentServer server{{.root = content.Path(),
                                .port = 0,
                                .log =
                                    [this](const std::string& line) {
                                      std::lock_guard lock(logMutex);
                                      log.push_back(line);
                                    },
                                .readTimeoutSeconds = 1,
                                .writeTimeoutSeconds = 1}};
};

TEST_F(ContentServerTest, ServesFilesWhoseNamesHoldBlanks) {
  // The raw id goes in; the request encodes it and the server decodes it back.
  auto request = engine::HttpRequest::Get(server.BaseAddress() + "/Neon Tide - Kaiyo Lane.txt");
  request->Send();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The request is driven by Poll on this thread, so the loop has to keep calling it; the deadline
  // turns a hang into a failed check.
  while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
    engine::HttpRequest::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(request->Address(), server.BaseAddress() + "/Neon%20Tide%20-%20Kaiyo%20Lane.txt");
  EXPECT_EQ(request->Result(), engine::HttpResult::Success) << request->Error();
  EXPECT_EQ(request->Text(), "archive bytes");
  EXPECT_EQ(StatusOf(RawGet(server.Port(), "/link-in.txt")), 200) << "links that stay inside are fine";
  // Stopped before the log is read, so that both requests have written their lines. The lock is
  // taken after that: held during Stop, it could block a server thread that is still logging.
  server.Stop();
  std::lock_guard lock(logMutex);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "GET /Neon Tide - Kaiyo Lane.txt 200");
}

TEST_F(ContentServerTest, RefusesEverythingOutsideItsRootAndListsNoFolder) {
  // Ways out of the root: plain dot segments, dots and slashes as percent escapes in either letter
  // case, an absolute path behind a double slash, and a link. Then come folders, with and without
  // a closing slash. Each gets the same 404 as a missing file, so the status doesn't tell them
  // apart.
  const char* targets[] = {
      "/../secret.txt",
      "/%2e%2e/secret.txt",
      "/sub/../../secret.txt",
      "/%2E%2E%2Fsecret.txt",
      "//etc/passwd",
      "/link-out.txt",
      "/",
      "/sub",
      "/sub/",
      "/missing.txt",
  };
  for (const char* target : targets) {
    std::string answer = RawGet(server.Port(), target);
    EXPECT_EQ(StatusOf(answer), 404) << target << "\n" << answer;
    EXPECT_EQ(answer.find("top secret"), std::string::npos) << target;
    EXPECT_EQ(answer.find("inner.txt"), std::string::npos) << target;
  }
}

TEST_F(ContentServerTest, RefusesEveryMethodButGetAndHeadWithoutReadingTheBody) {
  // The body announced is never read: a gibibyte would otherwise be held in memory.
  const std::string body(16 * 1024, 'p');
  // The header announces 1 GiB but 16 KiB follow, so the refusal has to come while the rest is
  // still outstanding. The HTTP standard asks for an Allow header with a 405.
  for (const char* method : {"POST", "PUT", "PATCH", "DELETE", "OPTIONS"}) {
    const std::string answer =
        RawExchange(server.Port(), std::string(method) + " /Neon%20Tide%20-%20Kaiyo%20Lane.txt HTTP/1.1\r\nHost: x\r\n" +
                                       "Content-Length: 1073741824\r\n\r\n" + body);
    EXPECT_EQ(StatusOf(answer), 405) << method << "\n" << answer;
    EXPECT_NE(answer.find("Allow: GET, HEAD"), std::string::npos) << method;
  }
  const std::string head = RawExchange(server.Port(), "HEAD /sub/inner.txt HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(StatusOf(head), 200) << head;
  // HEAD reports the length a GET would have, the 5 bytes of "inner", but sends no body.
  EXPECT_NE(head.find("Content-Length: 5"), std::string::npos) << head;
  EXPECT_EQ(head.find("inner"), std::string::npos) << "no body for HEAD";
}

TEST_F(ContentServerTest, RefusesAnOversizedRequestHead) {
  std::string request = "GET /sub/inner.txt HTTP/1.1\r\nHost: x\r\n";
  // No line is longer than 415 bytes; it is their sum, about 16,600 bytes, that makes the head too
  // large.
  for (int i = 0; i < 40; ++i) request += "X-Filler-" + std::to_string(i) + ": " + std::string(400, 'f') + "\r\n";
  EXPECT_EQ(StatusOf(RawExchange(server.Port(), request + "\r\n")), 431);
}

TEST_F(ContentServerTest, ClientsTricklingTheirRequestsInDoNotKeepOthersWaiting) {
  // More slow clients than httplib's own pool has workers, arriving in a burst, each sending a header
  // line well within the read timeout.
  std::vector<int> slow;
  for (int i = 0; i < 40; ++i) {
    int sock = Connect(server.Port());
    ASSERT_GE(sock, 0);
    // The blank line that ends a request head is left out, so the server has to keep waiting for
    // more from each of these clients.
    const std::string start = "GET /sub/inner.txt HTTP/1.1\r\nHost: x\r\n";
    (void)!send(sock, start.data(), start.size(), MSG_NOSIGNAL);
    slow.push_back(sock);
  }
  std::string answer;
  // The ordinary request needs a thread of its own, because this one has to keep feeding the slow
  // clients. answer is written there and may be read only after join.
  std::thread normal([&] { answer = RawGet(server.Port(), "/sub/inner.txt"); });
  for (int round = 0; round < 5; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Each pause of 150 ms stays below the read timeout of 1 s, so these clients are slow but not
    // silent. MSG_NOSIGNAL makes a send to a closed connection fail with an error instead of
    // ending the test process with SIGPIPE.
    for (int sock : slow) (void)!send(sock, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
  }
  normal.join();
  EXPECT_EQ(StatusOf(answer), 200) << answer;
  // The missing blank line completes the requests, which may now be answered.
  for (int sock : slow) (void)!send(sock, "\r\n", 2, MSG_NOSIGNAL);
  for (int sock : slow) {
    EXPECT_EQ(StatusOf(ReadAnswer(sock)), 200) << "a slow client is served too once its request is in";
    close(sock);
  }
}

TEST_F(ContentServerTest, DropsAClientThatGoesSilentHalfWayThroughItsRequest) {
  int sock = Connect(server.Port());
  ASSERT_GE(sock, 0);
  (void)!send(sock, "GET /sub/inner.txt HTTP/1.1\r\nHost:", 35, MSG_NOSIGNAL);
  const auto sent = std::chrono::steady_clock::now();
  // The wait of 4 s is longer than the limit of 3 s checked below, so a server that holds the
  // connection open fails the test.
  const std::string answer = ReadAnswer(sock, 4000);
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  close(sock);
  EXPECT_LT(waited, 3.0) << "closed after the read timeout, not when the client pleases";
  // Closing without a word is allowed and gives status 0; what must not happen is that the
  // unfinished request is served.
  EXPECT_NE(StatusOf(answer), 200) << answer;
}

TEST_F(ContentServerTest, StreamsAFileLargerThanMemoryAndAnswersRangesPastFourGibibytes) {
  // Sparse: ten gigabytes on the file system cost nothing, with a mark at the very end.
  const fs::path huge = content / "huge.bin";
  // Well past 2^32 bytes, so a length cut to 32 bits would show up as 1410065408 in the header.
  const std::uint64_t size = 10ull * 1000 * 1000 * 1000;
  { std::ofstream(huge, std::ios::binary) << ""; }
  // The file is first stretched to four bytes short of its size; appending "tail" then brings it
  // to exactly ten billion, with the mark in the last four bytes.
  fs::resize_file(huge, size - 4);
  { std::ofstream(huge, std::ios::binary | std::ios::app) << "tail"; }
  int sock = Connect(server.Port());
  ASSERT_GE(sock, 0);
  const std::string whole = "GET /huge.bin HTTP/1.1\r\nHost: x\r\n\r\n";
  (void)!send(sock, whole.data(), whole.size(), MSG_NOSIGNAL);
  // A quarter of a mebibyte is enough to see the header and the start of the stream. The socket is
  // then closed in mid-transfer, and the server must still answer the range request that follows.
  const std::string start = ReadAnswer(sock, 5000, 256 * 1024);
  close(sock);
  EXPECT_EQ(StatusOf(start), 200);
  EXPECT_NE(start.find("Content-Length: " + std::to_string(size)), std::string::npos) << start.substr(0, 300);

  const std::string last = RawExchange(
      server.Port(), "GET /huge.bin HTTP/1.1\r\nHost: x\r\nRange: bytes=" + std::to_string(size - 6) + "-\r\n\r\n");
  EXPECT_EQ(StatusOf(last), 206) << last;
  // The range starts six bytes before the end: two zero bytes of the sparse part, then "tail". The
  // length is passed because a string built from the bare literal would stop at its first NUL and
  // be empty, and every answer ends with an empty string.
  EXPECT_TRUE(last.ends_with(std::string("\0\0tail", 6))) << last;
}

TEST(ContentServer, ResolveKeepsToRegularFilesInsideTheRoot) {
  TestFolder root;
  root.Write("a b.txt", "x");
  fs::create_directories(root / "folder");
  // The temporary folder may itself be reached through a link, so the result is compared with the
  // resolved root.
  fs::path canonical = fs::canonical(root.Path());
  // Resolve takes the decoded path, with or without its leading slash. A path with a dot segment
  // is refused even where it would end at a file inside the root.
  struct Case {
    const char* path;
    bool found;
  } cases[] = {
      {"/a b.txt", true}, {"a b.txt", true}, {"/folder", false}, {"/folder/../a b.txt", false},
      {"", false},        {"/", false},      {"/nope", false},   {"/etc/passwd", false},
  };
  for (const auto& c : cases) {
    auto file = engine::ContentServer::Resolve(root.Path(), c.path);
    EXPECT_EQ(file.has_value(), c.found) << c.path;
    if (file) {
      EXPECT_EQ(*file, canonical / "a b.txt");
    }
  }
  // The length of 12 keeps the NUL and ".png" in the view. A C file call would stop at the NUL and
  // find "a b.txt", which exists, so the path has to be refused as a whole.
  EXPECT_FALSE(engine::ContentServer::Resolve(root.Path(), std::string_view("a b.txt\0.png", 12)));
}

TEST(ContentServer, AddressInUseFailsWithAMessage) {
  TestFolder root;
  engine::ContentServer first({.root = root.Path(), .port = 0, .log = [](const std::string&) {}});
  std::string error;
  ASSERT_TRUE(first.Start(error));
  // Asks for the very port the system gave the first server, which still holds it.
  engine::ContentServer second({.root = root.Path(), .port = first.Port(), .log = [](const std::string&) {}});
  EXPECT_FALSE(second.Start(error));
  EXPECT_NE(error.find(std::to_string(first.Port())), std::string::npos) << error;
  engine::ContentServer noFolder({.root = root / "missing", .port = 0});
  // A missing root is reported by Start as well; building the server with it is no error.
  EXPECT_FALSE(noFolder.Start(error));
}

// The command as an author runs it: start on a free port, fetch, stop with a signal.
TEST(ServeCommand, ServesAFolderUntilStopped) {
  TestFolder root;
  root.Write("Amber - Nils.txt", "amber");
  testing_process::ChildProcess serve(PH_BINARY, {"serve", root.Path().string(), "--port", "0"},
                                      testing_process::Streams::Merged);
  ASSERT_TRUE(serve.IsStarted());
  // The port is chosen by the child, so the test waits for its opening message and then takes the
  // number from it.
  serve.ReadUntil("(Ctrl-C stops)");
  const std::string& output = serve.Out();
  size_t colon = output.find("127.0.0.1:");
  ASSERT_NE(colon, std::string::npos) << output;
  int port = std::stoi(output.substr(colon + 10));
  std::string answer = RawGet(port, engine::Url::EncodePath("/Amber - Nils.txt"));
  EXPECT_EQ(StatusOf(answer), 200) << answer;
  EXPECT_NE(answer.find("amber"), std::string::npos);
  // The log shows the decoded name although the request was sent with escapes.
  EXPECT_TRUE(serve.ReadUntil("GET /Amber - Nils.txt 200")) << output;
  serve.Signal(SIGTERM);
  const auto stopped = serve.Wait();
  // Status 0 shows that the command handles SIGTERM and leaves in its own way, instead of being
  // ended by the signal.
  EXPECT_EQ(stopped.status, 0) << stopped.out;
}

TEST(ServeCommand, BadArgumentsExitWithAPlainMessage) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{}, "exactly one folder"},
      {{"/no/such/folder"}, "not a folder"},
      {{".", "--port", "lots"}, "not a whole number"},
      {{".", "--port", "70000"}, "between 0 and 65535"},
  };
  for (const auto& c : cases) {
    const auto run = testing_process::RunCommand("serve", c.arguments, testing_process::Streams::Merged);
    // Bad usage ends with status 2 in each case, and the message tells the causes apart: "lots" is
    // no number, while 70000 is one but lies beyond the highest port.
    EXPECT_EQ(run.status, 2) << testing_process::Describe(c.arguments);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << testing_process::Describe(c.arguments) << ": " << run.out;
  }
}

}  // namespace
