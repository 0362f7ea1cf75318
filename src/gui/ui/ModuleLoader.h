#pragma once

#include <QString>
#include <QtGlobal>

// The program's modules: parts with libraries of their own that a start-up should not load (Live
// Results' server, printing), each a shared library with one function that gives its table of
// functions. A module is looked for where the package installs it beside the program, then in the
// build tree the program was built in. An installed program never loads code from the folder it
// was built in, which may since belong to anyone.

// The function of that name in the module of that name ("quillfen_live", without the file's
// suffix), which stays loaded for the rest of the run. Nothing when the module cannot be loaded,
// with the reason.
QFunctionPointer moduleFunction(const char *moduleName, const char *functionName, QString &error);

// The module's table of functions, which its entry function of that name gives: loaded the first
// time it is asked for and kept for the rest of the run. Nothing when it cannot be loaded, with the
// reason; it is looked for again at the next asking.
template<typename Module> const Module *moduleTable(const char *moduleName, const char *entryName, QString &error)
{
    static const Module *loaded = nullptr;
    if (!loaded) {
        using Entry = const Module *(*)();
        const auto entry = reinterpret_cast<Entry>(moduleFunction(moduleName, entryName, error));
        loaded = entry ? entry() : nullptr;
    }
    return loaded;
}
