// The targets a log may be pointed at on POSIX that are not plain new or old files: devices,
// FIFOs, pipes, links, a file size limit, and the program's own standard output.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fs/test_folder.h"
#include "fs/write_file.h"

namespace morvane {
namespace {

const std::string kLog(70000, 'L');  // more than a pipe holds, so a slow reader is waited for

struct Outcome {
  bool written = false;
  std::string error;
};

using Writer = bool (*)(std::string_view path, std::string_view bytes, std::string* error);

// Writes kLog to `path` with `writer` in a child process after `prepare` has run there, so that a
// file size limit or a changed standard output stays in the child.
Outcome WriteInChild(const std::string& path, const std::function<void()>& prepare,
                     Writer writer = WriteWholeFile) {
  int channel[2];
  if (pipe(channel) != 0) return {false, "no pipe"};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    prepare();
    std::string error;
    const char verdict = writer(path, kLog, &error) ? 'y' : 'n';
    (void)!write(channel[1], &verdict, 1);
    (void)!write(channel[1], error.data(), error.size());
    _exit(0);
  }
  close(channel[1]);
  std::string said;
  char buffer[256];
  for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) > 0;) {
    said.append(buffer, static_cast<std::size_t>(count));
  }
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || said.empty()) return {false, "the child ended without a verdict"};
  return {said[0] == 'y', said.substr(1)};
}

std::set<std::string> Names(const TestFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

bool IsCharacterDevice(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

TEST(WriteWholeFilePosixTest, ADeviceThatFailsWritesIsReportedAndStays) {
  TestFolder folder;
  const std::string device = FullDevice(folder);
  std::string error;
  EXPECT_FALSE(WriteWholeFile(device, kLog, &error)) << device;
  EXPECT_EQ(error, "No space left on device") << device;
  EXPECT_TRUE(IsCharacterDevice(device)) << device;
}

TEST(WriteWholeFilePosixTest, AFileSizeLimitKeepsTheOldFileAndLeavesNoNewOne) {
  TestFolder folder;
  folder.Write("old.log", "old bytes");
  const auto limit = [] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit small{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &small);
  };
  for (const char* name : {"old.log", "new.log"}) {
    const Outcome outcome = WriteInChild(folder.Join(name), limit);
    EXPECT_FALSE(outcome.written) << name;
    EXPECT_EQ(outcome.error, "File too large") << name;
  }
  EXPECT_EQ(folder.Read("old.log"), "old bytes");
  EXPECT_EQ(Names(folder), std::set<std::string>{"old.log"});
}

TEST(AppendToFilePosixTest, AFileSizeLimitCutsTheFileBackToWhatItHeld) {
  TestFolder folder;
  folder.Write("summary.md", "old bytes");
  const Outcome outcome = WriteInChild(
      folder.Join("summary.md"),
      [] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit small{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &small);
      },
      AppendToFile);
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.error, "File too large");
  EXPECT_EQ(folder.Read("summary.md"), "old bytes");
}

TEST(AppendToFilePosixTest, ADanglingLinkAndAFifoWithoutReaderAreRefused) {
  TestFolder folder;
  ASSERT_EQ(symlink("nowhere.md", folder.Join("dangling.md").c_str()), 0);
  ASSERT_EQ(mkfifo(folder.Join("fifo").c_str(), 0666), 0);
  std::string error;
  EXPECT_FALSE(AppendToFile(folder.Join("dangling.md"), "x", &error));
  EXPECT_EQ(error, "it is a link to nothing");
  alarm(10);  // an open that waits for a reader ends the test program, a failure, not a hang
  EXPECT_FALSE(AppendToFile(folder.Join("fifo"), "x", &error));
  alarm(0);
  EXPECT_EQ(error, "no process reads the FIFO");
  EXPECT_EQ(Names(folder), (std::set<std::string>{"dangling.md", "fifo"}));
}

