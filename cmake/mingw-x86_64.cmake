# Cross build of the x86_64 twin of the Windows deliverables, for machines that
# cannot execute 32-bit x86 code; the i686 build is the product.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZQ_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# x86_64 evaluates in SSE already; no contraction, as in the i686 build.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")
