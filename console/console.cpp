// Console operations shared by every concrete console: the screen model,
// data files and the printer's line discipline.
#include "console/console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace codavert {

Console::Console() = default;
Console::~Console() = default;

void Console::SetColor(std::optional<int> fg, std::optional<int> bg) {
  screen_.SetColor(fg, bg);
}

void Console::Locate(std::optional<int> row, std::optional<int> col, std::optional<bool> visible) {
  screen_.Locate(row, col, visible);
}

void Console::ClearScreen() {
  screen_.ClearScreen();
}

void Console::PutText(std::string_view cp437) {
  screen_.PutText(cp437);
  for (int n = screen_.TakeBells(); n > 0; --n) Beep();
}

void Console::PutLine(std::string_view cp437) {
  screen_.PutLine(cp437);
  for (int n = screen_.TakeBells(); n > 0; --n) Beep();
}

std::string Console::RepeatText(int n, char ch) {
  return std::string(n > 0 ? n : 0, ch);
}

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

void Console::OpenInput(std::string_view name) {
  NoteActivity();
  std::string path(name);
  int fd = OpenRegular(path);
  if (fd < 0 && path.find('/') == std::string::npos && !data_dir_.empty()) {
    fd = OpenRegular(data_dir_ + "/" + path);
  }
  if (fd < 0) throw ConsoleError(err::kFileNotFound);
  file_ = std::make_unique<FieldReader>(fd);
}

std::string Console::ReadField() {
  NoteActivity();
  if (!file_) throw ConsoleError(err::kPastEnd);
  return file_->Next();
}

bool Console::AtEnd() {
  NoteActivity();
  return !file_ || file_->AtEnd();
}

void Console::CloseAll() {
  NoteActivity();
  file_.reset();
}

void Console::DeleteFile(std::string_view name) {
  NoteActivity();
  if (::unlink(std::string(name).c_str()) != 0) throw ConsoleError(err::kFileNotFound);
}

std::string Console::CurrentDirectory() {
  NoteActivity();
  std::string buf(256, '\0');
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) {
      buf.resize(std::char_traits<char>::length(buf.c_str()));
      return buf;
    }
    if (errno != ERANGE) throw ConsoleError(err::kFileNotFound);
    buf.resize(buf.size() * 2);
  }
}

void Console::ChangeDirectory(std::string_view dir) {
  NoteActivity();
  if (::chdir(std::string(dir).c_str()) != 0) throw ConsoleError(err::kFileNotFound);
}

void Console::PrinterSend(std::string_view bytes) {
  NoteActivity();
  if (!printer_port_) throw ConsoleError(err::kDeviceTimeout);
  printer_port_->Send(bytes);
}

void Console::PrinterText(std::string_view cp437) {
  PrinterSend(printer_.Text(cp437));
}
void Console::PrinterLine(std::string_view cp437) {
  PrinterSend(printer_.Line(cp437));
}
void Console::PrinterTab(int column) {
  PrinterSend(printer_.Tab(column));
}
void Console::PrinterSpaces(int count) {
  PrinterSend(printer_.Spaces(count));
}

void Console::PrinterEndJob() {
  printer_.Reset();
  if (printer_port_) printer_port_->EndJob();
}

void Console::PrinterAbandonJob() noexcept {
  printer_.Reset();
  if (printer_port_) printer_port_->AbandonJob();
}

}  // namespace codavert
