// print and charts: the pages of the Print and Charts screens, to the same destinations, and
// the same failure: a destination that cannot be opened or refuses the pages.
#include "bank/patch_bank.h"
#include "bank_tool.h"
#include "commands.h"
#include "print/destinations/file_printer.h"
#include "print/patch_chart.h"
#include "print/destinations/printer_destination.h"
#include "print/printer_output.h"
#include "print/destinations/spooler_printer.h"

namespace bank_tool {

namespace {

// The destination as --printer names it, or the one tulvex would choose without it.
std::string DestinationName(const std::string& printer) {
  if (!printer.empty()) return printer;
  return SpoolerOnPath() ? "lp" : kDefaultPrinterFile;
}

// "-" is standard output, as for bank files; the pages are written to it as they come.
void ConfigureDestination(const std::string& printer) {
  ConfigurePrinter(printer == kStandardStream ? "/dev/stdout" : printer);
}

int EndRun(printer::PrintingRun& run, const std::string& printer, std::ostream& err) {
  if (run.End() == 0) return kExitSuccess;
  if (DestinationName(printer) == "lp" && !SpoolerOnPath())
    return Report(err, "printer lp: the lp spooler is not installed (Debian's cups-client has it); "
                       "--printer PATH prints into a file");
  return Report(err, "printer " + DestinationName(printer) +
                         ": Cannot Open Printer! (it could not be opened or refused the pages)");
}

}  // namespace

int RunPrint(const std::string& in, int from, int to, const std::string& printer,
             std::ostream& err) {
  if (int status = CheckExtension(err, in)) return status;
  if (from > to)
    return Report(err, "FROM " + std::to_string(from) + " is after TO " + std::to_string(to),
                  kExitUsage);
  PatchBankData bank;
  if (!LoadBank(err, in, bank)) return kExitFailed;
  ConfigureDestination(printer);
  printer::PrintingRun run;
  for (int n = from; n <= to && run.ok(); ++n) PrintPatchChart(bank, n);
  return EndRun(run, printer, err);
}

int RunCharts(int count, const std::string& printer, std::ostream& err) {
  ConfigureDestination(printer);
  printer::PrintingRun run;
  for (int i = 1; i <= count && run.ok(); ++i) PrintBlankChart();
  return EndRun(run, printer, err);
}

}  // namespace bank_tool
