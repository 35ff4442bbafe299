// Queue state and job answers through libcups.
#include "print/cups_queue.h"

#include <cstring>
#include <cups/cups.h>

namespace kivrano {

namespace {

constexpr const char* kPrinterStateStopped = "5";  // IPP printer-state "stopped"

}  // namespace

PrinterStatus CupsQueueStatus(const std::string& name)
{
    if (name.empty())
        return PrinterStatus::kMissing;
    const std::string::size_type slash = name.find('/');
    const std::string queue = name.substr(0, slash);
    const std::string instance =
        slash == std::string::npos ? std::string() : name.substr(slash + 1);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(),
                                         instance.empty() ? nullptr : instance.c_str());
    if (dest == nullptr)
        return PrinterStatus::kMissing;
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    PrinterStatus status = PrinterStatus::kReady;
    if (accepting != nullptr && std::strcmp(accepting, "false") == 0)
        status = PrinterStatus::kRejecting;
    else if (state != nullptr && std::strcmp(state, kPrinterStateStopped) == 0)
        status = PrinterStatus::kStopped;
    cupsFreeDests(1, dest);
    return status;
}

bool CupsRefusedLastRequest()
{
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

}  // namespace kivrano
