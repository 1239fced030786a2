#!/usr/bin/env bash
# Installs the tools the build and the tests need, when they are missing.
set -euo pipefail

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v ninja >/dev/null || need+=(ninja-build)
command -v xmllint >/dev/null || need+=(libxml2-utils)
[ -n "$(find /usr/lib /usr/local/lib -name GTestConfig.cmake -print -quit 2>/dev/null)" ] || need+=(libgtest-dev)
for tool in "$@"; do
  command -v "${tool%%=*}" >/dev/null || need+=("${tool#*=}")
done

if [ ${#need[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}"
fi
