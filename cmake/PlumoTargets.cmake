# Helpers that give every library, test and benchmark the same flags and naming.

function(plumo_apply_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(PLUMO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# plumo_add_library(<target> [ALIAS <alias>] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# Public headers live in <dir>/include; private ones in <dir>/src.
function(plumo_add_library target)
    cmake_parse_arguments(ARG "" "ALIAS" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    # Public headers are listed so that moc sees the QObject classes declared in them.
    file(GLOB_RECURSE public_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/include/*.hpp)
    if(ARG_SOURCES)
        add_library(${target} STATIC ${ARG_SOURCES} ${public_headers})
        target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                             PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
        target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
        plumo_apply_warnings(${target})
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
        target_link_libraries(${target} INTERFACE ${ARG_PUBLIC_LIBS})
    endif()
    if(ARG_ALIAS)
        add_library(${ARG_ALIAS} ALIAS ${target})
    endif()
endfunction()

# plumo_add_tests(<name> SOURCES ... LIBS ... [NEEDS_DISPLAY])
# One executable per module or layer; every test is registered as "<name>.<Suite>.<Test>"
# with the label <name>, so `ctest -R '^<name>\.'` or `ctest -L <name>` runs one part.
function(plumo_add_tests name)
    if(NOT PLUMO_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "NEEDS_DISPLAY" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_SOURCES)
        return()
    endif()
    set(exe ${name}_tests)
    add_executable(${exe} ${ARG_SOURCES})
    if(ARG_NEEDS_DISPLAY)
        set(test_main platform_testing_gui_main)
    else()
        set(test_main platform_testing_main)
    endif()
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} ${test_main} GTest::gtest GTest::gmock)
    target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    plumo_apply_warnings(${exe})
    set(props LABELS ${name})
    gtest_discover_tests(${exe}
        TEST_PREFIX "${name}."
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ${props}
    )
endfunction()

# plumo_add_benchmark(<name> SOURCES ... LIBS ...) -> executable <name>_bench (Google Benchmark main).
function(plumo_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name}_bench ${ARG_SOURCES})
    target_link_libraries(${name}_bench PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    plumo_apply_warnings(${name}_bench)
endfunction()
