// Must compile: every character of the literal is in code page 437.
#include "platform/cp437.h"

using namespace cp437::literals;
static_assert("Théorème ─ ═"_cp437.size() == 12);
int main() { return 0; }
