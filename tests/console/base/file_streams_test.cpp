// Files read in pieces: a skip over a regular file or a disk is a seek, so
// that --dump --skip reaches the end of 8 GB without reading what lies
// before it.
#include "console/base/file_streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/program_harness.h"

namespace codavert {
namespace {

using testing::CommandOutput;
using testing::TempDir;

// The bytes this process has read so far, whatever from.
std::uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string field;
  std::uint64_t value = 0;
  while (io >> field >> value) {
    if (field == "rchar:") return value;
  }
  ADD_FAILURE() << "no rchar in /proc/self/io";
  return 0;
}

// A loop device over an image, detached at the end; none where this
// machine lends none (not root, no loop devices).
class LoopDevice {
 public:
  explicit LoopDevice(const std::string& image) {
    path_ = CommandOutput("losetup -f --show '" + image + "' 2>/dev/null");
    if (!path_.empty() && path_.back() == '\n') path_.pop_back();
  }
  ~LoopDevice() {
    if (!path_.empty()) CommandOutput("losetup -d '" + path_ + "' 2>&1");
  }
  LoopDevice(const LoopDevice&) = delete;
  LoopDevice& operator=(const LoopDevice&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(FileStreamsTest, ASkipOfAFileOrADiskSeeksAndStopsAtItsEnd) {
  constexpr std::uint64_t kSize = std::uint64_t{8} << 30;
  const TempDir dir;
  const std::string image = (dir.path() / "disk.img").string();
  {
    std::ofstream out(image, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(kSize - 4));
    out << "END!";
  }
  ASSERT_EQ(std::filesystem::file_size(image), kSize);
  const LoopDevice disk(image);
  std::vector<std::string> paths = {image};
  // Without root or loop devices only the regular file is tried.
  if (!disk.path().empty()) paths.push_back(disk.path());
  RecordProperty("disk", disk.path().empty() ? "none" : disk.path());
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const std::unique_ptr<ByteInput> in = OpenByteInput(path);
    const std::uint64_t before = BytesReadSoFar();
    EXPECT_EQ(in->SkipWaiting(kSize - 4), kSize - 4);
    EXPECT_LT(BytesReadSoFar() - before, std::uint64_t{1} << 20) << "the skip read the bytes";
    std::string tail(8, '\0');
    tail.resize(in->ReadWaiting(tail.data(), tail.size()));
    EXPECT_EQ(tail, "END!");
    // A skip past the end stops at it.
    const std::unique_ptr<ByteInput> again = OpenByteInput(path);
    EXPECT_EQ(again->SkipWaiting(kSize + 100), kSize);
    EXPECT_EQ(again->ReadWaiting(tail.data(), tail.size()), 0u);
  }
}

}  // namespace
}  // namespace codavert
