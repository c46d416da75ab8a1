// The data directory beside the running program, the way an installed tree
// finds its own: here the running program is the test binary itself.
#include "console/files/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace codavert {
namespace {

TEST(DataFilesTest, TheDirectoryBesideTheProgramIsFoundByItsMarker) {
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  const std::string dir = program.parent_path().string();
  const std::string name = program.filename().string();
  const std::string up = program.parent_path().filename().string();
  // The program's own directory, however the relative path gets there.
  EXPECT_EQ(DirectoryBesideProgram(".", name), dir);
  EXPECT_EQ(DirectoryBesideProgram("", name), dir);
  EXPECT_EQ(DirectoryBesideProgram("../" + up, name), dir);
  EXPECT_EQ(DirectoryBesideProgram("../" + up + "/./", name), dir);
  EXPECT_EQ(DirectoryBesideProgram("..", up + "/" + name), program.parent_path().parent_path());
  // No marker there, or a directory where the marker should be a file: none.
  EXPECT_EQ(DirectoryBesideProgram(".", "no-such-marker"), "");
  EXPECT_EQ(DirectoryBesideProgram("..", up), "");
  EXPECT_EQ(DirectoryBesideProgram("../no-such-directory", name), "");
}

}  // namespace
}  // namespace codavert
