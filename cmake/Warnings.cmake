# Every target of the project compiles with these warnings. The presets make them errors
# (CMAKE_COMPILE_WARNING_AS_ERROR), so a build by hand with other flags still goes through.
add_compile_options(-Wall -Wextra -Wpedantic)

# GCC 12's optimiser reports -Wrestrict inside std::string and -Wmaybe-uninitialized inside
# std::optional of Qt strings where neither can happen (GCC bugs 105329 and 105562); both
# warnings only fire in optimised builds, so they are left out there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-restrict>
                        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-maybe-uninitialized>)
endif()