TEST(WriteWholeFilePosixTest, AFifoWithoutReaderFailsAtOnceAndOneWithAReaderIsWritten) {
  TestFolder folder;
  const std::string fifo = folder.Join("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  std::string error;
  alarm(10);  // a write that waits for a reader ends the test program, a failure, not a hang
  EXPECT_FALSE(WriteWholeFile(fifo, kLog, &error));
  alarm(0);
  EXPECT_EQ(error, "no process reads the FIFO");

  std::future<std::string> read = std::async(std::launch::async, [&] {
    std::string bytes;
    const int fd = open(fifo.c_str(), O_RDONLY);
    char buffer[4096];
    for (ssize_t count; fd >= 0 && (count = ::read(fd, buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
    if (fd >= 0) close(fd);
    return bytes;
  });
  bool written = false;
  // The reader opens the FIFO in its own time; until then there is nobody to write to.
  for (int attempt = 0; attempt < 500 && !written; ++attempt) {
    written = WriteWholeFile(fifo, kLog, &error);
    if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(written) << error;
  EXPECT_EQ(read.get(), written ? kLog : "");
  struct stat info;
  EXPECT_TRUE(stat(fifo.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
}

TEST(WriteWholeFilePosixTest, StandardOutputIsWrittenWhenAPipeAndRefusedWhenAFile) {
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  std::future<std::string> read = std::async(std::launch::async, [&] {
    std::string bytes;
    char buffer[4096];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
  });
  const Outcome to_pipe = WriteInChild("/dev/stdout", [&] { dup2(channel[1], STDOUT_FILENO); });
  close(channel[1]);
  EXPECT_TRUE(to_pipe.written) << to_pipe.error;
  EXPECT_EQ(read.get(), kLog);
  close(channel[0]);

  // Replacing the file standard output is open on would leave the stream writing to nothing.
  // /proc/self/fd/1 is where /dev/stdout leads, and no faulty writer can replace it.
  TestFolder folder;
  folder.Write("out.txt", "report");
  const Outcome to_file = WriteInChild("/proc/self/fd/1", [&] {
    dup2(open(folder.Join("out.txt").c_str(), O_WRONLY | O_APPEND), STDOUT_FILENO);
  });
  EXPECT_FALSE(to_file.written);
  EXPECT_EQ(to_file.error, "it is this program's own standard output or error");
  EXPECT_EQ(folder.Read("out.txt"), "report");
}

TEST(WriteWholeFilePosixTest, ALinkIsFollowedAndKeptAndADanglingOneIsRefused) {
  TestFolder folder;
  folder.Write("real.log", "old");
  chmod(folder.Join("real.log").c_str(), 0640);
  ASSERT_EQ(symlink("real.log", folder.Join("link.log").c_str()), 0);
  ASSERT_EQ(symlink("nowhere.log", folder.Join("dangling.log").c_str()), 0);
  std::string error;
  ASSERT_TRUE(WriteWholeFile(folder.Join("link.log"), kLog, &error)) << error;
  EXPECT_EQ(folder.Read("real.log"), kLog);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Join("link.log")));
  struct stat info;
  ASSERT_EQ(stat(folder.Join("real.log").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  EXPECT_FALSE(WriteWholeFile(folder.Join("dangling.log"), kLog, &error));
  EXPECT_EQ(error, "it is a link to nothing");
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Join("dangling.log")));
  EXPECT_EQ(Names(folder), (std::set<std::string>{"dangling.log", "link.log", "real.log"}));
}

// A writer killed at any point leaves the old file whole and, once the next write into the
// folder has run, nothing beside it.
TEST(WriteWholeFilePosixTest, AKillAtAnyPointLeavesNothingBehind) {
  TestFolder folder;
  const std::string target = folder.Join("scan.log");
  const std::string old(1000, 'o');
  folder.Write("scan.log", old);
  const std::string big(32 << 20, 'n');
  for (const int delay_ms : {0, 1, 3, 7, 15, 30, 60}) {
    SCOPED_TRACE(delay_ms);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string error;
      for (;;) WriteWholeFile(target, big, &error);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string now = folder.Read("scan.log");
    EXPECT_TRUE(now == old || now == big) << now.size();
    folder.Write("scan.log", old);
    std::string error;
    ASSERT_TRUE(WriteWholeFile(target, old, &error)) << error;
    EXPECT_EQ(Names(folder), std::set<std::string>{"scan.log"});
  }
}

// Only the scratch files of processes that are gone are removed, and only files named as scratch
// files are.
TEST(WriteWholeFilePosixTest, AScratchFileOfARunThatIsGoneIsRemoved) {
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  TestFolder folder;
  const std::string dead = ".morvane-" + std::to_string(gone) + "-0.tmp";
  const std::set<std::string> kept = {".morvane-1-0.tmp", ".morvane-x-0.tmp",
                                      ".morvane-" + std::to_string(gone) + "-0.tmp.keep",
                                      "morvane-" + std::to_string(gone) + "-0.tmp", "scan.log"};
  for (const std::string& name : kept) folder.Write(name, "x");
  folder.Write(dead, "whole log");
  std::string error;
  ASSERT_TRUE(WriteWholeFile(folder.Join("scan.log"), "new", &error)) << error;
  EXPECT_EQ(Names(folder), kept);
  EXPECT_EQ(folder.Read("scan.log"), "new");
}

}  // namespace
}  // namespace morvane
