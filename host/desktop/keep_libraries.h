#pragma once
// Keeps every shared library that is loaded now loaded until the process ends.
//
// Mesa's GL libraries leave some memory behind each time SDL unloads them with its last GL
// window; once unloaded, the leak checker of sanitizer builds reports it from "unknown modules"
// and fails the run. The libraries would be unmapped at exit a moment later anyway.
void keepLoadedLibraries();
