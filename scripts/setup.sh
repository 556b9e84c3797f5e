#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12), then configures and builds
# everything in Release: the core library, the application, the tools, the tests and
# (unless DOVEDE_BUILD_BENCH=OFF) the benchmarks, for their smoke run (DOVEDE_BENCH_FIGURES=1:
# for figures). Safe to run again: installed packages are left alone and the build is
# incremental.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${DOVEDE_BUILD_DIR:-$here/build}"

packages=(
  build-essential cmake ninja-build ccache pkg-config
  nlohmann-json3-dev libicu-dev libssl-dev libcurl4-openssl-dev uuid-dev
  qt6-base-dev qt6-svg-dev qtkeychain-qt6-dev libgl-dev adwaita-icon-theme fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libsqlite3-dev libsimdjson-dev
  python3-jsonschema  # the tests check the MCP tools' schemas with a validator of their own
)

echo "==> Checking the packages the build needs"
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "==> Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

jobs="${DOVEDE_BUILD_JOBS:-$(nproc)}"
# The compiler cache (ccache) is used whenever it is installed; CMakeLists.txt sets it up
# so that another checkout of the same sources reuses its objects.
if command -v ccache >/dev/null; then
  echo "==> Compiler cache: $(ccache --get-config cache_dir) ($(ccache --get-config max_size) at most)"
fi
# The benchmarks are built unless DOVEDE_BUILD_BENCH=OFF; scripts/test.sh builds them for
# its smoke run of each benchmark program.
# Built here they are only smoke-run, so their own sources compile at -Og (the layers they
# link stay at Release's level); DOVEDE_BENCH_FIGURES=1 builds them for figures, all at
# Release's level (bench/README.md).
bench="${DOVEDE_BUILD_BENCH:-ON}"
bench_smoke_build=ON
bench_form="smoke-run only, their own sources at -Og; DOVEDE_BENCH_FIGURES=1 builds them for figures"
if [[ "${DOVEDE_BENCH_FIGURES:-0}" == 1 ]]; then
  bench_smoke_build=OFF
  bench_form="for figures, at Release's level"
fi
# Larger unity batches take less CPU in all but more memory per compile, and a build may
# run only as many compiles and links at once as its memory holds: CMake chooses both from
# the memory the build may use (the machine's, or its control group's limit when lower;
# cmake/BuildMemory.cmake), never from the number of jobs, so running the tests and then
# the application on the same machine with different job counts builds the same tree once.
# DOVEDE_LARGE_UNITY_BATCHES=ON or OFF chooses the layout outright.
large_batches="${DOVEDE_LARGE_UNITY_BATCHES:-AUTO}"
echo "==> Configuring the Release build in $build_dir (benchmarks: $bench, $bench_form)"
configure_log="$(mktemp)"
trap 'rm -f "$configure_log"' EXIT
if ! cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDOVEDE_BUILD_APP=ON -DDOVEDE_BUILD_TESTS=ON -DDOVEDE_BUILD_BENCH="$bench" \
  -DDOVEDE_BENCH_SMOKE_BUILD="$bench_smoke_build" -DDOVEDE_LARGE_UNITY_BATCHES="$large_batches" >"$configure_log" 2>&1; then
  cat "$configure_log" >&2
  exit 1
fi
sed -n 's/^-- \(Build memory: .*\)$/==> \1/p' "$configure_log"
echo "==> Building with $jobs parallel jobs; [done/total] counts the build steps"
start=$SECONDS
cmake --build "$build_dir" --parallel "$jobs"
echo "==> Built in $((SECONDS - start)) s"
