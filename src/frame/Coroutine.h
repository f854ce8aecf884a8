// Picks the C++20 coroutine header: the standard one, or the experimental one that the browser
// toolchain's standard library still ships. Everything else spells `coro::`.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace hg::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace hg::coro
#else
#include <experimental/coroutine>
namespace hg::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hg::coro
#endif
