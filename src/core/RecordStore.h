#pragma once
// The download's record lines: a fixed number of count that grows on demand,
// whose storage is made only for the count a download touches. A slot not
// yet written reads as an empty line. Made in chunks, so a store of 72,020
// count costs a few hundred bytes until records arrive.
#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zorv {

// The most record lines one download keeps.
inline constexpr int kRecordLineCapacity = 72020;

class RecordStore {
public:
    static constexpr std::size_t kChunk = 1024;
    using Chunk = std::array<std::string, kChunk>;

    explicit RecordStore(std::size_t count) { resize(count); }

    std::size_t size() const { return size_; }
    void resize(std::size_t count) {
        size_ = count;
        chunks_.resize((count + kChunk - 1) / kChunk);
    }

    std::string& operator[](std::size_t i) {
        auto& chunk = chunks_[i / kChunk];
        if (!chunk) chunk = std::make_unique<Chunk>();
        return (*chunk)[i % kChunk];
    }
    const std::string& operator[](std::size_t i) const {
        const auto& chunk = chunks_[i / kChunk];
        return chunk ? (*chunk)[i % kChunk] : Empty();
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        const_iterator() = default;
        const_iterator(const RecordStore* store, std::size_t i) : store_(store), i_(i) {}
        reference operator*() const { return (*store_)[i_]; }
        pointer operator->() const { return &(*store_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return i_ == other.i_ && store_ == other.store_; }

    private:
        const RecordStore* store_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace zorv
