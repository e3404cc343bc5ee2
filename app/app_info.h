#ifndef MORVANE_APP_APP_INFO_H_
#define MORVANE_APP_APP_INFO_H_

// Facts about the program that the title bar, the error log and the version resource share, its
// version numbers among them (from the generated app/version.h). Plain macros as well as
// constants, so the resource compiler can read them too.

#include "app/version.h"

#define MORVANE_TITLE "Morvane"

#ifndef RC_INVOKED
#include <string>

namespace morvane {

inline constexpr const char* kAppTitle = MORVANE_TITLE;

// The three numbers users see, "1.4.3": major, minor and revision; the build number is not shown.
inline std::string VersionText() {
  return std::to_string(MORVANE_VERSION_MAJOR) + "." + std::to_string(MORVANE_VERSION_MINOR) + "." +
         std::to_string(MORVANE_VERSION_REVISION);
}

// "Morvane v1.4.3", for the title bar and --version.
inline std::string TitleWithVersion() { return std::string(kAppTitle) + " v" + VersionText(); }

// The README in the project's repository: what morvane-scan's findings mean and how to mend
// them, a section for each kind named by the kind in lower case.
inline constexpr const char* kReadmeAddress = MORVANE_HOMEPAGE;

// Where users report bugs and make suggestions, written into every error log: the issues of the
// repository the build names; empty when it names none.
inline std::string FeedbackAddress() {
  const std::string repository = MORVANE_REPOSITORY_URL;
  return repository.empty() ? "" : repository + "/issues";
}

// Ends the error log's first line, right behind the version.
inline constexpr const char* kAuthorshipNotice = " - written by the Morvane developers";

}  // namespace morvane
#endif  // RC_INVOKED

#endif  // MORVANE_APP_APP_INFO_H_
