// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table indexed by a kind. The kind is an enum class whose last enumerator is
// kCount; a table must be given exactly one row per kind, which the compiler
// checks, so a new kind cannot be added with a table left one row short.
// Standard headers only: the generators in tools/ compile the game's tables too.
#include <cstddef>
#include <type_traits>
#include <utility>

// The number of kinds of E.
template <typename E>
constexpr std::size_t enumcount() {
  static_assert(std::is_enum_v<E>, "a kind is an enum class");
  return static_cast<std::size_t>(E::kCount);
}

// The kind's number, as files and saved games store it.
template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
constexpr int number(E kind) {
  return static_cast<int>(kind);
}

// True when `n` names a kind of E; check before converting a number read from outside.
template <typename E>
constexpr bool validkind(int n) {
  return n >= 0 && static_cast<std::size_t>(n) < enumcount<E>();
}

// The kind of number `n`; `n` must pass validkind.
template <typename E>
constexpr E kindof(int n) {
  return static_cast<E>(n);
}

template <typename E, typename T>
class EnumArray {
 public:
  static constexpr std::size_t kSize = enumcount<E>();

  // EnumArray<Kind, Row> table({{...}, {...}}): rows in enum order.
  template <std::size_t N>
  constexpr EnumArray(const T (&rows)[N])  // NOLINT(google-explicit-constructor)
      : EnumArray(rows, std::make_index_sequence<N>{}) {
    static_assert(N == kSize, "one row per kind");
  }

  // A table whose row for each kind is f(kind): a column of another table.
  template <typename F>
  static constexpr EnumArray from(F f) {
    return EnumArray(f, std::make_index_sequence<kSize>{}, 0);
  }

  constexpr const T &operator[](E kind) const { return rows_[static_cast<std::size_t>(kind)]; }
  constexpr T &operator[](E kind) { return rows_[static_cast<std::size_t>(kind)]; }
  static constexpr std::size_t size() { return kSize; }
  constexpr const T *begin() const { return rows_; }
  constexpr const T *end() const { return rows_ + kSize; }

 private:
  template <std::size_t N, std::size_t... I>
  constexpr EnumArray(const T (&rows)[N], std::index_sequence<I...>) : rows_{rows[I]...} {}

  template <typename F, std::size_t... I>
  constexpr EnumArray(F f, std::index_sequence<I...>, int) : rows_{f(static_cast<E>(I))...} {}

  T rows_[kSize];
};

// Every kind of E in order, for range-for loops over a kind.
template <typename E>
class EnumRange {
 public:
  class iterator {
   public:
    constexpr explicit iterator(std::size_t at) : at_(at) {}
    constexpr E operator*() const { return static_cast<E>(at_); }
    constexpr iterator &operator++() {
      ++at_;
      return *this;
    }
    constexpr bool operator!=(const iterator &other) const { return at_ != other.at_; }

   private:
    std::size_t at_;
  };
  constexpr iterator begin() const { return iterator(0); }
  constexpr iterator end() const { return iterator(enumcount<E>()); }
};

template <typename E>
constexpr EnumRange<E> allkinds() {
  return {};
}
