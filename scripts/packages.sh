# The Debian packages each command needs, sourced by ./run and ./test.
# shellcheck shell=bash
# shellcheck disable=SC2034 # read by the scripts that source this one
# Building the Linux program, and running it.
VANTREL_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libfontconfig-dev
    perl fonts-ipafont-gothic)
# A virtual display with a window manager, and the tools that drive and photograph windows.
VANTREL_DISPLAY_PACKAGES=(xvfb xauth xdotool openbox imagemagick x11-utils wmctrl)
# The Linux suites, and the format check every part of ./test starts with.
VANTREL_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev python3 procps clang-format)
# The package checks: desktop-file-validate, appstreamcli, lintian, and dpkg-shlibdeps for
# the .deb's dependencies.
VANTREL_PACKAGE_CHECK_PACKAGES=(desktop-file-utils appstream lintian dpkg-dev)
# The fuzz targets: clang with libFuzzer.
VANTREL_FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# The Windows program and its suites: the cross compiler, GoogleTest's sources, Wine.
VANTREL_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine wine64)
