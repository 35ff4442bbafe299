// What CUPS says about a print queue and about the last job this thread handed to it: the check
// a print run makes before it starts, and the answer to the job that Qt's print engine submits
// when a document ends (Qt itself does not pass a refusal on).
#pragma once

#include "print/print_backend.h"

#include <string>

namespace kivrano {

// The queue's state from the spooler: missing, stopped (disabled), rejecting jobs, or ready.
// `name` may carry an instance ("queue/instance").
PrinterStatus CupsQueueStatus(const std::string& name);

// True when the spooler refused the last request this thread made (for a document just ended:
// the job was not accepted).
bool CupsRefusedLastRequest();

}  // namespace kivrano
