// The machine's registry-watch channel, which carries the event records of every
// process's registry calls to the watch driver's listener. Internal to the personality.
//
// It lives in the session folder:
//   registry-watch.sock     a Unix sequenced-packet socket that the listener accepts
//                           connections on: each process connects once and sends one
//                           record per packet, in the order of its calls. The socket file
//                           stays when its listener ends; its presence marks a machine
//                           where the watch has been started, so that only such machines
//                           pay for the reports.
//   registry-watch.session  the session in which the last listener started.
//   registry-watch.lock     the machine lock kRegistryWatchLock, held while a listener
//                           starts or stops and while a record is kept for replay, so that
//                           no record is kept while a listener takes them and none slips
//                           past a stopping one.
#pragma once
#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <string>

#include "kernel32/machine/machine.h"

namespace w95 {

inline constexpr const char* kRegistryWatchLock = "registry-watch";

// The largest record the channel carries; a larger one is kept for replay instead.
inline constexpr size_t kLargestChannelRecord = 256 * 1024;

// The replay keys below HKEY_LOCAL_MACHINE: records of the end of the last session (after
// its listener stopped or ended) and of the start of this one (before its first listener).
inline constexpr const char* kReplayShutKey = "RMLogShut";
inline constexpr const char* kReplayStartKey = "RMLogStart";

std::string RegistryWatchSocketPath(const Machine& machine);

// The socket address of a host path; false when the path is too long for one.
bool SocketAddressOf(const std::string& path, sockaddr_un& address, socklen_t& length);

// Notes the running session (or that none runs) as the current listener's; false with
// the errno when the note cannot be written.
bool RecordListenerSession(const Machine& machine, int& error);

// Where a record that no listener took is kept: kReplayShutKey when this session has had
// a listener, otherwise kReplayStartKey, also outside a session (Windows is not running:
// the next session's listener takes it first). Never null.
const char* ReplayKeyForUnheardRecords(const Machine& machine);

}  // namespace w95
