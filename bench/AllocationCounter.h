#pragma once
// Counts heap allocations made through operator new in this process (the benchmark replaces the
// global allocation functions), so a benchmark can report allocations per unit of work.
#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}
