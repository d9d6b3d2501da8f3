// Packed downloads open the progress window, whose first text reaches
// fontconfig's cache, kept for the life of the process. Read by the leak
// checker of sanitizer builds, ignored otherwise.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
