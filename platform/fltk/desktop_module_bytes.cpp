// The desktop module (built as its own shared object) carried inside the
// program as read-only bytes, for desktop_platform.cpp to load when there is a
// display. SCENARIO_DESKTOP_MODULE_PATH names the built module.

// clang-format off
asm(".pushsection .rodata\n"
    ".balign 64\n"
    ".globl scenario_desktop_module_begin\n"
    ".hidden scenario_desktop_module_begin\n"
    "scenario_desktop_module_begin:\n"
    ".incbin \"" SCENARIO_DESKTOP_MODULE_PATH "\"\n"
    ".globl scenario_desktop_module_end\n"
    ".hidden scenario_desktop_module_end\n"
    "scenario_desktop_module_end:\n"
    ".popsection\n");
// clang-format on
