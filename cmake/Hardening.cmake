# With TALLIMO_HARDENING (the release and package presets), every target takes Debian's
# hardening flags as dpkg-buildflags gives them with all its hardening features on: those
# of Debian 12 are -D_FORTIFY_SOURCE=2, -fstack-protector-strong, -Wformat
# -Werror=format-security and -z relro -z now. Only what the features add is taken, the
# difference between all of them on and all off, so that the build type keeps its own
# optimisation and debugging flags. The programs are position-independent executables
# whatever the compiler's default.
option(TALLIMO_HARDENING "Build with Debian's hardening flags (from dpkg-buildflags)" OFF)
if(NOT TALLIMO_HARDENING)
    return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

# The flags of one kind (CPPFLAGS, CXXFLAGS, LDFLAGS) that the hardening features add.
function(tallimo_hardening_flags kind result)
    foreach(features IN ITEMS +all -all)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${features}
                    ${DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags
            OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags_${features} UNIX_COMMAND "${flags}")
    endforeach()
    set(added ${flags_+all})
    if(flags_-all)
        list(REMOVE_ITEM added ${flags_-all})
    endif()
    set(${result} ${added} PARENT_SCOPE)
endfunction()

tallimo_hardening_flags(CPPFLAGS hardening_cppflags)
tallimo_hardening_flags(CXXFLAGS hardening_cxxflags)
tallimo_hardening_flags(LDFLAGS hardening_ldflags)
message(STATUS "Hardening: ${hardening_cppflags} ${hardening_cxxflags} ${hardening_ldflags}")
add_compile_options(${hardening_cppflags} ${hardening_cxxflags})
add_link_options(${hardening_ldflags})

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
