# Sourced by the scripts that run tests: where tests write, and that they never touch the user's real settings
# or data folders. Needs build_dir.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
export PLUMO_TEST_ARTIFACTS=${PLUMO_TEST_ARTIFACTS:-$build_dir/test-artifacts}
export XDG_CONFIG_HOME=$build_dir/test-home/config
export XDG_DATA_HOME=$build_dir/test-home/data
export XDG_CACHE_HOME=$build_dir/test-home/cache
export XDG_RUNTIME_DIR=$build_dir/test-home/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The web engine cannot use its sandbox when the tests run as root.
export QTWEBENGINE_DISABLE_SANDBOX=1
