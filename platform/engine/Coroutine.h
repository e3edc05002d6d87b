#pragma once

// C++20 coroutines under their standard names. Some C++ libraries (the web build's) still
// keep them in std::experimental; the compiler finds them through std either way.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
