// Tessaly: a puzzle game of placing pieces and clearing rectangles.
#include "app/app.h"

int main(int argc, char** argv) { return app::Main(argc, argv); }
