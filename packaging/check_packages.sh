#!/usr/bin/env bash
# Builds the Debian packages from a fresh configuration of the source,
# checks them with lintian (no error allowed), installs them with dpkg,
# uses them (the programs on the examples, the example of zelko(3) built
# against the installed development package, shared and static) and
# purges them again, whatever happened: nothing of them is left, not even
# their configuration (no "rc" state).
# Usage: check_packages.sh SOURCE_DIR WORK_DIR. Exit status 77 (skipped)
# where it cannot install packages: not root, no dpkg, or the packages are
# installed already (they are not this test's to remove).
set -euo pipefail
source_dir=$1
work=$2
packages=(zelko-tools libzelko2 libzelko-dev)

if [ "$(id -u)" -ne 0 ] || ! command -v dpkg > /dev/null || ! command -v lintian > /dev/null; then
  echo "skipped: installing packages needs root, dpkg and lintian"
  exit 77
fi
for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    echo "skipped: $p is installed already"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work"
cleanup() {
  dpkg --purge "${packages[@]}" > "$work/remove.log" 2>&1 || { cat "$work/remove.log"; exit 1; }
}
trap cleanup EXIT

echo "== building the packages in $work/build"
cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON \
  -DCMAKE_INSTALL_PREFIX=/usr -DZELKO_COMPRESS_MAN_PAGES=ON -DBUILD_TESTING=OFF > "$work/configure.log"
cmake --build "$work/build" -j "$(nproc)" > "$work/build.log"
(cd "$work/build" && cpack -G DEB > "$work/cpack.log")
debs=()
for p in "${packages[@]}"; do
  deb=$(ls "$work"/build/"${p}"_*.deb)
  debs+=("$deb")
done

echo "== lintian"
status=0
for deb in "${debs[@]}"; do
  lintian --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  if grep -q '^E: ' "$work/lintian.log"; then
    echo "lintian finds errors in $deb"
    status=1
  fi
done
[ "$status" -eq 0 ] || exit 1

echo "== dpkg -i"
dpkg -i "${debs[@]}"

echo "== the programs on the examples"
use=$work/use
mkdir -p "$use"
cp "$source_dir/examples/zelko.dic" "$source_dir/examples/keys.def" "$source_dir/examples/zelko_example.c" "$use"
cd "$use"
/usr/bin/dicrows > dicrows.out
/usr/bin/padgen keys > padgen.out
/usr/bin/idxdump zelko.idx zelko.dic | tail -1 | grep -q "holds exactly its own entries"
/usr/bin/kmpdump | grep -q "G flag: set"
[ "$(/usr/bin/zelkolookup かわ)" = "$(printf 'かわ\t川\t河\t皮\t革')" ]
[ "$(echo わたし | /usr/bin/zelkolookup)" = "$(printf 'わたし\t私\t渡し')" ]
/usr/bin/zelkocheck zelko.dic > /dev/null
man -w zelkolookup > /dev/null && man -w 3 zelko > /dev/null

echo "== the example of zelko(3) against the installed development package"
expected=$(printf 'わかる: 分かる 判る 解る\nわかれ: 別れ 分かれ\nG flag: set\nK01: あ い う え お')
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Wpedantic -Werror zelko_example.c $(pkg-config --cflags --libs zelko) -o example_shared
[ "$(./example_shared わか K01)" = "$expected" ]
readelf -d example_shared | grep -q 'libzelko\.so\.2'
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Wpedantic -Werror zelko_example.c $(pkg-config --cflags --libs zelko-static) -o example_static
[ "$(./example_static わか K01)" = "$expected" ]
# (a "!" before a command would not stop the run under set -e)
if readelf -d example_static | grep -q libzelko; then
  echo "the example linked through zelko-static loads libzelko"
  exit 1
fi

echo "== dpkg --purge"
trap - EXIT
cleanup
for p in "${packages[@]}"; do
  state=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
  case $state in
    "" | un* | pn*) ;;
    *) echo "$p is left in dpkg's state \"$state\" (rc: its configuration files)"; exit 1 ;;
  esac
done
[ ! -e /usr/bin/dicrows ] && [ ! -e /usr/include/zelko/zelko.h ]
echo "the packages were built, checked, installed, used and removed"
