# Sourced by the scripts that run tests: where tests write, and that they never touch the user's real settings
# or data folders. Needs build_dir.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
export PLUMO_TEST_ARTIFACTS=${PLUMO_TEST_ARTIFACTS:-$build_dir/test-artifacts}
export XDG_CONFIG_HOME=$build_dir/test-home/config
export XDG_DATA_HOME=$build_dir/test-home/data
export XDG_CACHE_HOME=$build_dir/test-home/cache
export XDG_RUNTIME_DIR=$build_dir/test-home/runtime
# Every test program works in a home of its own made in here (its data, settings, caches and temporary folders),
# and removes it as it ends; one that died leaves its home behind, for clear_program_homes before the next run.
export PLUMO_TEST_PROGRAM_HOMES=$build_dir/test-home/programs
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$PLUMO_TEST_PROGRAM_HOMES"
chmod 700 "$XDG_RUNTIME_DIR"
# The web engine cannot use its sandbox when the tests run as root.
export QTWEBENGINE_DISABLE_SANDBOX=1

# Removes the homes that test programs which died left behind. Only before a run: a living program's home goes too.
clear_program_homes() {
    # Some tests leave folders they made read-only, which would keep their entries.
    chmod -R u+w "$PLUMO_TEST_PROGRAM_HOMES" 2>/dev/null || true
    rm -rf "$PLUMO_TEST_PROGRAM_HOMES"
    mkdir -p "$PLUMO_TEST_PROGRAM_HOMES"
}
