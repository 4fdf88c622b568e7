// Text storage that cannot be had (memory exhausted, or a length beyond what a text can hold)
// ends the run with the failure "Out of string space" at the call site that needed it. The
// console's own operations that make texts run their work through this; the application may
// wrap its own text joins in it too.
#pragma once

#include <new>
#include <stdexcept>
#include <utility>

#include "console/console.h"

namespace console {

template <typename Body>
decltype(auto) WithStringSpace(ConsoleState& console, Where where, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {}
  Fail(console, "Out of string space", where);
}

}  // namespace console
