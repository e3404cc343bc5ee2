#ifndef MORVANE_SCAN_SCAN_H_
#define MORVANE_SCAN_SCAN_H_

#include <string>
#include <string_view>

#include "scan/options.h"
#include "scan/report.h"

namespace morvane {

struct ScanResult {
  std::string DataDir;             // the folder text as normalised, to be shown back to the user
  bool data_folder_found = false;  // false: the report holds only the stop message
  Report report;
};

// The folder text with a separator appended unless it ends in one; an empty text becomes a
// lone separator.
std::string NormaliseDataDir(std::string_view folder_text);

// Runs one whole scan of the data folder `folder_text` (normalised first): the WEAPONS, SHIPS and,
// when its option is on, MISSILES sections, in that order. Only reads the data folder. Never
// fails: every problem found becomes a line of the report.
ScanResult RunScan(std::string_view folder_text, const ScanOptions& options);

}  // namespace morvane

#endif  // MORVANE_SCAN_SCAN_H_
