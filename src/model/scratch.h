// A per-call work array that lives on the stack for small mixtures and on the heap only when
// a mixture has more components than the inline capacity.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

template <typename T, std::size_t InlineCapacity>
class ScratchArray {
public:
    explicit ScratchArray(std::size_t size) : size_(size) {
        if (size_ > InlineCapacity) heap_.resize(size_);
    }
    T& operator[](std::size_t index) {
        return size_ > InlineCapacity ? heap_[index] : inline_[index];
    }

private:
    std::size_t size_;
    std::array<T, InlineCapacity> inline_;
    std::vector<T> heap_;
};
