#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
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

// Sends one request line exactly as written (no client tidies the path) and returns the whole answer.
std::string RawGet(int port, const std::string& target) {
  int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(sock);
    return "";
  }
  std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  (void)!write(sock, request.data(), request.size());
  std::string answer;
  char buffer[4096];
  pollfd wait{sock, POLLIN, 0};
  while (poll(&wait, 1, 5000) > 0) {
    ssize_t n = read(sock, buffer, sizeof buffer);
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  close(sock);
  return answer;
}

int StatusOf(const std::string& answer) { return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0; }

class ContentServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    outside.Write("secret.txt", "top secret");
    content.Write("Neon Tide - Kaiyo Lane.txt", "archive bytes");
    content.Write("sub/inner.txt", "inner");
    fs::create_symlink(outside / "secret.txt", content / "link-out.txt");
    fs::create_symlink(content / "sub" / "inner.txt", content / "link-in.txt");
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
  }

  TestFolder outside;
  TestFolder content;
  std::mutex logMutex;
  std::vector<std::string> log;
  engine::ContentServer server{{.root = content.Path(), .port = 0, .log = [this](const std::string& line) {
                                  std::lock_guard lock(logMutex);
                                  log.push_back(line);
                                }}};
};

TEST_F(ContentServerTest, ServesFilesWhoseNamesHoldBlanks) {
  // The raw id goes in; the request encodes it and the server decodes it back.
  auto request = engine::HttpRequest::Get(server.BaseAddress() + "/Neon Tide - Kaiyo Lane.txt");
  request->Send();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
    engine::HttpRequest::Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(request->Address(), server.BaseAddress() + "/Neon%20Tide%20-%20Kaiyo%20Lane.txt");
  EXPECT_EQ(request->Result(), engine::HttpResult::Success) << request->Error();
  EXPECT_EQ(request->Text(), "archive bytes");
  EXPECT_EQ(StatusOf(RawGet(server.Port(), "/link-in.txt")), 200) << "links that stay inside are fine";
  server.Stop();
  std::lock_guard lock(logMutex);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "GET /Neon Tide - Kaiyo Lane.txt 200");
}

TEST_F(ContentServerTest, RefusesEverythingOutsideItsRootAndListsNoFolder) {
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

TEST(ContentServer, ResolveKeepsToRegularFilesInsideTheRoot) {
  TestFolder root;
  root.Write("a b.txt", "x");
  fs::create_directories(root / "folder");
  fs::path canonical = fs::canonical(root.Path());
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
  EXPECT_FALSE(engine::ContentServer::Resolve(root.Path(), std::string_view("a b.txt\0.png", 12)));
}

TEST(ContentServer, AddressInUseFailsWithAMessage) {
  TestFolder root;
  engine::ContentServer first({.root = root.Path(), .port = 0, .log = [](const std::string&) {}});
  std::string error;
  ASSERT_TRUE(first.Start(error));
  engine::ContentServer second({.root = root.Path(), .port = first.Port(), .log = [](const std::string&) {}});
  EXPECT_FALSE(second.Start(error));
  EXPECT_NE(error.find(std::to_string(first.Port())), std::string::npos) << error;
  engine::ContentServer noFolder({.root = root / "missing", .port = 0});
  EXPECT_FALSE(noFolder.Start(error));
}

// The command as an author runs it: start on a free port, fetch, stop with a signal.
TEST(ServeCommand, ServesAFolderUntilStopped) {
  TestFolder root;
  root.Write("Amber - Nils.txt", "amber");
  testing_process::ChildProcess serve(PH_BINARY, {"serve", root.Path().string(), "--port", "0"},
                                      testing_process::Streams::Merged);
  ASSERT_TRUE(serve.IsStarted());
  serve.ReadUntil("(Ctrl-C stops)");
  const std::string& output = serve.Out();
  size_t colon = output.find("127.0.0.1:");
  ASSERT_NE(colon, std::string::npos) << output;
  int port = std::stoi(output.substr(colon + 10));
  std::string answer = RawGet(port, engine::Url::EncodePath("/Amber - Nils.txt"));
  EXPECT_EQ(StatusOf(answer), 200) << answer;
  EXPECT_NE(answer.find("amber"), std::string::npos);
  EXPECT_TRUE(serve.ReadUntil("GET /Amber - Nils.txt 200")) << output;
  serve.Signal(SIGTERM);
  const auto stopped = serve.Wait();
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
    EXPECT_EQ(run.status, 2) << testing_process::Describe(c.arguments);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << testing_process::Describe(c.arguments) << ": " << run.out;
  }
}

}  // namespace
