#!/bin/sh
# The installed package as a user meets it: install the build into a fresh prefix, build
# the examples outside the tree once with find_package(svga) and once with pkg-config, run
# each scripted on the virtual PC and compare its snapshots with the pictures kept beside
# it in examples/NAME/expected/. The script is examples/NAME/keys where there is one (the
# mouse example draws with mouse steps), 'xx' otherwise.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
for header in svga/svga.h svga/vpc.h svga/core/graphics_state.h; do
  test -f "$prefix/include/$header" || { echo "not installed: include/$header"; exit 1; }
done
# Internal headers stay internal.
if test -e "$prefix/include/svga/modes/set_s8_mode_steps.h"; then
  echo "an internal header was installed: svga/modes/set_s8_mode_steps.h"
  exit 1
fi

cmake -S "$source/examples" -B "$work/with-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/with-cmake" -j 4 >/dev/null

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
mkdir -p "$work/with-pkg-config"
examples=$(ls "$source/examples" | grep -v CMakeLists.txt)
for example in $examples; do
  # shellcheck disable=SC2046
  c++ -std=c++20 -o "$work/with-pkg-config/$example" "$source/examples/$example/$example.cpp" \
    $(pkg-config --cflags --libs svga-vpc)
done

status=0
for example in $examples; do
  for kind in with-cmake with-pkg-config; do
    shots=$work/shots-$kind-$example
    keys=xx
    [ -f "$source/examples/$example/keys" ] && keys=$(cat "$source/examples/$example/keys")
    "$work/$kind/$example" --display none --snapshots "$shots" --keys "$keys" >/dev/null
    expected=$(ls "$source/examples/$example/expected")
    actual=$(ls "$shots")
    if [ "$expected" != "$actual" ]; then
      echo "$example ($kind): snapshots [$actual], expected [$expected]"
      status=1
      continue
    fi
    for picture in $expected; do
      python3 "$source/tests/install/png_pixels.py" "$source/examples/$example/expected/$picture" \
        "$shots/$picture" || status=1
    done
  done
  echo "$example: built with CMake and with pkg-config, pictures as expected"
done
exit $status
