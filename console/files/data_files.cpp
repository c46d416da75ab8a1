// The machine's files.
#include "console/files/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "console/base/current_directory.h"
#include "console/base/error.h"

namespace codavert {

namespace {

// Opens a regular file for reading; -1 when it is missing, unreadable or not
// a regular file (a directory or a FIFO counts as missing, and never blocks).
int OpenRegular(const std::string& path) {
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
  if (name.find('/') == std::string_view::npos && !data_dir_.empty()) {
    paths.push_back(data_dir_ + "/" + std::string(name));
  }
  return paths;
}

std::vector<std::string> DiskFiles::SearchedPaths(std::string_view name) const {
  std::vector<std::string> paths = Candidates(name);
  const std::optional<std::string> cwd = WorkingDirectory();
  if (cwd && !name.starts_with('/')) {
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
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) return "";
  const std::filesystem::path dir = (program.parent_path() / relative).lexically_normal();
  struct stat st {};
  if (::stat((dir / marker).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  std::string text = dir.string();
  if (text.size() > 1 && text.ends_with('/')) text.pop_back();
  return text;
}

}  // namespace codavert
