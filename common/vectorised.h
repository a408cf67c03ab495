#pragma once

// Marks a function whose loops the compiler should turn into vector code. Baseline x86-64 has no
// byte shuffle, which loops over triples need, so there the function is compiled twice and the
// loader picks the version that the processor can run. Such a function must not throw.
#if defined(__x86_64__) && defined(__gnu_linux__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
#define VECTORISED [[gnu::target_clones("avx2", "default")]]
#else
#define VECTORISED
#endif
