#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12), then configures and builds
# everything in Release: the core library, the application, the tools, the tests and
# the benchmarks. Safe to run again: installed packages are left alone and the build
# is incremental.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${DOVEDE_BUILD_DIR:-$here/build}"

packages=(
  build-essential cmake ninja-build ccache pkg-config
  nlohmann-json3-dev libicu-dev libssl-dev libcurl4-openssl-dev uuid-dev
  qt6-base-dev qt6-svg-dev qtkeychain-qt6-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  # The fuzzers' compiler and libFuzzer's runtime (README, "Fuzzing the file readers").
  clang-16 libclang-rt-16-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Let ccache reuse objects compiled in another checkout of the same sources.
export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1

cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDOVEDE_BUILD_APP=ON -DDOVEDE_BUILD_TESTS=ON -DDOVEDE_BUILD_BENCH=ON >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
