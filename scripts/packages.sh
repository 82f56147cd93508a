# The Debian packages each command needs, sourced by ./run and ./test.
# shellcheck shell=bash
VANTREL_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev perl
    fonts-ipafont-gothic)
VANTREL_DISPLAY_PACKAGES=(xvfb xauth xdotool openbox imagemagick x11-utils wmctrl)
VANTREL_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev python3 procps
    g++-mingw-w64-x86-64-posix wine wine64 clang libclang-rt-14-dev)
