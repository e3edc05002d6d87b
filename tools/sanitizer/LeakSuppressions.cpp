// Leaks inside the system libraries that SDL loads (D-Bus, X11, sound servers, font
// configuration) are theirs to fix; the leak checker reports only our own. SDL itself is not
// listed, so an SDL object that our code forgets to free is reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libfontconfig.so\n"
           "leak:libpulse.so\n"
           "leak:libpulsecommon\n"
           "leak:libasound.so\n"
           "leak:libGLX\n"
           "leak:libEGL\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n";
}

// Keep stderr to the program's own messages: tests read it.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
