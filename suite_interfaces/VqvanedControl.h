// The control codes of the registry-watch driver VQVANED.VXD, as the driver and the
// monitor that drives it use them (DeviceIoControl). Its records are <win32/registry_watch.h>.
#pragma once

#define IOCTL_VADIDI_SET_CALLBACK 0x8100   // in: the event routine's address; out: nonzero when registered
#define IOCTL_VADIDI_RELEASE_EVENT 0x8101  // in: the address of a processed record
#define IOCTL_VADIDI_STOP 0x8102           // no more records
#define IOCTL_VADIDI_ENABLE 0x8103         // in: 0 suspends reporting, 1 resumes it
