// VQVANED.VXD, the registry-watch driver: it reports the registry calls of every process
// of the machine to the one program that loaded it (the monitor, QVANEM32), and keeps
// them in the registry while no such program listens.
//
// Loading. The monitor opens the driver with CreateFileA on \\.\ followed by the short
// path of its program directory and \VQVANED.VXD; the personality loads the module into
// the monitor's process and calls VxDControl (win32/vxd.h). Closing the handle opened with
// FILE_FLAG_DELETE_ON_CLOSE unloads it.
//
// How the events travel. ADVAPI32 builds the driver's event record of every successful
// registry call in the process that makes it (registry/registry_event_record.h) and
// sends it as one packet over the process's connection to the machine's registry-watch
// channel, ROOT/session/registry-watch.sock (registry/registry_watch_channel.h): each
// process connects once, and its records arrive in the order of its calls. While loaded, the driver listens on that
// channel on a thread of its own: each record is copied into a block of its own and queued with QueueUserAPC to the
// thread that registered, the block's address as the argument. The block stays the monitor's until it is released. A
// report never waits for the monitor's thread; it waits at most 200 ms for room in its connection (a megabyte), and a
// record that finds none, or is larger than 256 KiB, is kept for replay instead.
//
// When the driver side is active. The driver's first load on a machine makes the
// channel; from then on every process of that machine reports (a machine where the
// driver never ran has no channel and pays one look for its file per call). Records
// reach a listening driver whether or not a session runs. A record that no driver takes
// is kept for replay by the process that made the call:
//   HKEY_LOCAL_MACHINE\RMLogStart  while no session runs (Windows is not running), and in
//                                  a session whose monitor has not loaded the driver yet
//                                  (boot, RunOnce, the programs started before it);
//   HKEY_LOCAL_MACHINE\RMLogShut   in a session whose monitor has stopped it
//                                  (IOCTL_VADIDI_STOP) or ended.
// A restart is a new session. Each key holds sub-keys "1", "2", ... of up to 64 binary
// values "Log1", "Log2", ... (registry/registry_replay_log.h), so that the monitor's replay
// (sub-key i from 1, values Log1 to LogN, then the key deleted) sees them in order. The
// registry calls that keep them are not reported themselves.
//
// The monitor's own process reports nothing while the driver is loaded: its registry
// calls are the watch's bookkeeping (the replay, the shutdown snapshot after STOP).
//
// Control codes (DeviceIoControl). Addresses travel as pointer-sized values: the four
// bytes of the 32-bit system are eight here.
//   IOCTL_VADIDI_SET_CALLBACK   in: the address of the event routine (a PAPCFUNC); out:
//                               4 bytes, 1. From now on each record is queued to the
//                               calling thread. Records that came before wait until
//                               then. A second call moves reporting to its thread.
//   IOCTL_VADIDI_RELEASE_EVENT  in: the address of a record; the driver frees it.
//                               ERROR_INVALID_PARAMETER for an address it did not give.
//   IOCTL_VADIDI_STOP           no more records are queued; those the driver still held
//                               and those still in the channel are kept as when no
//                               monitor listens (under RMLogShut in a session), and so
//                               are all later ones. A second stop does nothing.
//   IOCTL_VADIDI_ENABLE         in: 4 bytes, 0 suspends reporting, anything else resumes
//                               it; out: 4 bytes, the state before (1 reporting).
//                               While suspended (and before registration) records are
//                               held in order, none is lost; resuming queues them.
// Other codes fail with ERROR_NOT_SUPPORTED; a stopped driver refuses SET_CALLBACK with
// ERROR_INVALID_FUNCTION; a second monitor on the machine cannot load the driver
// (ERROR_SHARING_VIOLATION).
//
// Control codes: VqvanedControl.h. Record layout: win32/registry_watch.h (codes 10 to 17, 32-bit
// little-endian fields, offsets from the record's start, zero-terminated texts).
//
// Not kept: records still in the channel or held by the driver when the monitor's
// process ends without IOCTL_VADIDI_STOP; calls that failed (they changed nothing).
#pragma once
#include <win32/registry_watch.h>

#include "VqvanedControl.h"
#include <win32/types.h>
