// Arrays of plain numbers too large to be worth writing twice, such as the n×n tables of the
// navigation data: made without initialising their elements, and backed by huge pages where the
// system allows, which saves most of the page faults and translation misses of a big table.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace korv {

// Asks for huge pages on the memory of an allocation of the given size, when it is large enough
// for them to help; the allocation works the same without them.
void* allocate_large(std::size_t bytes);

// A fixed-size array of trivial elements on storage from allocate_large; move only.
template <typename T> class LargeArray {
  static_assert(std::is_trivial_v<T>, "a large array holds plain numbers");

public:
  LargeArray() = default;
  // The elements are left uninitialised: the caller writes every one before reading it.
  explicit LargeArray(std::size_t size) : m_data(static_cast<T*>(allocate_large(size * sizeof(T)))), m_size(size) {}
  LargeArray(std::size_t size, T value) : LargeArray(size) {
    for (std::size_t i = 0; i < size; ++i)
      m_data[i] = value;
  }

  std::size_t size() const { return m_size; }
  T* data() { return m_data.get(); }
  const T* data() const { return m_data.get(); }
  T& operator[](std::size_t i) { return m_data[i]; }
  const T& operator[](std::size_t i) const { return m_data[i]; }
  T* begin() { return data(); }
  T* end() { return data() + m_size; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + m_size; }

private:
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };

  std::unique_ptr<T[], Free> m_data;
  std::size_t m_size = 0;
};

} // namespace korv
