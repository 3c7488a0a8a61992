#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace orvek {

/// Why something was not done, in the words and under the caption that the user is shown.
struct Refusal {
  std::string text;
  std::string caption = "Information";

  bool operator==(const Refusal&) const = default;
};

/// A refusal because something went wrong, rather than because a rule forbids it.
inline Refusal Failure(std::string text) { return {std::move(text), "Error"}; }

/// A refusal with nothing left to say: the user cancelled, or has been told already.
inline Refusal Cancelled() { return {}; }

/// Success (`return {};`) or a refusal.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Refusal refusal) : refusal_(std::move(refusal)) {}

  explicit operator bool() const { return !refusal_; }

  /// Only for a status that is false.
  const Refusal& Why() const { return refusal_.value(); }

 private:
  std::optional<Refusal> refusal_;
};

/// A value or a refusal.
template <typename T>
class [[nodiscard]] Result {
 public:
  template <typename U = T>
  requires std::convertible_to<U, T> &&
      (!std::same_as<std::remove_cvref_t<U>, Refusal>)Result(U&& value)
      : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  Result(Refusal refusal) : state_(std::in_place_index<1>, std::move(refusal)) {}

  explicit operator bool() const { return state_.index() == 0; }
  operator Status() const { return *this ? Status() : Status(Why()); }

  T& operator*() & { return std::get<0>(state_); }
  const T& operator*() const& { return std::get<0>(state_); }
  T operator*() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }

  T ValueOr(T fallback) const& { return *this ? **this : std::move(fallback); }

  /// Only for a result that is false.
  const Refusal& Why() const { return std::get<1>(state_); }

 private:
  std::variant<T, Refusal> state_;
};

}  // namespace orvek

/// Returns the refusal of a Status or a Result to the caller.
#define ORVEK_TRY(...)                                         \
  do {                                                         \
    if (const auto& orvekTried = (__VA_ARGS__); !orvekTried) { \
      return orvekTried.Why();                                 \
    }                                                          \
  } while (false)
