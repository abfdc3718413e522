// Laid out against the root .clang-format on purpose: the format check must name this file.
int   crowded( int a ){return a;}
