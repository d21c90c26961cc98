#pragma once
// The coroutine library types, from <coroutine> where the standard library has it. libc++ 14 (the
// web build's) still keeps them in <experimental/coroutine>, which its clang accepts for C++20
// coroutines too. Code names them through sg::co.
#if __has_include(<coroutine>)
#include <coroutine>
namespace sg::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace sg::co
#else
#include <experimental/coroutine>
namespace sg::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sg::co
#endif
