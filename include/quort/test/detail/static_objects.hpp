#ifndef QUORT_TEST_DETAIL_STATIC_OBJECTS_HPP
#define QUORT_TEST_DETAIL_STATIC_OBJECTS_HPP

// The objects the library places at namespace scope in a test file (the
// registrars of its units, its global fixtures, the references to its
// single instances) are built before main and destroyed at exit by design.
// Between these two marks a file built with Clang's -Wglobal-constructors
// or -Wexit-time-destructors is not warned of them; its own such objects
// still are.
#if defined(__clang__)
#define QUORT_STATIC_OBJECTS_BEGIN_                                                                                    \
    _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Wglobal-constructors\"")                     \
        _Pragma("clang diagnostic ignored \"-Wexit-time-destructors\"")
#define QUORT_STATIC_OBJECTS_END_ _Pragma("clang diagnostic pop")
#else
#define QUORT_STATIC_OBJECTS_BEGIN_
#define QUORT_STATIC_OBJECTS_END_
#endif

#endif
