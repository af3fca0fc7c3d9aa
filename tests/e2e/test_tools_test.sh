#!/usr/bin/env bash
# tools/test in a copy of the tree runs exactly the selection it is given: cmake is a stand-in
# whose trees hold two tests, one labelled unit and one e2e (a null port's tree: the unit one and
# one of the null port's own, labelled unit and null), which write down where they ran; ctest is
# the real one. The Qt build's sanitizer tree is configured only when the selection holds its
# unit test, the null port's sanitizer tree runs only the null port's own tests, a selection of
# no test fails, and warnings are errors when CI is set.
source "$(dirname "$0")/lib.sh" "$1"

TREE="$WORK/tree"
FAKE="$WORK/fake"
CALLS="$WORK/calls"
mkdir -p "$TREE" "$FAKE"
tar -C "$REPO" --exclude=./.git --exclude='./build' --exclude='./build-*' --exclude=./dist -cf - . |
    tar -C "$TREE" -xf -

# Everything counts as installed.
printf '#!/bin/sh\necho "dpkg-query $*" >> "%s"\nprintf "install ok installed"\n' "$CALLS" >"$FAKE/dpkg-query"
printf '#!/bin/sh\necho "$(basename "$0") $*" >> "%s"\n' "$CALLS" >"$FAKE/apt-get"
cp "$FAKE/apt-get" "$FAKE/sudo"
# cmake -S SRC -B DIR ...: records the call and gives DIR the two tests; cmake --build: records.
cat >"$FAKE/cmake" <<EOF
#!/usr/bin/env bash
echo "cmake \$*" >> "$CALLS"
args=" \$* "
dir=
while ((\$#)); do [ "\$1" = -B ] && dir=\$2; shift; done
[ -n "\$dir" ] || exit 0
mkdir -p "\$dir"
tree=\$(basename "\$dir")
cat > "\$dir/CTestTestfile.cmake" <<TESTS
add_test(tst_unit "/bin/sh" "-c" "echo 'ran tst_unit in \$tree' >> $CALLS")
set_tests_properties(tst_unit PROPERTIES LABELS "unit")
TESTS
if [[ \$args == *" -DZORAVEL_PORT=null "* ]]; then
    cat >> "\$dir/CTestTestfile.cmake" <<TESTS
add_test(tst_null "/bin/sh" "-c" "echo 'ran tst_null in \$tree' >> $CALLS")
set_tests_properties(tst_null PROPERTIES LABELS "unit;null")
TESTS
else
    cat >> "\$dir/CTestTestfile.cmake" <<TESTS
add_test(e2e_window "/bin/sh" "-c" "echo 'ran e2e_window in \$tree' >> $CALLS")
set_tests_properties(e2e_window PROPERTIES LABELS "e2e")
TESTS
fi
EOF
chmod +x "$FAKE"/*

# run_test ENV... -- ARGS...: tools/test from the copy; sets STATUS, the calls in $CALLS.
run_test() {
    local env=()
    while [ "$1" != -- ]; do env+=("$1"); shift; done
    shift
    rm -rf "$TREE/build" "$TREE/build-sanitize" "$TREE/build-sanitize-null" "$CALLS"
    touch "$CALLS"
    timeout 60 env -u CI -u ZORAVEL_WERROR PATH="$FAKE:$PATH" "${env[@]}" "$TREE/tools/test" "$@" \
        >"$WORK/out" 2>&1 </dev/null
    STATUS=$?
}
ran() { sed -n 's/^ran //p' "$CALLS" | sort | paste -sd, -; }
configured() { grep '^cmake -S ' "$CALLS" | sed -n 's,.* -B [^ ]*/\([^ /]*\) .*,\1,p' | paste -sd, -; }
built() { sed -n 's,^cmake --build [^ ]*/\([^ /]*\) .*,\1,p' "$CALLS" | paste -sd, -; }

# selection | the tests that ran, in which tree | the trees configured | the trees built
while IFS='|' read -r selection want_ran want_trees want_built; do
    # shellcheck disable=SC2086
    run_test -- $selection
    what="tools/test ${selection:-(everything)}"
    check "$what: succeeds" [ "$STATUS" = 0 ]
    check "$what: runs $want_ran (ran: $(ran))" [ "$(ran)" = "$want_ran" ]
    check "$what: configures $want_trees (configured: $(configured))" [ "$(configured)" = "$want_trees" ]
    check "$what: builds $want_built (built: $(built))" [ "$(built)" = "$want_built" ]
    [ "$STATUS" = 0 ] || cat "$WORK/out"
done <<'CASES'
|e2e_window in build,tst_null in build-sanitize-null,tst_unit in build,tst_unit in build-sanitize|build,build-sanitize-null,build-sanitize|build,build-sanitize,build-sanitize-null
-L e2e|e2e_window in build|build,build-sanitize-null|build
-LE unit|e2e_window in build|build,build-sanitize-null|build
-R tst_unit|tst_unit in build,tst_unit in build-sanitize|build,build-sanitize-null,build-sanitize|build,build-sanitize
-L unit|tst_null in build-sanitize-null,tst_unit in build,tst_unit in build-sanitize|build,build-sanitize-null,build-sanitize|build,build-sanitize,build-sanitize-null
-R tst_null|tst_null in build-sanitize-null|build,build-sanitize-null|build,build-sanitize-null
CASES

run_test -- -R no_such_test
check "a selection of no test fails" [ "$STATUS" != 0 ]
check "a selection of no test builds no sanitizer tree" [ "$(built)" = build ]

# CI | warnings as errors in every tree configured
while IFS='|' read -r ci want; do
    run_test ${ci:+CI=$ci} -- -R tst_unit
    werror=$(grep '^cmake -S ' "$CALLS" | grep -o -- '-DZORAVEL_WERROR=[A-Z]*' | sort -u | paste -sd, -)
    check "CI=${ci:-(unset)}: -DZORAVEL_WERROR=$want in every tree ($werror; $(configured))" \
        [ "$werror,$(configured)" = "-DZORAVEL_WERROR=$want,build,build-sanitize-null,build-sanitize" ]
done <<'CASES'
|OFF
1|ON
true|ON
CASES
run_test ZORAVEL_WERROR=ON -- -L e2e
check "ZORAVEL_WERROR=ON without CI: warnings are errors" grep -q -- '-DZORAVEL_WERROR=ON' "$CALLS"
check "nothing installed when everything is" bash -c '! grep -q "^apt-get\|^sudo" "$1"' _ "$CALLS"

finish
