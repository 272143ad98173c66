/*
 * Exercises archive downloads against local servers: what a transfer reports, what it leaves in
 * the archive folder, and which archive names are accepted. The transfer tests start a download
 * over a file that already holds "previous archive", then step frames on real time until a
 * condition on the shared Outcome holds. They then compare the reported sizes and the file's
 * bytes, so a failed or cancelled transfer shows up as an unchanged file. Further frames are
 * stepped after the first result, or after a cancel, to catch a report that should not come.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/ArchiveDownloader.h"
#include "common/RawServer.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "game/audio/CatalogueFixture.h"
#include "game/audio/SongServer.h"

namespace {

using audiotest::CatalogueTest;
using audiotest::SongServer;
using Ryzo::Scripts::Audio::ArchiveDownloader;
using Ryzo::Scripts::Audio::FuncContentArchive;
using testing_storage::ReadFile;

std::string Bytes(std::size_t size) {
  std::string body(size, '\0');
  // The i / 5 term keeps the pattern from repeating every 256 bytes, so a lost or swapped block
  // changes the content. For i = 7 the sum is 259 + 1 = 260, which is stored as 4.
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 37 + i / 5) & 0xff);
  return body;
}

// A song archive (beat map and clip, stored) of exactly `size` bytes.
std::string SongArchive(const testing_storage::TestFolder& scratch, std::size_t size) {
  auto make = [&](std::size_t clipBytes) {
    return audiotest::Zip(scratch, {{"Rainy Tram.txt", "120|0|1"}, {"Rainy Tram.ogg", Bytes(clipBytes)}}, true);
  };
  // Stored entries cost the same overhead whatever the clip's length, so an archive with an empty
  // clip measures it. The size asked for must be at least that overhead, or the unsigned
  // subtraction wraps.
  const std::size_t overhead = make(0).size();
  return make(size - overhead);
}

class DownloadTest : public CatalogueTest {
 protected:
  struct Outcome {
    std::vector<float> saved;  // every onSaved call
    // Turns false once the downloader's object is destroyed, so tests check it before each use.
    engine::Ref<ArchiveDownloader> downloader;
  };
  // Starts a download of url into the archive file "Rainy Tram", which holds "previous archive".
  std::shared_ptr<Outcome> Start(const std::string& url) {
    WriteArchive("Rainy Tram", "previous archive");
    auto outcome = std::make_shared<Outcome>();
    ArchiveDownloader* downloader = ArchiveDownloader::DownloadAsset(url, "Rainy Tram", 3);
    // The callback shares ownership of the outcome, so a late report still lands in living memory.
    // It is attached after DownloadAsset returns, which works because results arrive in later
    // frames.
    downloader->onSaved = [outcome](float size) { outcome->saved.push_back(size); };
    outcome->downloader = downloader;
    return outcome;
  }

  SongServer server;
  testing_storage::TestFolder scratch;
};

TEST_F(DownloadTest, EndsOnceWithTheSavedSizeOrFailureAndOnlyAWholeSongArchiveReplacesTheFile) {
  const std::string mebibyte = SongArchive(scratch, 1 << 20);
  server.Put("MiB", mebibyte);
  server.Put("half", SongArchive(scratch, 1 << 19));
  server.Put("empty", "");
  server.Put("portal", "<!DOCTYPE html><html><body>Sign in to the hotel Wi-Fi</body></html>");
  // A readable zip that lacks its clip: opening as an archive is not enough to replace the file.
  server.Put("no clip", audiotest::Zip(scratch, {{"Rainy Tram.txt", "120|0|1"}}));
  // What an HTTP library would not send: a redirect that leads nowhere, a body cut where no length was
  // announced (half the archive), and an encoding nobody asked for.
  testing_net::RawServer raw([&](testing_net::RawConnection& connection) {
    const std::string& head = connection.Head();
    if (head.starts_with("GET /redirect-nowhere ")) {
      connection.Send("HTTP/1.1 301 Moved Permanently\r\nContent-Length: 0\r\n\r\n");
    } else if (head.starts_with("GET /cut ")) {
      // With no length announced, closing the connection is a valid end of the body, so HTTP alone
      // cannot reveal the cut. A zip keeps its directory at the end, so the first half does not
      // open as one.
      connection.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + mebibyte.substr(0, mebibyte.size() / 2));
    } else if (head.starts_with("GET /gzip ")) {
      connection.Send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                      std::to_string(mebibyte.size()) + "\r\n\r\n" + mebibyte);
    }
  });
  struct Case {
    std::string url;
    // Mebibytes on success, so 1 << 19 bytes give 0.5, and -1 on failure.
    float saved;
    std::string fileAfter;
  };
  const Case cases[] = {
      {server.Base("MiB"), 1.0f, mebibyte},
      {server.Base("half"), 0.5f, SongArchive(scratch, 1 << 19)},
      {server.Base("missing"), -1, "previous archive"},
      {server.Base("truncated/MiB"), -1, "previous archive"},
      {server.Base("empty"), -1, "previous archive"},
      {server.Base("portal"), -1, "previous archive"},
      {server.Base("no clip"), -1, "previous archive"},
      {raw.Url("/redirect-nowhere"), -1, "previous archive"},
      {raw.Url("/cut"), -1, "previous archive"},
      {raw.Url("/gzip"), -1, "previous archive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto outcome = Start(c.url);
    ASSERT_TRUE(RunUntil([&] { return !outcome->saved.empty(); }));
    // Two more frames give a second report the chance to arrive and let the finished downloader's
    // object go.
    Step(2);
    EXPECT_EQ(outcome->saved, std::vector<float>{c.saved});
    // Compared inside EXPECT_TRUE, so a mismatch does not print a mebibyte of binary data.
    EXPECT_TRUE(ReadFile(ArchiveFile("Rainy Tram")) == c.fileAfter);
    EXPECT_FALSE(outcome->downloader) << "the downloader's object goes when the transfer ends";
    EXPECT_FALSE(engine::FindObjectByName("Rainy Tram downloading..."));
    EXPECT_EQ(folder.List("Music Game"), std::vector<std::string>{"Rainy Tram"}) << "no temporary left behind";
  }
}

TEST_F(DownloadTest, AStalledTransferIsGivenUpOnceAfterThreeSecondsWithoutProgress) {
  server.Put("MiB", SongArchive(scratch, 1 << 20));
  auto outcome = Start(server.Base("stall/MiB"));
  // Waits for the first progress, because the stall limit counts from the last bytes that arrived,
  // not from the start.
  ASSERT_TRUE(RunUntil([&] { return outcome->downloader && outcome->downloader->LatestDownloadPercentage() > 0; }));
  const double halfArrived = engine::Time::realtimeSinceStartupAsDouble();
  ASSERT_TRUE(RunUntil([&] { return !outcome->saved.empty(); }, 10));
  // The limit is the 3 passed in Start. The test notices progress up to a frame after the
  // downloader does, so a tenth of a second is allowed for that.
  EXPECT_GE(engine::Time::realtimeSinceStartupAsDouble() - halfArrived, 2.9);
  RunFor(0.5);
  EXPECT_EQ(outcome->saved, std::vector<float>{-1});
  EXPECT_EQ(ReadFile(ArchiveFile("Rainy Tram")), "previous archive");
}

TEST_F(DownloadTest, ACancelHalfWayCallsNothingAndKeepsThePreviousFile) {
  server.Put("MiB", Bytes(1 << 20));
  auto outcome = Start(server.Base("stall/MiB"));
  ASSERT_TRUE(RunUntil([&] { return outcome->downloader && outcome->downloader->LatestDownloadPercentage() > 0; }));
  outcome->downloader->CancelDownload();
  // Let go after the cancel and followed by half a second of frames, so a transfer that was still
  // alive would have time to report or write a file.
  server.Release();
  RunFor(0.5);
  EXPECT_TRUE(outcome->saved.empty());
  EXPECT_FALSE(outcome->downloader);
  EXPECT_EQ(ReadFile(ArchiveFile("Rainy Tram")), "previous archive");
  EXPECT_EQ(folder.List("Music Game"), std::vector<std::string>{"Rainy Tram"})
      << "no temporary file is left behind";
}

TEST_F(DownloadTest, ArchiveNamesThatLeaveTheFolderAreRefused) {
  // Joined to the folder's path, the empty name and "." mean the folder itself, ".." its parent,
  // "../prefs.sqlite" a file beside it and "a/b" something in a subfolder.
  for (const char* name : {"", ".", "..", "../prefs.sqlite", "a/b"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(FuncContentArchive::IsExist(name));
    FuncContentArchive::Delete(name);
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "prefs.sqlite")) << "Delete must not reach outside the folder";
  EXPECT_EQ(FuncContentArchive::SaveArchive(nullptr, "x"), -1);
}

TEST_F(DownloadTest, TheArchiveFolderIsMadeOnFirstUseAndNamedTheSameAfterwards) {
  std::filesystem::remove_all(folder / "Music Game");
  const std::string path = FuncContentArchive::ArchiveDataPath();
  EXPECT_EQ(path, (folder.Path() / "Music Game").string() + "/");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Music Game"));
  // Equal addresses show that both calls return a reference to one string rather than a fresh
  // copy.
  EXPECT_EQ(&FuncContentArchive::ArchiveDataPath(), &FuncContentArchive::ArchiveDataPath());
  EXPECT_EQ(FuncContentArchive::ArchiveDataPath(), path);
}

}  // namespace
