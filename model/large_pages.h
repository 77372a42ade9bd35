// The allocator of the world's arrays. A small array comes from operator new as ever. An
// array of a megabyte and more (the event list of a long replay: 32,767 records) is
// placed on a boundary of 2 MiB inside a block from operator new and marked for the
// kernel's transparent huge pages, where the kernel offers them on request: its pages are
// then faulted in a few at a time instead of one for every 4 KiB, which a replay opened
// once pays in full. Elsewhere (no such advice, another system, the browser) it is an
// ordinary block.
//
// The advice covers the array's span rounded up to whole huge pages, as the kernel backs
// only a whole huge page inside the advised range: the event list of 1.5 MiB gets one huge
// page, as it would have 384 small ones otherwise. The block still comes from operator
// new, so whatever counts the program's memory counts it; the 2 MiB kept free for the
// alignment are never written, so they take no memory of the machine, and the tail of
// the last huge page is what a huge page costs.
#pragma once

// std
#include <cstddef>
#include <cstdint>
#include <new>

namespace quillmoor {

// Asks the kernel for huge pages on [begin, begin + bytes); nothing where it cannot.
void AdviseHugePages(void* begin, size_t bytes);

template <typename T>
class LargePageAllocator {
public:
    using value_type = T;

    LargePageAllocator() = default;
    template <typename U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t n)
    {
        if (n > (SIZE_MAX - 2 * kHugePage - kHeader) / sizeof(T))
            throw std::bad_alloc();
        const size_t bytes = n * sizeof(T);
        if (bytes < kLarge)
            return static_cast<T*>(::operator new(bytes));
        const size_t span = (bytes + kHugePage - 1) & ~(kHugePage - 1);
        char* block = static_cast<char*>(::operator new(span + kHugePage + kHeader));
        const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kHeader + kHugePage - 1) & ~(kHugePage - 1);
        char* array = block + (start - reinterpret_cast<uintptr_t>(block));
        // The block's own address, just before the array, for deallocate().
        reinterpret_cast<char**>(array)[-1] = block;
        AdviseHugePages(array, span);
        return reinterpret_cast<T*>(array);
    }

    void deallocate(T* p, size_t n) noexcept
    {
        if (n * sizeof(T) < kLarge)
            ::operator delete(p);
        else
            ::operator delete(reinterpret_cast<char**>(p)[-1]);
    }

    friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) { return true; }

private:
    static constexpr size_t kLarge = size_t{1} << 20;
    static constexpr size_t kHugePage = size_t{2} << 20;
    static constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(char*) ? alignof(std::max_align_t) : sizeof(char*);
};

}  // namespace quillmoor
