// Must not compile: "ŝ" has no code in code page 437.
#include "platform/cp437.h"

using namespace cp437::literals;
int main() { return static_cast<int>("coût ŝ"_cp437.size()); }
