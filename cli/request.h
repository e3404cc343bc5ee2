#ifndef MORVANE_CLI_REQUEST_H_
#define MORVANE_CLI_REQUEST_H_

// What one morvane-scan command line asks for.

#include <string>
#include <vector>

#include "app/option_table.h"

namespace morvane {

struct Request {
  FlagSettings flags;
  std::string data_dir;
  bool have_data_dir = false;
};

// Fills `*request` from the arguments, each option as its row in the option table says, a value
// given as "NAME VALUE" or "NAME=VALUE"; "--" ends the options. False on a usage error, with
// `*problem` saying what is wrong.
bool ParseRequest(const std::vector<std::string>& args, Request* request, std::string* problem);

}  // namespace morvane

#endif  // MORVANE_CLI_REQUEST_H_
