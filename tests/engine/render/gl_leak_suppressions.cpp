// Mesa's software renderer keeps allocations for the life of the process; the leak checker of
// sanitized builds would report them at exit. Our own code is not listed here.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa\n"
           "leak:libglapi\n"
           "leak:swrast_dri\n"
           "leak:libGLX_mesa\n"
           "leak:libdrm\n";
}
