# The Debian packages each half of the build needs; sourced by ./run and ./test.
native_packages=(cmake ninja-build g++ googletest nlohmann-json3-dev python3-jsonschema)
windows_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 xvfb x11-utils
                  imagemagick zip nlohmann-json3-dev)
