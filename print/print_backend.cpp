// Selection of the printer layer: the installed backend or the Qt one.
#include "print/print_backend.h"

#include "print/qt_print_backend.h"

#include <atomic>

namespace kivrano {

namespace {

std::atomic<PrintBackend*> installed{nullptr};

}  // namespace

PrintBackend& PrintBackendInUse()
{
    if (PrintBackend* backend = installed.load())
        return *backend;
    static QtPrintBackend qt_backend;
    return qt_backend;
}

void SetPrintBackend(PrintBackend* backend)
{
    installed.store(backend);
}

}  // namespace kivrano
