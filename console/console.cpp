// The Console facade: the screen operations, file 1 and the printer line,
// and the replaceable parts it hands the rest to.
#include "console/console.h"

#include <chrono>
#include <string>

namespace codavert {

std::int64_t WallClock::Milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Console::Console() : files_(std::make_unique<DiskFiles>()) {}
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

void Console::RingBells() {
  // With no bell rung the loop never touches sound_, so text without bells can be written before a
  // Sound is installed.
  for (int n = screen_.TakeBells(); n > 0; --n) Beep();
}

void Console::PutText(std::string_view cp437) {
  screen_.PutText(cp437);
  RingBells();
}

void Console::PutLine(std::string_view cp437) {
  screen_.PutLine(cp437);
  RingBells();
}

void Console::PutCodes(std::string_view codes) {
  screen_.PutCodes(codes);
  RingBells();
}

void Console::UseCodePage(const PcPage& page) {
  screen_.SetPage(page);
  if (keyboard_) keyboard_->UseCodePage(page);
}

void Console::OpenInput(std::string_view name) {
  // When Open throws, the assignment never happens, so the file opened before stays file 1.
  file_ = files_->Open(name);
}

std::string Console::ReadField() {
  if (!file_) throw ConsoleError(err::kPastEnd);
  return file_->Next();
}

bool Console::AtEnd() {
  // No open file counts as the end, so a caller that tests AtEnd first does not run into
  // ReadField's throw.
  return !file_ || file_->AtEnd();
}

void Console::CloseAll() {
  file_.reset();
}

void Console::SetDataDir(std::string dir) {
  // The old DataFiles is destroyed here, so a reference taken from files() earlier must not be
  // used afterwards; file 1 is not closed.
  files_ = std::make_unique<DiskFiles>(std::move(dir));
}

PrinterPort& Console::Port() {
  if (!printer_port_) throw ConsoleError(err::kDeviceTimeout);
  return *printer_port_;
}

void Console::PrinterSend(std::string_view bytes) {
  Port().Send(bytes);
}

void Console::PrinterText(std::string_view cp437) {
  PrinterSend(printer_.Text(cp437));
}
void Console::PrinterLine(std::string_view cp437) {
  PrinterSend(printer_.Line(cp437));
}
void Console::PrinterCodes(std::string_view codes) {
  // The line's state moves first, as PrinterSend's argument moves it.
  const std::string bytes = printer_.Text(codes);
  // Written as one expression, Port() would be evaluated before the text, and a missing printer
  // would throw with the line's state not yet moved.
  Port().SendCodes(bytes, screen_.Page());
}
void Console::PrinterTab(int column) {
  PrinterSend(printer_.Tab(column));
}
void Console::PrinterSpaces(int count) {
  PrinterSend(printer_.Spaces(count));
}

void Console::PrinterEndJob() {
  // Reset comes first because EndJob may throw: the print column is back at 1 even when closing
  // the job fails.
  printer_.Reset();
  if (printer_port_) printer_port_->EndJob();
}

void Console::PrinterAbandonJob() noexcept {
  printer_.Reset();
  if (printer_port_) printer_port_->AbandonJob();
}

}  // namespace codavert
