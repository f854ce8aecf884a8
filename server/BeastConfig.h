// Included before any Boost.Asio header. Boost 1.74 turns Asio's C++20 coroutines on only for
// GCC, or for clang with libc++'s <experimental/coroutine>; clang 14 with libstdc++ has
// <coroutine> and supports them, so say so. Asio's awaitable also needs std::exchange, which
// its header does not include itself.
#pragma once

#include <coroutine>
#include <utility>

#ifndef BOOST_ASIO_HAS_CO_AWAIT
#define BOOST_ASIO_HAS_CO_AWAIT 1
#endif
#ifndef BOOST_ASIO_HAS_STD_COROUTINE
#define BOOST_ASIO_HAS_STD_COROUTINE 1
#endif
// Only the header-only parts of Boost.System are used.
#ifndef BOOST_ERROR_CODE_HEADER_ONLY
#define BOOST_ERROR_CODE_HEADER_ONLY 1
#endif
