#!/usr/bin/env bash
# The main job on a bundled sample machine: makes a sample Windows 95 machine and shows
# what it holds. Called by ./run demo with the build folder.
set -euo pipefail
build=${1:-build}
w95="$build/bin/w95"
root="$build/demo-machine"

section() { printf '\n== %s\n' "$*"; }

rm -rf "$root"
"$w95" create "$root" --sample --cdrom
section "A sample Windows 95 machine in $root"
cat "$root/machine.ini" | tr -d '\r'
section "Its drive C:"
(cd "$root/C" && find . -mindepth 1 | sort | sed 's|^\./|C:\\|; s|/|\\|g')
for file in CONFIG.SYS AUTOEXEC.BAT; do
  section "C:\\$file"
  tr -d '\r' < "$root/C/$file"
done
section "C:\\WINDOWS\\WIN.INI (first lines)"
tr -d '\r' < "$root/C/WINDOWS/WIN.INI" | head -n 12
section "The registry: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion"
"$w95" reg "$root" export 'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion' | tr -d '\r'
if [ -f "$build/suite/_ROMGRAB.EXE" ] && command -v dosbox >/dev/null; then
  section "The video BIOS dump tool, run in DOS on the machine"
  mkdir -p "$root/C/UTILS"
  cp "$build/suite/_ROMGRAB.EXE" "$root/C/UTILS/"
  "$w95" run "$root" --cd 'C:\UTILS' 'C:\UTILS\_ROMGRAB.EXE'
  echo "C:\\UTILS\\DMMBIOSX: $(stat -c %s "$root/C/UTILS/DMMBIOSX") bytes, starting with:"
  od -A x -t x1 -N 32 "$root/C/UTILS/DMMBIOSX"
fi
