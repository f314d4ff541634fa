# Helpers that give every library, test and benchmark the same flags and naming.

set(PLUMO_LIST_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/PlumoListTestSuites.cmake)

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

# plumo_add_tests(<name> SOURCES ... [DISPLAY_SOURCES ...] LIBS ... [NEEDS_DISPLAY] [RESOURCE_LOCK <resource>]
#                 [ONE_PROCESS_PER_TEST])
# The tests see the folder's tests/ and src/ headers.
# One executable per module or layer; each test suite is registered as "<name>.<Suite>", its tests run in one
# process, with the label <name>, so `ctest -R '^<name>\.'` or `ctest -L <name>` runs one part (one test alone:
# the program with --gtest_filter). ONE_PROCESS_PER_TEST registers each test as "<name>.<Suite>.<Test>" instead,
# for tests that are whole programs' runs of their own.
# NEEDS_DISPLAY: the tests open the display (a QApplication on the X server). DISPLAY_SOURCES: only these
# tests need it; they are built into <name>_display_tests, and the SOURCES run without a display.
# RESOURCE_LOCK names something all the tests share and no two may use at once (the display's clipboard ...):
# ctest then never runs two of them side by side. COST: a higher one starts first when ctest has no timings of
# its own yet (a clean checkout).
function(plumo_add_tests name)
    if(NOT PLUMO_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "NEEDS_DISPLAY;ONE_PROCESS_PER_TEST" "RESOURCE_LOCK;COST" "SOURCES;DISPLAY_SOURCES;LIBS"
        ${ARGN})
    set(props LABELS ${name})
    if(ARG_RESOURCE_LOCK)
        list(APPEND props RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    if(ARG_COST)
        list(APPEND props COST ${ARG_COST})
    endif()
    if(ARG_NEEDS_DISPLAY)
        plumo_add_test_executable(${name} ${name}_tests platform_testing_gui_main "${ARG_SOURCES}" "${ARG_LIBS}"
            "${props}" "${ARG_ONE_PROCESS_PER_TEST}")
    else()
        plumo_add_test_executable(${name} ${name}_tests platform_testing_main "${ARG_SOURCES}" "${ARG_LIBS}"
            "${props}" "${ARG_ONE_PROCESS_PER_TEST}")
        plumo_add_test_executable(${name} ${name}_display_tests platform_testing_gui_main "${ARG_DISPLAY_SOURCES}"
            "${ARG_LIBS}" "${props}" "${ARG_ONE_PROCESS_PER_TEST}")
    endif()
endfunction()

# One test executable of plumo_add_tests, with the given main; nothing without sources.
function(plumo_add_test_executable name exe test_main sources libs props one_process_per_test)
    if(NOT sources)
        return()
    endif()
    add_executable(${exe} ${sources})
    target_link_libraries(${exe} PRIVATE ${libs} ${test_main} GTest::gtest GTest::gmock)
    # Tests also see the private headers of what they test.
    target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR}/src)
    plumo_apply_warnings(${exe})
    if(one_process_per_test)
        gtest_discover_tests(${exe}
            TEST_PREFIX "${name}."
            DISCOVERY_TIMEOUT 60
            DISCOVERY_MODE PRE_TEST
            PROPERTIES ${props}
        )
    else()
        plumo_discover_test_suites(${exe} "${name}." "${props}")
    endif()
endfunction()

# Registers one CTest test per Google Test suite of <exe>, named "<prefix><Suite>" and running the suite's tests in
# one process: starting a test program (two hundred shared libraries, a display connection) costs more than most
# of its tests, so a process per test spent most of the suite's time starting up. The list is made when CTest runs,
# once the program is newer than it (see PlumoListTestSuites.cmake).
function(plumo_discover_test_suites exe prefix props)
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites")
    string(CONCAT content
        "if(EXISTS [==[$<TARGET_FILE:${exe}>]==])\n"
        "  if(NOT EXISTS [==[${base}.cmake]==] OR\n"
        "     NOT [==[${base}.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${exe}>]==] OR\n"
        "     NOT [==[${base}.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
        "    set(PLUMO_SUITES_EXECUTABLE [==[$<TARGET_FILE:${exe}>]==])\n"
        "    set(PLUMO_SUITES_PREFIX [==[${prefix}]==])\n"
        "    set(PLUMO_SUITES_PROPERTIES [==[${props}]==])\n"
        "    set(PLUMO_SUITES_FILE [==[${base}.cmake]==])\n"
        "    include([==[${PLUMO_LIST_TEST_SUITES_SCRIPT}]==])\n"
        "  endif()\n"
        "  include([==[${base}.cmake]==])\n"
        "else()\n"
        "  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)\n"
        "endif()\n")
    file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# plumo_add_benchmark(<name> SOURCES ... LIBS ...) -> executable <name>_bench (Google Benchmark main).
function(plumo_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name}_bench ${ARG_SOURCES})
    target_link_libraries(${name}_bench PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    plumo_apply_warnings(${name}_bench)
endfunction()

# plumo_add_fuzzer(<name> SOURCES ... LIBS ... [SEED_WRITER <target>] [SEEDS <folder>...])
# A libFuzzer target <name>_fuzzer, built only with PLUMO_BUILD_FUZZERS (clang). Each line of
# <build>/fuzzers.txt names one target, its executable, the optional seed-writing tool (run with a folder to fill)
# and the optional folders of committed seeds (joined by ':'), so that scripts/fuzz can run every target the same
# way. Every
# target links platform_testing_fuzz for its round-trip check (platform/testing/FuzzRoundTrip.hpp).
function(plumo_add_fuzzer name)
    if(NOT PLUMO_BUILD_FUZZERS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "SEED_WRITER" "SOURCES;LIBS;SEEDS" ${ARGN})
    set(exe ${name}_fuzzer)
    add_executable(${exe} ${ARG_SOURCES})
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} platform_testing_fuzz)
    target_compile_options(${exe} PRIVATE -fsanitize=fuzzer,address)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer,address)
    plumo_apply_warnings(${exe})
    set(writer "-")
    if(ARG_SEED_WRITER)
        set(writer "$<TARGET_FILE:${ARG_SEED_WRITER}>")
    endif()
    set(seeds "-")
    if(ARG_SEEDS)
        list(TRANSFORM ARG_SEEDS PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
        list(JOIN ARG_SEEDS ":" seeds)
    endif()
    set_property(GLOBAL APPEND PROPERTY PLUMO_FUZZERS "${name} $<TARGET_FILE:${exe}> ${writer} ${seeds}")
endfunction()

# Writes <build>/fuzzers.txt once every fuzz target is known (called at the end of the top-level file).
function(plumo_write_fuzzer_list)
    if(NOT PLUMO_BUILD_FUZZERS)
        return()
    endif()
    get_property(lines GLOBAL PROPERTY PLUMO_FUZZERS)
    list(JOIN lines "\n" content)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers.txt CONTENT "${content}\n")
endfunction()
