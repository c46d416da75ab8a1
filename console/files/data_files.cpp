// The machine's files.
#include "console/files/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "console/base/current_directory.h"
#include "console/base/error.h"

namespace codavert {

namespace {

// Opens a regular file for reading; -1 when it is missing, unreadable or not
// a regular file (a directory or a FIFO counts as missing, and never blocks).
int OpenRegular(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before fstat could turn
  // it away. O_CLOEXEC keeps the descriptor out of programs started by exec, and O_NOCTTY keeps a
  // terminal opened by name from becoming the controlling one.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::vector<std::string> DiskFiles::Candidates(std::string_view name) const {
  std::vector<std::string> paths{std::string(name)};
  // Only a bare name gets a second candidate: with data_dir_ "/d", "a.dat" gives "a.dat" and
  // "/d/a.dat", while "s/a.dat" gives itself alone.
  if (name.find('/') == std::string_view::npos && !data_dir_.empty()) {
    paths.push_back(data_dir_ + "/" + std::string(name));
  }
  return paths;
}

std::vector<std::string> DiskFiles::SearchedPaths(std::string_view name) const {
  std::vector<std::string> paths = Candidates(name);
  const std::optional<std::string> cwd = WorkingDirectory();
  if (cwd && !name.starts_with('/')) {
    // Only the first entry changes and the order stays that of Candidates, because Open picks
    // opened_path_ by the same index.
    paths.front() = *cwd + (cwd->ends_with('/') ? "" : "/") + paths.front();
  }
  return paths;
}

std::unique_ptr<FieldReader> DiskFiles::Open(std::string_view name) {
  opened_path_.clear();
  const std::vector<std::string> paths = Candidates(name);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (int fd = OpenRegular(paths[i]); fd >= 0) {
      opened_path_ = SearchedPaths(name)[i];
      return std::make_unique<FieldReader>(fd);
    }
  }
  throw ConsoleError(err::kFileNotFound);
}

std::string DiskFiles::CurrentDirectory() {
  std::optional<std::string> cwd = WorkingDirectory();
  if (!cwd) throw ConsoleError(err::kFileNotFound);
  return *std::move(cwd);
}

void DiskFiles::ChangeDirectory(std::string_view dir) {
  if (::chdir(std::string(dir).c_str()) != 0) throw ConsoleError(err::kFileNotFound);
}

std::string DirectoryBesideProgram(std::string_view relative, std::string_view marker) {
  // Plain text steps, not std::filesystem: this runs at every start, a
  // query's included, and a path of a few components needs no more.
  char program[4096];
  const ssize_t n = ::readlink("/proc/self/exe", program, sizeof program);
  // readlink adds no terminating zero and cuts a long path silently, so a result that fills the
  // buffer is taken as cut off.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof program || program[0] != '/') return "";
  std::string dir(program, static_cast<std::size_t>(n));
  // From here to the end of the loop an empty dir stands for the root. With the program at
  // /opt/bin/prog, dir becomes /opt/bin, and a relative of "../share" takes it to /opt and then to
  // /opt/share.
  dir.erase(dir.rfind('/'));
  while (!relative.empty()) {
    const std::string_view step = relative.substr(0, relative.find('/'));
    relative.remove_prefix(std::min(relative.size(), step.size() + 1));
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      // At the root there is no slash to find, so a further ".." leaves dir empty instead of
      // failing.
      dir.erase(dir.rfind('/') == std::string::npos ? 0 : dir.rfind('/'));
    } else {
      dir += '/';
      dir += step;
    }
  }
  if (dir.empty()) dir.push_back('/');
  struct stat st {};
  const std::string path = dir + (dir.ends_with('/') ? "" : "/") + std::string(marker);
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  return dir;
}

}  // namespace codavert
