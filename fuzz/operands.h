// A fuzz input read a byte at a time, as operations and their operands; past its end every
// byte reads as zero, so an operation cut short still has all its operands.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

class Operands {
 public:
  Operands(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzz
