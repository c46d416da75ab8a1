// A file read in windows: bytes at any offset, short at the end and none
// past it, the size followed as the file grows and shrinks, a sparse file of
// 64 GB read at its end without reading what lies before, and what the file
// screen turns away before the full screen starts.
#include "console/base/file_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/base/error.h"
#include "tests/support/program_harness.h"

namespace codavert {
namespace {

using testing::TempDir;

// The buffer starts as size zero bytes and is cut to the count ReadAt returns, so a short read
// shows as a shorter string and not as trailing zeros.
std::string ReadString(FileWindow& w, std::uint64_t offset, std::size_t size) {
  std::string out(size, '\0');
  out.resize(w.ReadAt(offset, std::span<char>(out.data(), out.size())));
  return out;
}

TEST(FileWindowTest, ReadsAnyWindowShortAtTheEndAndNothingPastIt) {
  TempDir dir;
  dir.Write("f", "0123456789");
  FileWindow w = FileWindow::Open((dir.path() / "f").string());
  EXPECT_EQ(w.Size(), 10U);
  EXPECT_EQ(ReadString(w, 0, 4), "0123");
  EXPECT_EQ(ReadString(w, 7, 4), "789");
  EXPECT_EQ(ReadString(w, 10, 4), "");
  // An offset of 2^62 lies far past the end yet still fits a signed 64-bit file offset.
  EXPECT_EQ(ReadString(w, std::uint64_t{1} << 62, 4), "");
}

TEST(FileWindowTest, TheSizeFollowsAFileThatGrowsOrShrinks) {
  TempDir dir;
  dir.Write("f", "0123456789");
  const std::filesystem::path path = dir.path() / "f";
  FileWindow w = FileWindow::Open(path.string());
  // The file is cut through its path while w stays open, so a size remembered from Open would
  // still say 10.
  std::filesystem::resize_file(path, 3);
  EXPECT_EQ(w.Size(), 3U);
  EXPECT_EQ(ReadString(w, 0, 10), "012");
  // The temporary stream closes at the end of this statement, which writes "abc" out before Size
  // is asked: 3 + 3 = 6 bytes.
  std::ofstream(path, std::ios::app) << "abc";
  EXPECT_EQ(w.Size(), 6U);
  EXPECT_EQ(ReadString(w, 2, 10), "2abc");
}

TEST(FileWindowTest, ASparseFileOf64GbIsReadAtItsEnd) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "sparse";
  constexpr std::uint64_t kSize = 64ULL * 1000 * 1000 * 1000;
  {
    std::ofstream out(path, std::ios::binary);
    // Seeking to kSize - 3 and writing three bytes makes the file exactly kSize long; the gap
    // before them reads as zeros.
    out.seekp(static_cast<std::streamoff>(kSize - 3));
    out << "end";
  }
  FileWindow w = FileWindow::Open(path.string());
  EXPECT_EQ(w.Size(), kSize);
  // Of the 16 bytes asked for, five are left: two zeros from the gap, then "end". The length 5 is
  // given because the literal begins with a NUL, which would otherwise end it at once.
  EXPECT_EQ(ReadString(w, kSize - 5, 16), std::string("\0\0end", 5));
}

TEST(FileWindowTest, AFileThatCannotBeOpenedRaisesItsError) {
  TempDir dir;
  // Gives the number of the ConsoleError that Open raises, or 0 when it raises none; an exception
  // of another type escapes and fails the test.
  const auto error_of = [](const std::string& path) {
    try {
      FileWindow::Open(path);
    } catch (const ConsoleError& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(error_of((dir.path() / "missing").string()), err::kFileNotFound);
  EXPECT_EQ(error_of((dir.path() / "missing" / "below").string()), err::kFileNotFound);
  EXPECT_EQ(error_of(dir.path().string()), err::kPathAccess);
  // Root may open a file whatever its mode bits say, so mode 0 proves something only for other
  // users.
  if (::geteuid() != 0) {
    dir.Write("locked", "x");
    ::chmod((dir.path() / "locked").c_str(), 0);
    EXPECT_EQ(error_of((dir.path() / "locked").string()), err::kPermissionDenied);
  }
}

TEST(FileWindowTest, WhatCannotBeReadAtAnyOffsetIsTurnedAway) {
  TempDir dir;
  dir.Write("file", "x");
  ::mkfifo((dir.path() / "fifo").c_str(), 0600);
  const struct {
    std::string path;
    std::string says;  // "" when it is taken
  } cases[] = {
      {(dir.path() / "file").string(), ""},
      {(dir.path() / "missing").string(), ""},  // the error box's to report
      {"-", "standard input cannot be shown"},
      {dir.path().string(), "is a directory"},
      {(dir.path() / "fifo").string(), "is a FIFO"},
      {"/dev/null", "is a character device"},
  };
  for (const auto& c : cases) {
    const std::string refusal = WindowRefusal(c.path);
    // An empty text needs its own check, since find("") succeeds in every string and would let a
    // refusal pass.
    if (c.says.empty()) {
      EXPECT_EQ(refusal, "") << c.path;
    } else {
      EXPECT_NE(refusal.find(c.says), std::string::npos) << c.path << ": " << refusal;
    }
  }
}

}  // namespace
}  // namespace codavert
