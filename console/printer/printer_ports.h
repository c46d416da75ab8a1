// Printer destinations: where the bytes of the printed chart go, chosen by
// the CODAVERT_PRINTER setting (a CUPS destination, a character device or a
// file), and how each destination's failures become the printer's error
// numbers.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "console/base/end_watch.h"
#include "console/model/code_pages.h"

namespace codavert {

// One printer destination. A job opens at the first byte sent and lasts
// until EndJob or AbandonJob. Send and EndJob throw ConsoleError 24, 25 or 27.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends CP437 bytes.
  virtual void Send(std::string_view cp437) = 0;
  // Sends codes that stand for their characters in a PC page (and the line
  // ends among them). A device or a file gets the codes as they are, for a
  // printer set to that page; a destination that takes text converts them.
  virtual void SendCodes(std::string_view codes, const PcPage& /*page*/) { Send(codes); }
  // The printout is over: closes the job, reporting a failure to close it.
  virtual void EndJob() {}
  // The printout was cut short by an error: closes the job quietly, keeping
  // what was sent.
  virtual void AbandonJob() noexcept {}
};

// The destination a CODAVERT_PRINTER value names: "", "cups" or "cups:NAME"
// a CUPS destination (the default one, or NAME), "file:PATH" a file, a path
// starting with "/" a character device; anything else a printer that never
// answers. Every destination's waits watch end_watch too (none: nullptr;
// only the port's jobs use it).
std::unique_ptr<PrinterPort> OpenPrinterPort(std::string_view setting,
                                             EndWatch* end_watch = nullptr);

// How long a device write may make no progress before the printer counts as
// not answering.
inline constexpr std::chrono::milliseconds kDeviceStall{8000};

// How a destination waits. A device's or a file's open, writes and close
// never block (a FIFO that nobody reads is a printer that does not answer);
// a print server is waited for in slices.
struct PortWait {
  // How long a write (a call to the print server) may make no progress
  // before error 24.
  std::chrono::milliseconds stall = kDeviceStall;
  // Cuts a wait short when the program is asked to end (none: nullptr).
  EndWatch* end_watch = nullptr;
};

// A line printer's character device (or a FIFO): the CP437 bytes as they are.
std::unique_ptr<PrinterPort> OpenDevicePort(std::string path, PortWait wait = {});
// A file that receives the bytes a device would get; each job replaces it.
// A FIFO or a device named as the file is written as a device would be.
std::unique_ptr<PrinterPort> OpenFilePort(std::string path, PortWait wait = {});
// A CUPS destination ("" the default, "NAME" or "NAME/INSTANCE"); the chart
// goes as UTF-8 text.
std::unique_ptr<PrinterPort> OpenCupsPort(std::string destination, PortWait wait = {});

// The printer error number for a failed device or file operation's errno.
int DeviceErrorNumber(int errno_value);
// The printer error number for a CUPS destination's printer-state,
// printer-is-accepting-jobs and printer-state-reasons (comma-separated);
// 0 when it can take a job.
int CupsStateErrorNumber(int state, bool accepting, std::string_view reasons);

}  // namespace codavert
