// Fuzzes the baseline reader: the input is the baseline file. A baseline it takes must come back
// the same when written out and read again; anything else must be refused with a reason, within
// the memory the run allows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/baseline.h"
#include "fs/test_folder.h"

namespace {

const morvane::TestFolder& Folder() {
  static const morvane::TestFolder folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Folder().Write("known.json", input);
  morvane::KnownFindings known;
  std::string error;
  if (!morvane::ReadBaseline(Folder().Join("known.json"), &known, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const morvane::FindingCounts read = known.Stale();
  Folder().Write("again.json", morvane::BaselineText(read));
  morvane::KnownFindings again;
  if (!morvane::ReadBaseline(Folder().Join("again.json"), &again, &error)) std::abort();
  if (again.Stale() != read) std::abort();
  return 0;
}
