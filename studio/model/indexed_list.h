// Identities that outlive reordering, and the ordered lists that own what they name.
#pragma once

#include <algorithm>
#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

namespace orvek::model {

/// Names one element of a project for as long as it exists. The zero id names nothing, so a
/// reference that is not set is simply `{}`.
template <typename Kind>
struct Id {
  std::uint32_t value = 0;

  constexpr explicit operator bool() const { return value != 0; }
  constexpr auto operator<=>(const Id&) const = default;
};

/// Elements in an order that the owner keeps, each found by its id in constant time. An element
/// keeps its address and id while it is in the list, however the list is reordered. Ids are
/// unique among all elements of a type that the program makes, so that two lists (the blocks of
/// two nodes) never share one, and a copy of a list keeps them.
template <typename T>
class IndexedList {
 public:
  using IdType = decltype(T::id);

  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    Iterator() = default;
    explicit Iterator(typename std::vector<std::unique_ptr<T>>::const_iterator at) : at_(at) {}

    T& operator*() const { return **at_; }
    T* operator->() const { return at_->get(); }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) { return Iterator(at_++); }
    Iterator& operator--() {
      --at_;
      return *this;
    }
    Iterator& operator+=(difference_type n) {
      at_ += n;
      return *this;
    }
    Iterator operator+(difference_type n) const { return Iterator(at_ + n); }
    difference_type operator-(const Iterator& other) const { return at_ - other.at_; }
    T& operator[](difference_type n) const { return *at_[n]; }
    bool operator==(const Iterator&) const = default;
    auto operator<=>(const Iterator&) const = default;

   private:
    typename std::vector<std::unique_ptr<T>>::const_iterator at_;
  };

  IndexedList() = default;
  IndexedList(IndexedList&&) noexcept = default;
  IndexedList& operator=(IndexedList&&) noexcept = default;

  /// A copy gives each element a copy with the same id.
  IndexedList(const IndexedList& other) {
    for (const T& element : other) Adopt(std::make_unique<T>(element), end());
  }
  IndexedList& operator=(const IndexedList& other) {
    if (this != &other) *this = IndexedList(other);
    return *this;
  }

  std::size_t size() const { return elements_.size(); }
  bool empty() const { return elements_.empty(); }
  Iterator begin() const { return Iterator(elements_.begin()); }
  Iterator end() const { return Iterator(elements_.end()); }
  T& front() const { return *elements_.front(); }
  T& back() const { return *elements_.back(); }
  T& operator[](std::size_t index) const { return *elements_[index]; }

  /// Null for an id that is not (or no longer) in the list.
  T* Find(IdType id) const {
    const auto found = byId_.find(id.value);
    return found == byId_.end() ? nullptr : found->second;
  }
  bool Contains(IdType id) const { return byId_.contains(id.value); }

  /// The position of an element counted from 0, or `size()` when it is not in the list.
  std::size_t PositionOf(IdType id) const {
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      if (elements_[i]->id == id) return i;
    }
    return elements_.size();
  }

  /// Inserts before `position` and gives the element a new id unless it has one that is free.
  T& Insert(Iterator position, T element) {
    return Adopt(std::make_unique<T>(std::move(element)), position);
  }
  T& Append(T element) { return Insert(end(), std::move(element)); }

  /// Takes the element out. Its id is not given to another.
  std::unique_ptr<T> Take(IdType id) {
    const std::size_t at = PositionOf(id);
    if (at == elements_.size()) return nullptr;
    std::unique_ptr<T> taken = std::move(elements_[at]);
    elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(at));
    byId_.erase(id.value);
    return taken;
  }
  bool Erase(IdType id) { return Take(id) != nullptr; }

  /// Inserts an element that was taken out, keeping its id.
  T& Reinsert(Iterator position, std::unique_ptr<T> element) {
    return Adopt(std::move(element), position);
  }

  /// Reorders the elements; equal ones keep their order.
  template <typename Less>
  void StableSort(Less less) {
    std::stable_sort(elements_.begin(), elements_.end(),
                     [&](const auto& a, const auto& b) { return less(*a, *b); });
  }

  /// The first position before which `element` goes so that it follows every element that does
  /// not come after it. `less(a, b)` says that a comes before b.
  template <typename Less>
  Iterator UpperBound(const T& element, Less less) const {
    return Iterator(std::upper_bound(elements_.begin(), elements_.end(), element,
                                     [&](const T& a, const auto& b) { return less(a, *b); }));
  }

  void clear() {
    elements_.clear();
    byId_.clear();
  }

 private:
  static std::uint32_t NewId() {
    static std::atomic<std::uint32_t> last = 0;
    return ++last;
  }

  T& Adopt(std::unique_ptr<T> element, Iterator position) {
    if (!element->id || byId_.contains(element->id.value)) element->id = IdType{NewId()};
    const auto offset = position - begin();
    T& adopted = *element;
    byId_[adopted.id.value] = &adopted;
    elements_.insert(elements_.begin() + offset, std::move(element));
    return adopted;
  }

  std::vector<std::unique_ptr<T>> elements_;
  std::unordered_map<std::uint32_t, T*> byId_;
};

}  // namespace orvek::model
