// Counts the program's C++ allocations (operator new), to show that a steady frame makes none.
#pragma once

#include <cstdint>

namespace budget {

// Calls of any operator new since the program started.
uint64_t CppAllocations();

}  // namespace budget
