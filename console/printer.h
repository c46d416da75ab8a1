// Printer destinations: where the bytes of the printed chart go, chosen by
// the CODAVERT_PRINTER setting.
#pragma once

#include <memory>
#include <string_view>

namespace codavert {

// One printer destination. Send throws ConsoleError 24, 25 or 27.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends CP437 bytes.
  virtual void Send(std::string_view cp437) = 0;
  // The printout is over (finished, stopped or failed): close the job.
  virtual void EndJob() {}
};

// The destination a CODAVERT_PRINTER value names (empty: the default).
std::unique_ptr<PrinterPort> OpenPrinterPort(std::string_view setting);

}  // namespace codavert
