// The snapshot browser's questions, asked as the suite's message box (through the UI
// backend, which shows or answers it) unless the user answered them all beforehand.
#pragma once
#include <win32/types.h>

// The buttons of a question; the box shows Proceed as OK.
enum CONFIRM_BUTTONS { CONFIRM_OK_CANCEL, CONFIRM_PROCEED_CANCEL };

// TRUE when the user chose OK (or Proceed) in the confirmation box ("Timeloom -
// Confirm") that asks message uMessage of the suite's message file, or answered every
// question with --yes. FALSE for Cancel; also, after telling the user, when the message
// cannot be read, for the browser then asks nothing and does nothing.
BOOL ConfirmWithUser(UINT uMessage, CONFIRM_BUTTONS buttons, BOOL bAssumeYes);
