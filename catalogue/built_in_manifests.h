#ifndef MORVANE_CATALOGUE_BUILT_IN_MANIFESTS_H_
#define MORVANE_CATALOGUE_BUILT_IN_MANIFESTS_H_

#include <string_view>

namespace morvane {

// The texts of catalogue/games/*.manifest, built into the program by CMake.
extern const std::string_view kHw2ManifestText;
extern const std::string_view kHwrmManifestText;

}  // namespace morvane

#endif  // MORVANE_CATALOGUE_BUILT_IN_MANIFESTS_H_
