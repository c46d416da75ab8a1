// The files the program reads, deletes and moves between: data files opened
// for field reading, found in the current directory or the data directory,
// and the current directory itself.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/files/field_reader.h"

namespace codavert {

// The file operations a console hands on; each failure throws ConsoleError
// with the program's error number.
class DataFiles {
 public:
  virtual ~DataFiles() = default;
  // Opens a data file for reading; ConsoleError 53 when it is not there.
  virtual std::unique_ptr<FieldReader> Open(std::string_view name) = 0;
  // Where Open looks for a name, in its order, for reports.
  virtual std::vector<std::string> SearchedPaths(std::string_view name) const {
    return {std::string(name)};
  }
  // The file the last Open opened, as SearchedPaths names it; "" when it
  // found none.
  virtual std::string OpenedPath() const { return ""; }
  // The current directory; ConsoleError 53 when it cannot be read (it has
  // been removed, or a directory above it cannot be searched).
  virtual std::string CurrentDirectory() = 0;
  // Makes dir the current directory; ConsoleError 53 when it cannot.
  virtual void ChangeDirectory(std::string_view dir) = 0;
};

// The machine's files. A name is looked up in the current directory first
// and, when it is a bare name (no slash) missing there, in the data
// directory. Only a regular file counts: a directory or a FIFO is missing,
// and opening never blocks.
class DiskFiles final : public DataFiles {
 public:
  explicit DiskFiles(std::string data_dir = {}) : data_dir_(std::move(data_dir)) {}
  std::unique_ptr<FieldReader> Open(std::string_view name) override;
  // The current directory's entry as a full path, where the directory can be
  // named.
  std::vector<std::string> SearchedPaths(std::string_view name) const override;
  std::string OpenedPath() const override { return opened_path_; }
  std::string CurrentDirectory() override;
  void ChangeDirectory(std::string_view dir) override;

 private:
  // The paths Open tries for a name, in order.
  std::vector<std::string> Candidates(std::string_view name) const;

  std::string data_dir_;
  std::string opened_path_;
};

// The directory at relative from the running program's own directory (read
// from /proc/self/exe, so links to the program do not count) when it holds
// the regular file marker: where an installed tree keeps its data, wherever
// the tree has been moved. "" when the program's path cannot be read or the
// directory does not hold marker.
std::string DirectoryBesideProgram(std::string_view relative, std::string_view marker);

}  // namespace codavert
