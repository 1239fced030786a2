#!/usr/bin/env bash
# Installs the tools the build and the tests need, when they are missing.
# Extra arguments name further commands as command=package.
set -euo pipefail

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v ninja >/dev/null || need+=(ninja-build)
command -v xmllint >/dev/null || need+=(libxml2-utils)
command -v valgrind >/dev/null || need+=(valgrind)
command -v clang++ >/dev/null || need+=(clang)
command -v clang-format >/dev/null || need+=(clang-format)
# The sanitizers name the frames of a stack through it, and so does the
# library's crash stack, with addr2line as the other choice.
command -v llvm-symbolizer >/dev/null || need+=(llvm)
command -v addr2line >/dev/null || need+=(binutils)
command -v pkg-config >/dev/null || need+=(pkg-config)
# The Debian package is unpacked and read with dpkg's tools.
command -v dpkg-deb >/dev/null || need+=(dpkg)
command -v script >/dev/null || need+=(bsdutils)
# A Meson project and a Bazel workspace build against the library.
command -v meson >/dev/null || need+=(meson)
# prove reads the TAP log, as meson test does.
command -v prove >/dev/null || need+=(perl)
command -v bazel >/dev/null || need+=(bazel-bootstrap)
# The man page is read back with groff, and found by man once installed.
command -v groff >/dev/null || need+=(groff-base)
command -v man >/dev/null || need+=(man-db)
# The JUnit files are read back with Debian's reader, in Debian's python.
/usr/bin/python3 -c 'import junitparser' >/dev/null 2>&1 || need+=(python3-junitparser)
[ -n "$(find /usr/lib /usr/local/lib -name GTestConfig.cmake -print -quit 2>/dev/null)" ] || need+=(libgtest-dev)
for tool in "$@"; do
  command -v "${tool%%=*}" >/dev/null || need+=("${tool#*=}")
done

if [ ${#need[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}"
fi

# The sanitizer and fuzzing runtimes ship apart from clang itself, in the
# package of the installed clang's major version.
runtime_dir=$(clang++ -print-runtime-dir)
if ! ls "$runtime_dir"/libclang_rt.asan*.a "$runtime_dir"/libclang_rt.ubsan*.a "$runtime_dir"/libclang_rt.tsan*.a \
  "$runtime_dir"/libclang_rt.fuzzer*.a >/dev/null 2>&1; then
  major=$(clang++ -dumpversion | cut -d. -f1)
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "libclang-rt-$major-dev"
fi
