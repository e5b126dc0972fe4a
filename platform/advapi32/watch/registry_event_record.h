// The registry-watch driver's record of one registry call, in the layout its listener
// reads. Internal to the personality: the reporter builds records, the driver queues them
// and the replay keys keep them.
//
// Every field is 32-bit little-endian. Offsets count bytes from the record's start and
// lead to zero-terminated texts or to data inside the record; an offset of 0 means
// absent. Texts and data follow the fields in the order of the fields that name them,
// each followed by one zero byte, so that even an empty data block lies inside the record.
//
// The layout is that of win32/registry_watch.h.
//
// An open or create of a named sub-key directly below HKEY_DYN_DATA is a DynKey record
// (17). A value name or sub-key of "" is absent (offset 0): the default value, or the key
// itself.
#pragma once
#include <optional>
#include <vector>

#include <win32/registry_watch.h>
#include <win32/types.h>
#include "advapi32/watch/registry_events.h"

namespace w95 {

// The record of a call; none for a call that failed, as it changed nothing and gave no
// handle.
std::optional<std::vector<BYTE>> BuildRegistryEventRecord(const RegistryEvent& event);

}  // namespace w95
