// The files the program reads, deletes and moves between: data files opened
// for field reading, found in the current directory or the data directory,
// and the current directory itself.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/files/field_reader.h"

namespace codavert {

// The file operations a console hands on; each failure throws ConsoleError
// with the program's error number.
class DataFiles {
 public:
  virtual ~DataFiles() = default;
  // Opens a data file for reading; ConsoleError 53 when it is not there.
  virtual std::unique_ptr<FieldReader> Open(std::string_view name) = 0;
  // Deletes a file; ConsoleError 53 when it cannot.
  virtual void Delete(std::string_view name) = 0;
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
  void Delete(std::string_view name) override;
  std::string CurrentDirectory() override;
  void ChangeDirectory(std::string_view dir) override;

 private:
  std::string data_dir_;
};

}  // namespace codavert
