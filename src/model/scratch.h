// A per-call work array that lives on the stack for small mixtures and on the heap only when
// a mixture has more components than the inline capacity.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace conductivity_model {

template <typename T, std::size_t InlineCapacity>
class ScratchArray {
public:
    explicit ScratchArray(std::size_t size) {
        if (size > InlineCapacity) heap_.resize(size);
        data_ = size > InlineCapacity ? heap_.data() : inline_.data();
    }
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    T& operator[](std::size_t index) { return data_[index]; }

private:
    std::array<T, InlineCapacity> inline_;
    std::vector<T> heap_;
    T* data_;
};

}  // namespace conductivity_model
