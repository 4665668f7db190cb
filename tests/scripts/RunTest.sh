#!/bin/sh
# scripts/run builds with as many jobs as KORVANTA_JOBS says (as scripts/test
# does), else one per processor, and then starts the program.
set -eu
RUN=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$TMP/repo/scripts" "$TMP/repo/data/Projects" "$TMP/repo/build/run" "$TMP/bin"
cp "$RUN" "$TMP/repo/scripts/run"
printf '#!/bin/sh\nexit 0\n' > "$TMP/repo/scripts/install-deps"
printf '#!/bin/sh\necho "$*" >> "%s/cmake.log"\n' "$TMP" > "$TMP/bin/cmake"
printf '#!/bin/sh\necho 77\n' > "$TMP/bin/nproc"
printf '#!/bin/sh\necho started "$*" >> "%s/program.log"\n' "$TMP" > "$TMP/repo/build/run/korvanta"
chmod +x "$TMP/repo/scripts/run" "$TMP/repo/scripts/install-deps" "$TMP/bin/cmake" "$TMP/bin/nproc" \
  "$TMP/repo/build/run/korvanta"

fail=0
check() {  # expected -j value, environment assignment or nothing
  rm -f "$TMP/cmake.log" "$TMP/program.log"
  if [ -n "$2" ]; then
    env "$2" PATH="$TMP/bin:$PATH" KORVANTA_PROGRAM_DIR="$TMP/prog" "$TMP/repo/scripts/run" >/dev/null
  else
    env -u KORVANTA_JOBS PATH="$TMP/bin:$PATH" KORVANTA_PROGRAM_DIR="$TMP/prog" "$TMP/repo/scripts/run" >/dev/null
  fi
  if ! grep -q -- "--build build/run -j $1 --target korvanta" "$TMP/cmake.log"; then
    echo "FAIL: expected -j $1 with '$2', cmake got:"; cat "$TMP/cmake.log"; fail=1
  fi
  if ! grep -q started "$TMP/program.log"; then echo "FAIL: the program was not started"; fail=1; fi
}
check 3 KORVANTA_JOBS=3
check 77 ""

# A first argument naming a shipped project opens it: the installation file
# of the program folder names it, the program gets the other arguments.
printf '[START]\r\n' > "$TMP/repo/data/Projects/Bandstation.prj"
printf '[START]\r\nLastProject=Demo\r\nLastProjectPath=C:\\Korvanta\\Projects\\\r\n[SCREEN]\r\nLogPixelX=120.00\r\n' \
  > "$TMP/repo/data/Surface.dat"
rm -f "$TMP/program.log"
PATH="$TMP/bin:$PATH" KORVANTA_PROGRAM_DIR="$TMP/prog" "$TMP/repo/scripts/run" Bandstation -nosplash >/dev/null
if ! grep -q "^started -nosplash$" "$TMP/program.log"; then echo "FAIL: program arguments:"; cat "$TMP/program.log"; fail=1; fi
if ! grep -q "LastProject=Bandstation" "$TMP/prog/Surface.dat" ||
  ! grep -q "LastProjectPath=$(cd "$TMP/prog" && pwd)/Projects/" "$TMP/prog/Surface.dat" ||
  ! grep -q "LogPixelX=120.00" "$TMP/prog/Surface.dat"; then
  echo "FAIL: Surface.dat:"; cat "$TMP/prog/Surface.dat"; fail=1
fi
# Anything else goes to the program as it is, and the last project stays.
rm -f "$TMP/program.log"
PATH="$TMP/bin:$PATH" KORVANTA_PROGRAM_DIR="$TMP/prog" "$TMP/repo/scripts/run" 'Band;station' >/dev/null
if ! grep -q "^started Band;station$" "$TMP/program.log"; then echo "FAIL: a name that is no project"; fail=1; fi
if ! grep -q "LastProject=Bandstation" "$TMP/prog/Surface.dat"; then echo "FAIL: Surface.dat changed"; fail=1; fi
exit $fail
