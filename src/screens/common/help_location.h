#pragma once
// Where tulvex and the library browser look for their help file when the current directory has
// none.

// Sets the help directories: PREFIX/share/tulvex beside the installed program (found from the
// program's own location), then, for a program built with TULVEX_SOURCE_DATA_DIR (the build
// tree's), the data folder of the source tree it was built from.
void FindHelpBesideTheProgram();
