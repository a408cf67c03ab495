#include "common/storage.h"

#include <sys/mman.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <new>
#include <string>

namespace kit {
namespace {

constexpr std::size_t huge_page_size = 2 * 1024 * 1024;

// Linux grants allocations that it cannot back and kills the process that then uses them, so ask
// beforehand what is free and what the container allows. No limit where the system does not say.
std::uint64_t available_bytes() {
    std::uint64_t available = 0;
    std::ifstream meminfo("/proc/meminfo");
    for (std::string word; meminfo >> word;) {
        std::uint64_t kib = 0;
        if ((word == "MemAvailable:" || word == "SwapFree:") && meminfo >> kib) {
            available += 1024 * kib;
        }
    }
    if (available == 0) available = std::numeric_limits<std::uint64_t>::max();

    std::uint64_t container_limit = 0;
    if (std::ifstream("/sys/fs/cgroup/memory.max") >> container_limit) {
        available = std::min(available, container_limit);
    }
    return available;
}

// Faulting a picture in by small pages takes longer than reading it. Only a hint.
void prefer_huge_pages([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t size) {
#ifdef MADV_HUGEPAGE
    if (std::align(huge_page_size, huge_page_size, memory, size)) {
        ::madvise(memory, size - size % huge_page_size, MADV_HUGEPAGE);
    }
#endif
}

}  // namespace

void* allocate_zeroed(std::uint64_t count, std::size_t element_size) {
    if (count > std::numeric_limits<std::size_t>::max() / element_size) throw std::bad_alloc();
    const std::size_t size = std::max<std::size_t>(count * element_size, 1);
    if (size > huge_page_size && size > available_bytes()) throw std::bad_alloc();
    void* memory = std::calloc(size, 1);
    if (memory == nullptr) throw std::bad_alloc();
    prefer_huge_pages(memory, size);
    return memory;
}

}  // namespace kit
