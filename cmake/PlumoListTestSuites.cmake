# Run by CTest (included from a test program's include file) when the program is newer than its list: asks the
# program for its tests and writes one CTest test per test suite into PLUMO_SUITES_FILE.
#   PLUMO_SUITES_EXECUTABLE  the test program
#   PLUMO_SUITES_PREFIX      prefix of every CTest name ("<label>.")
#   PLUMO_SUITES_PROPERTIES  properties set on every test (a list of name value pairs)
#   PLUMO_SUITES_FILE        the file to write
# Suites whose tests are all disabled are left out, as Google Test leaves them out of a run.

function(plumo_list_test_suites)
    execute_process(
        COMMAND "${PLUMO_SUITES_EXECUTABLE}" --gtest_list_tests
        WORKING_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}"
        TIMEOUT 60
        OUTPUT_VARIABLE listing
        ERROR_VARIABLE errors
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        file(REMOVE "${PLUMO_SUITES_FILE}")
        message(FATAL_ERROR "${PLUMO_SUITES_EXECUTABLE} --gtest_list_tests failed (${status}):\n${errors}${listing}")
    endif()

    # Only the names count: the printed parameters ("  # GetParam() = ...") may hold anything, and brackets and
    # semicolons would change how CMake splits the lines; Google Test's names hold neither.
    string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
    string(REGEX REPLACE "[][;]" "" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(suites "")
    set(suite "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
            set(suite "${CMAKE_MATCH_1}")
        elseif(suite AND line MATCHES "^  ([^ ]+)")
            set(test "${CMAKE_MATCH_1}")
            if(NOT test MATCHES "^DISABLED_" AND NOT suite MATCHES "^DISABLED_|/DISABLED_")
                list(APPEND suites "${suite}")
            endif()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES suites)

    list(JOIN PLUMO_SUITES_PROPERTIES " " properties)
    set(content "")
    foreach(suite IN LISTS suites)
        set(name "${PLUMO_SUITES_PREFIX}${suite}")
        string(APPEND content
            "add_test([==[${name}]==] [==[${PLUMO_SUITES_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([==[${name}]==] PROPERTIES ${properties})\n")
    endforeach()
    file(WRITE "${PLUMO_SUITES_FILE}" "${content}")
endfunction()

plumo_list_test_suites()
