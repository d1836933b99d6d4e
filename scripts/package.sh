#!/usr/bin/env bash
# Builds what a Windows user downloads into dist/: for 64 and 32 bits the release
# kelp.exe (optimised, stripped, static), its installer and its portable zip; then
# tests the 64-bit installer under Wine (silent install, start, silent uninstall).
#   scripts/package.sh [--no-test]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
run_test=1
[[ ${1:-} == --no-test ]] && run_test=0
"$root/scripts/setup.sh"
started=$SECONDS

# The names and version come from the program's own sources, so the packages say what the program says.
version=$(sed -n 's/^project(Kelp VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
file_version=$(sed -n 's/^FILEVERSION \([0-9,]*\).*/\1/p' resources/kelp.rc | tr , .)
program_string() { sed -n "s/.*{ScrambledRole::$1, \"\([^\"]*\)\"}.*/\1/p" core/about/scrambled_store.cpp; }
title=$(program_string ProgramTitle)
publisher=$(program_string MakerFolderName)
home_page=$(program_string HomePageAddress)
for value in version file_version title publisher home_page; do
  [[ -n ${!value} ]] || { echo "package: cannot read the $value from the sources" >&2; exit 1; }
done

dist=$root/dist
staging=$root/build/package
rm -rf "$dist" "$staging"
mkdir -p "$dist" "$staging"

for arch in x64 x86; do
  preset=release64
  [[ $arch == x86 ]] && preset=release32
  echo "== $preset"
  scripts/build.sh "$preset" >"$staging/build-$preset.log" 2>&1 || { tail -30 "$staging/build-$preset.log"; exit 1; }
  exe=$root/build/$preset/app/kelp.exe

  makensis -V2 -DARCH=$arch "-DVERSION=$version" "-DFILE_VERSION=$file_version" "-DTITLE=$title" \
    "-DPUBLISHER=$publisher" "-DHOME_PAGE=$home_page" "-DEXE=$exe" "-DLICENCE=$root/packaging/licence.txt" \
    "-DICON=$root/resources/pictures/kelp.ico" "-DOUTFILE=$dist/kelp-$version-$arch-setup.exe" packaging/kelp.nsi

  # The zip unpacks into one folder; its texts get Windows line breaks for any editor there.
  folder=kelp-$version-$arch
  mkdir -p "$staging/$folder"
  cp "$exe" "$staging/$folder/kelp.exe"
  sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e 's/$/\r/' packaging/read-me.txt >"$staging/$folder/read-me.txt"
  sed -e 's/$/\r/' packaging/licence.txt >"$staging/$folder/licence.txt"
  (cd "$staging" && zip -q -9 -X -r "$dist/$folder.zip" "$folder")
done

echo "== dist/"
for file in build/release64/app/kelp.exe build/release32/app/kelp.exe "$dist"/*; do
  printf '%9d bytes  %s\n' "$(stat -c %s "$file")" "${file#"$root"/}"
done
echo "package: built in $((SECONDS - started)) s"

if ((run_test)); then
  echo "== installer test"
  packaging/installer_test.sh "$dist/kelp-$version-x64-setup.exe"
fi
