// Fontconfig keeps a cache of its own for the life of the process; Qt's font
// database reaches it when the first text is measured. Read by the leak
// checker of sanitizer builds, ignored otherwise.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
