// vedrik-import: the import helper. Reads one model file with the model
// library and writes its triangles to stdout in the stream of
// triangle_wire.h, for the program that started it (import_helper.h).
#include "import/assimp_import.h"
#include "import/import_helper.h"

int main(int argc, char** argv) { return vedrik::io::runImportHelper(argc, argv, vedrik::io::importWithAssimp); }
