# The Debian packages each half of the build needs; sourced by ./run and ./test.
native_packages=(cmake ninja-build g++ googletest nlohmann-json3-dev python3-jsonschema)
# Wine's fonts and X extensions are only recommended by its packages; the window's tests need them.
windows_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 fonts-wine
                  fonts-liberation libxrender1 libxrandr2 libxcursor1 libxi6 xvfb x11-utils
                  imagemagick zip nlohmann-json3-dev)
# What ./test's checks of the SARIF logs, of action.yml and of the pre-commit hook need beyond the
# build: the SARIF validator, a .NET program from the npm registry, needs ICU; npm itself comes
# from Debian unless a Node.js that brings its own is installed.
check_packages=(python3-yaml libicu72 pre-commit)
# What bench/run times the scan against, and measures it with.
bench_packages=(time ripgrep)
