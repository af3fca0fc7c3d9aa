# Sourced by the Windows end-to-end tests: Wine's settings for the run's prefix, and a wait for
# the server of a test before, which may still run with a desktop on that test's display (gone
# now) that our programs would join; it ends a few seconds after its last program.
: "${WINEPREFIX:?the prefix of the test run}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
timeout 30 wineserver -w
