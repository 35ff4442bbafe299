// Sanitizer settings of the mask runtime tests.

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps a small cache it never frees; Kivrano's own allocations are still checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif
