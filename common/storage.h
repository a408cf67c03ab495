// Storage whose size comes from a file's header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace kit {

// Zeroed memory for `count` elements, to be released with free(). Throws std::bad_alloc when the
// size overflows or is more than the system has available.
void* allocate_zeroed(std::uint64_t count, std::size_t element_size);

// A table of rows, zero at start. Rows that are never touched take up no memory.
template <class Element>
class Plane {
public:
    Plane(std::uint32_t rows, std::uint32_t row_length)
        : row_length_(row_length),
          elements_(static_cast<Element*>(
              allocate_zeroed(std::uint64_t{rows} * row_length, sizeof(Element)))) {}

    std::span<Element> operator[](std::size_t row) {
        return {elements_.get() + row * row_length_, row_length_};
    }
    std::span<const Element> operator[](std::size_t row) const {
        return {elements_.get() + row * row_length_, row_length_};
    }

private:
    struct Free {
        void operator()(void* memory) const { std::free(memory); }
    };

    std::size_t row_length_;
    std::unique_ptr<Element, Free> elements_;
};

}  // namespace kit
