# Sourced by scripts/fuzz and scripts/sanitize: the one clang build of the whole tree under AddressSanitizer and
# UndefinedBehaviorSanitizer, with libFuzzer's coverage instrumentation, that the suite and the fuzz targets share.
# Sets build_dir; configure_sanitizer_build configures it when it is new.
build_dir=${PLUMO_SANITIZE_BUILD_DIR:-$root/build-sanitize}

configure_sanitizer_build() {
    # The person segmentation network, so that the bundled model's code runs under the sanitizers too (without it
    # the build answers "unsupported", as the g++ build checks apart).
    PLUMO_BUILD_DIR=$build_dir "$root/scripts/fetch-segmentation-model"
    if [ -f "$build_dir/build.ninja" ]; then
        return
    fi
    local flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    flags+=" -fsanitize=fuzzer-no-link"
    # Line tables are all a sanitizer report needs; full debug information doubles the compile time.
    local optimise="-O1 -gline-tables-only -DNDEBUG"
    CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUMO_BUILD_FUZZERS=ON -DPLUMO_BUILD_BENCH=OFF \
        "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
        "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$optimise" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$optimise" \
        ${PLUMO_SANITIZE_CMAKE_ARGS:-}
}
