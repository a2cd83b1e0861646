// Tessaly: a puzzle game of placing pieces and clearing rectangles.
#include "app/app.h"

int main() { return app::Main(); }
