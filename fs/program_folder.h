#ifndef MORVANE_FS_PROGRAM_FOLDER_H_
#define MORVANE_FS_PROGRAM_FOLDER_H_

#include <string>

namespace morvane {

// The folder that holds the running program, without a closing separator unless it is a root
// (C:\ or /). Empty when the platform cannot tell.
std::string ProgramFolder();

}  // namespace morvane

#endif  // MORVANE_FS_PROGRAM_FOLDER_H_
