#!/usr/bin/env bash
# The main job on a bundled sample machine: makes a sample Windows 95 machine, installs
# the suite, starts Windows, uses the suite's programs and shuts Windows down again.
# Called by ./run demo with the build folder.
set -euo pipefail
build=${1:-build}
w95="$build/bin/w95"
root="$build/demo-machine"

section() { printf '\n== %s\n' "$*"; }
timeloom() { "$w95" run "$root" 'C:\PROGRA~1\MENDWELL\TIMELOOM.EXE' "$@"; }

[ -f "$root/session/leader" ] && "$w95" shutdown "$root" --force >/dev/null 2>&1 || true
rm -rf "$root"
"$w95" create "$root" --sample --cdrom
section "A sample Windows 95 machine in $root"
tr -d '\r' < "$root/machine.ini"
for file in CONFIG.SYS AUTOEXEC.BAT; do
  section "C:\\$file"
  tr -d '\r' < "$root/C/$file"
done
section "C:\\WINDOWS\\WIN.INI (first lines)"
tr -d '\r' < "$root/C/WINDOWS/WIN.INI" | head -n 12
section "The registry: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion"
"$w95" reg "$root" export 'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion' | tr -d '\r'

section "Installing the suite"
"$w95" install "$root"
"$w95" reg "$root" set 'HKLM\SOFTWARE\Halcyra Inc\Installed' InstallPath 'C:\Program Files\Mendwell'
mkdir -p "$root/C/Program Files/Mendwell/Advisor"
: > "$root/C/Program Files/Mendwell/Advisor/KP_TIMELOOM.HLP"
(cd "$root/C" && find "Program Files" -maxdepth 2 | sort | sed 's|^|C:\\|; s|/|\\|g')

section "Starting Windows: the first boot prepares the snapshot data (QVINIT32.EXE)"
"$w95" boot "$root"
"$w95" status "$root"
timeloom list

section "Editing WIN.INI and SYSTEM.INI"
ini_set() {  # ini_set FILE SECTION LINE: the line goes first into the section
  sed -i "s/^\[$2\]\(\r\?\)\$/&\n$3\1/" "$1"
}
ini_set "$root/C/WINDOWS/WIN.INI" windows 'Beep=yes'
ini_set "$root/C/WINDOWS/SYSTEM.INI" 386Enh 'MinTimeSlice=40'
echo "WIN.INI [windows] Beep=yes; SYSTEM.INI [386Enh] MinTimeSlice=40"

section "Taking a snapshot, and the snapshot history"
timeloom take
timeloom list
section "What snapshot 1 holds, against the files now"
timeloom show 1
section "The change of WIN.INI since snapshot 1"
timeloom diff 1 WIN.INI | grep -v '^  '
section "The change of SYSTEM.INI since snapshot 1"
timeloom diff 1 SYSTEM.INI | grep -v '^  '

section "A program changes the registry while the monitor (QVANEM32.EXE) listens"
"$w95" reg "$root" set 'HKLM\SOFTWARE\Halcyra Inc\Demo' Colour blue
section "Shutting Windows down: the monitor takes its snapshot of the session's changes"
"$w95" shutdown "$root"
"$w95" boot "$root" >/dev/null
timeloom list
section "The registry change in the shutdown snapshot"
timeloom diff 3 'Windows Registry'

# A restore restarts Windows: the program asking for it is ended with the session.
wait_for_boot() {  # wait_for_boot N: until the session runs its Nth boot and is idle
  for _ in $(seq 100); do
    "$w95" status "$root" 2>/dev/null | grep -q "boot $1)" && ! pending_restore && return 0
    sleep 0.2
  done
  echo "Windows did not come back for boot $1" >&2
  return 1
}
pending_restore() { [ -f "$root/C/Program Files/Mendwell/Data/QVRSTART.DAT" ]; }
# The session's journal lines of the restart (their date and time cut), and what the
# programs it started printed.
show_restart() {
  grep -E 'restart asked|boot [0-9]+ of|WIN.INI run|^Finished' "$root/session/session.log" | tail -n "$1" |
    sed -E 's/^[0-9-]+ [0-9:]+ \[[0-9]+\] //'
}

section "Restoring WIN.INI of snapshot 1: the file comes back, then Windows restarts"
timeloom --yes restore 1 WIN.INI || true
tail -n 1 "$root/session/ui.log"
wait_for_boot 2
show_restart 2
echo "WIN.INI [windows] now: $(tr -d '\r' < "$root/C/WINDOWS/WIN.INI" | sed -n '/^\[windows\]/,/^$/p' | tr '\n' ' ')"

section "Restoring the registry of snapshot 1 across a restart"
timeloom --yes restore 1 'Windows Registry' || true
wait_for_boot 3
show_restart 4
echo "The registry key of the change is gone again:"
"$w95" reg "$root" query 'HKLM\SOFTWARE\Halcyra Inc\Demo' 2>&1 || true
timeloom list

section "Opening help topic 1203 of the suite's help with HELPLAUNCH.EXE"
"$w95" run "$root" 'C:\PROGRA~1\MENDWELL\HELPLAUNCH.EXE' KP_ 1203 TIMELOOM
grep 'WinHelp' "$root/session/ui.log" | tail -n 1

if command -v dosbox >/dev/null; then
  section "The video BIOS dump tool, run in DOS on the machine"
  "$w95" run "$root" --cd 'C:\PROGRA~1\MENDWELL' 'C:\PROGRA~1\MENDWELL\_ROMGRAB.EXE'
  echo "C:\\PROGRA~1\\MENDWELL\\DMMBIOSX: $(stat -c %s "$root/C/Program Files/Mendwell/DMMBIOSX") bytes, starting with:"
  od -A x -t x1 -N 32 "$root/C/Program Files/Mendwell/DMMBIOSX"
fi

section "Shutting Windows down"
"$w95" shutdown "$root"
"$w95" status "$root" || true
