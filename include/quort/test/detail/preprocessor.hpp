/*
 * Counting works by position: the list is pushed in front of a descending row of numbers, and the
 * number that lands in a fixed slot is the count. Enumeration pastes that count onto a prefix to
 * pick one of the numbered macros, which then hand the shortened list down one number at a time.
 * Removing parentheses is independent of both and relies on a marker token that is pasted away at
 * the end.
 */
#ifndef QUORT_TEST_DETAIL_PREPROCESSOR_HPP
#define QUORT_TEST_DETAIL_PREPROCESSOR_HPP

// Preprocessor helpers of the data and typed test cases: counting a list of
// macro arguments, applying a macro to each, and taking the parentheses off
// an argument that has them. Lists hold at most 32 arguments.

#define QUORT_PP_CAT_I_(a, b) a##b
// The extra level lets a and b expand before they are pasted; pasting directly would join the
// unexpanded name QUORT_PP_COUNT_ to the prefix instead of its number.
#define QUORT_PP_CAT_(a, b) QUORT_PP_CAT_I_(a, b)

// The number of arguments, 1 to 32.
#define QUORT_PP_COUNT_(...)                                                                                           \
    QUORT_PP_COUNT_I_(__VA_ARGS__, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, \
                      11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, )
// With a, b, c the numbers 32 to 4 fill _4 to _32, so n is 3. An empty list still counts as 1, and
// with 33 arguments n would be the last of them, not a number.
#define QUORT_PP_COUNT_I_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20,   \
                          _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, n, ...)                          \
    n

// m(a1), m(a2), ... for the arguments a1, a2, ...
#define QUORT_PP_ENUM_(m, ...) QUORT_PP_CAT_(QUORT_PP_ENUM_, QUORT_PP_COUNT_(__VA_ARGS__))(m, __VA_ARGS__)
// Ends the chain without a trailing comma. Each length needs its own macro because a macro is not
// expanded again inside its own expansion. Raising the limit means extending this chain together
// with the numbers and parameters of the count.
#define QUORT_PP_ENUM_1(m, x) m(x)
#define QUORT_PP_ENUM_2(m, x, ...) m(x), QUORT_PP_ENUM_1(m, __VA_ARGS__)
#define QUORT_PP_ENUM_3(m, x, ...) m(x), QUORT_PP_ENUM_2(m, __VA_ARGS__)
#define QUORT_PP_ENUM_4(m, x, ...) m(x), QUORT_PP_ENUM_3(m, __VA_ARGS__)
#define QUORT_PP_ENUM_5(m, x, ...) m(x), QUORT_PP_ENUM_4(m, __VA_ARGS__)
#define QUORT_PP_ENUM_6(m, x, ...) m(x), QUORT_PP_ENUM_5(m, __VA_ARGS__)
#define QUORT_PP_ENUM_7(m, x, ...) m(x), QUORT_PP_ENUM_6(m, __VA_ARGS__)
#define QUORT_PP_ENUM_8(m, x, ...) m(x), QUORT_PP_ENUM_7(m, __VA_ARGS__)
#define QUORT_PP_ENUM_9(m, x, ...) m(x), QUORT_PP_ENUM_8(m, __VA_ARGS__)
#define QUORT_PP_ENUM_10(m, x, ...) m(x), QUORT_PP_ENUM_9(m, __VA_ARGS__)
#define QUORT_PP_ENUM_11(m, x, ...) m(x), QUORT_PP_ENUM_10(m, __VA_ARGS__)
#define QUORT_PP_ENUM_12(m, x, ...) m(x), QUORT_PP_ENUM_11(m, __VA_ARGS__)
#define QUORT_PP_ENUM_13(m, x, ...) m(x), QUORT_PP_ENUM_12(m, __VA_ARGS__)
#define QUORT_PP_ENUM_14(m, x, ...) m(x), QUORT_PP_ENUM_13(m, __VA_ARGS__)
#define QUORT_PP_ENUM_15(m, x, ...) m(x), QUORT_PP_ENUM_14(m, __VA_ARGS__)
#define QUORT_PP_ENUM_16(m, x, ...) m(x), QUORT_PP_ENUM_15(m, __VA_ARGS__)
#define QUORT_PP_ENUM_17(m, x, ...) m(x), QUORT_PP_ENUM_16(m, __VA_ARGS__)
#define QUORT_PP_ENUM_18(m, x, ...) m(x), QUORT_PP_ENUM_17(m, __VA_ARGS__)
#define QUORT_PP_ENUM_19(m, x, ...) m(x), QUORT_PP_ENUM_18(m, __VA_ARGS__)
#define QUORT_PP_ENUM_20(m, x, ...) m(x), QUORT_PP_ENUM_19(m, __VA_ARGS__)
#define QUORT_PP_ENUM_21(m, x, ...) m(x), QUORT_PP_ENUM_20(m, __VA_ARGS__)
#define QUORT_PP_ENUM_22(m, x, ...) m(x), QUORT_PP_ENUM_21(m, __VA_ARGS__)
#define QUORT_PP_ENUM_23(m, x, ...) m(x), QUORT_PP_ENUM_22(m, __VA_ARGS__)
#define QUORT_PP_ENUM_24(m, x, ...) m(x), QUORT_PP_ENUM_23(m, __VA_ARGS__)
#define QUORT_PP_ENUM_25(m, x, ...) m(x), QUORT_PP_ENUM_24(m, __VA_ARGS__)
#define QUORT_PP_ENUM_26(m, x, ...) m(x), QUORT_PP_ENUM_25(m, __VA_ARGS__)
#define QUORT_PP_ENUM_27(m, x, ...) m(x), QUORT_PP_ENUM_26(m, __VA_ARGS__)
#define QUORT_PP_ENUM_28(m, x, ...) m(x), QUORT_PP_ENUM_27(m, __VA_ARGS__)
#define QUORT_PP_ENUM_29(m, x, ...) m(x), QUORT_PP_ENUM_28(m, __VA_ARGS__)
#define QUORT_PP_ENUM_30(m, x, ...) m(x), QUORT_PP_ENUM_29(m, __VA_ARGS__)
#define QUORT_PP_ENUM_31(m, x, ...) m(x), QUORT_PP_ENUM_30(m, __VA_ARGS__)
#define QUORT_PP_ENUM_32(m, x, ...) m(x), QUORT_PP_ENUM_31(m, __VA_ARGS__)

// The argument without its parentheses, if it has them: (std::map<int, int>)
// gives std::map<int, int>, int gives int.
#define QUORT_PP_UNPAREN_(x) QUORT_PP_UNPAREN_DONE_(QUORT_PP_UNPAREN_EAT_ x)
// Invoked only if x starts with a parenthesis; it puts its own name back, so (int) and int both
// become the marker followed by int. Only one outer pair is removed.
#define QUORT_PP_UNPAREN_EAT_(...) QUORT_PP_UNPAREN_EAT_ __VA_ARGS__
// Expands the marker macro before the next level pastes; pasting at once would leave the
// parentheses in place. Variadic, since the bared argument may contain commas.
#define QUORT_PP_UNPAREN_DONE_(...) QUORT_PP_UNPAREN_DONE_I_(__VA_ARGS__)
// The paste touches only the first token, the marker, and forms the name of the empty macro below.
#define QUORT_PP_UNPAREN_DONE_I_(...) QUORT_PP_UNPAREN_GONE_##__VA_ARGS__
#define QUORT_PP_UNPAREN_GONE_QUORT_PP_UNPAREN_EAT_

#endif
