#!/usr/bin/env bash
# The layer check itself: a small tree whose includes all point down passes; the same tree with
# one wrong include fails, naming the file and line. Usage: test_check_layers.sh CHECK
set -euo pipefail
CHECK=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# A tree with one file per layer, each including what it may.
good_tree() {
    local t=$1
    rm -rf "$t"
    mkdir -p "$t"/game/rules "$t"/platform/core "$t"/platform/null "$t"/assets "$t"/controls "$t"/window "$t"/app
    printf '#include "game/rules/Score.h"\n#include <cstdint>\n#include <string_view>\n' >"$t"/game/rules/Score.cpp
    printf '#pragma once\n' >"$t"/game/rules/Score.h
    printf '#include "game/rules/Score.h"\n#include "platform/Port.h"\n#include <vector>\n' >"$t"/platform/Form.cpp
    printf '#pragma once\n' >"$t"/platform/Form.h
    printf '#include "platform/core/Canvas.h"\n#include <stb/stb_image.h>\n#include <vector>\n' >"$t"/platform/core/Decode.cpp
    printf '#pragma once\n#include "game/rules/Score.h"\n' >"$t"/platform/core/Canvas.h
    printf '#pragma once\n#include "platform/core/Canvas.h"\n' >"$t"/platform/Port.h
    printf '#include "platform/Port.h"\n#include <filesystem>\n' >"$t"/platform/null/NullPort.cpp
    mkdir -p "$t"/platform/web
    printf '#include "platform/Port.h"\n#include <emscripten.h>\n#include <emscripten/html5.h>\n' >"$t"/platform/web/WebPort.cpp
    mkdir -p "$t"/platform/win32
    printf '#include "platform/Port.h"\n#include <windows.h>\n' >"$t"/platform/win32/Win32Port.cpp
    printf '#pragma once\n#include <cstdint>\n' >"$t"/platform/core/Rect.h
    printf '#pragma once\n#include "platform/core/Rect.h"\n' >"$t"/platform/Rect.h
    mkdir -p "$t"/platform/qt
    printf '#include "platform/Rect.h"\n#include "platform/Form.h"\n#include "platform/qt/QtAccess.h"\n#include <QRect>\n' >"$t"/platform/qt/QtConvert.cpp
    printf '#pragma once\n#include <QIcon>\n#include <QWidget>\n' >"$t"/platform/qt/QtAccess.h
    printf '#include "platform/Form.h"\n#include <string>\n' >"$t"/assets/Assets.cpp
    printf '#pragma once\n' >"$t"/assets/Assets.h
    printf '#include "platform/Form.h"\n#include <cstdint>\n' >"$t"/controls/Button.cpp
    printf '#pragma once\n' >"$t"/controls/Button.h
    printf '#include "controls/Button.h"\n#include "assets/Assets.h"\n#include "game/rules/Score.h"\n#include <vector>\n' >"$t"/window/Form1.cpp
    printf '#pragma once\n' >"$t"/window/Form1.h
    printf '#include "window/Form1.h"\n#include "platform/Form.h"\n' >"$t"/game/Game.cpp
    printf '#include "window/Form1.h"\n#include "game/rules/Score.h"\n#include <memory>\n' >"$t"/app/main.cpp
}

fail=0
good_tree "$TMP/tree"
if ! out=$(bash "$CHECK" "$TMP/tree" 2>&1); then
    echo "FAIL: the good tree is refused: $out"
    fail=1
fi

# file | line added to it
while IFS='|' read -r file include; do
    [[ -z $file ]] && continue
    good_tree "$TMP/tree"
    printf '%s\n' "$include" >>"$TMP/tree/$file"
    line=$(wc -l <"$TMP/tree/$file")
    if out=$(bash "$CHECK" "$TMP/tree" 2>&1); then
        echo "FAIL: $file with $include passes"
        fail=1
    elif [[ $out != *"$file:$line:"* ]]; then
        echo "FAIL: $file with $include: the message does not name $file:$line: $out"
        fail=1
    fi
done <<'CASES'
window/Form1.cpp|#include "app/About.h"
game/Game.cpp|#include "app/Splash.h"
controls/Button.cpp|#include "window/Form1.h"
controls/Button.cpp|#include "assets/Assets.h"
platform/Form.cpp|#include "controls/Button.h"
assets/Assets.cpp|#include "window/Form1.h"
game/rules/Score.cpp|#include "platform/Form.h"
game/rules/Score.cpp|#include <QString>
game/rules/Score.cpp|#include <sys/time.h>
app/main.cpp|#include <QWidget>
window/Form1.cpp|#  include <QtCore/QObject>
platform/core/Decode.cpp|#include <QImage>
platform/core/Decode.cpp|#include "platform/Form.h"
platform/core/Decode.cpp|#include "platform/null/NullPort.h"
platform/Port.h|#include <QString>
platform/null/NullPort.cpp|#include <X11/Xlib.h>
platform/Rect.h|#include <QRect>
platform/Rect.h|#include "platform/Form.h"
platform/null/NullPort.cpp|#include <windows.h>
platform/null/NullPort.cpp|#include <emscripten.h>
platform/web/WebPort.cpp|#include <QWindow>
platform/web/WebPort.cpp|#include <X11/Xlib.h>
platform/web/WebPort.cpp|#include "platform/Form.h"
platform/web/WebPort.cpp|#include "platform/null/NullPort.h"
platform/core/Decode.cpp|#include "platform/web/WebPort.h"
platform/Timer.h|#include <QTimer>
platform/IniText.cpp|#include <QByteArray>
controls/Button.cpp|#include <QPainter>
window/Form1.cpp|#include "platform/qt/QtAccess.h"
platform/Form.cpp|#include <QWidget>
platform/Form.cpp|#include "platform/qt/QtAccess.h"
controls/Button.cpp|#include <QChar>
assets/Assets.cpp|#include <QString>
window/Form1.cpp|#include <QStringList>
app/main.cpp|#include "tests/support/GameFixture.h"
platform/win32/Win32Port.cpp|#include <QWidget>
platform/win32/Win32Port.cpp|#include "platform/Form.h"
controls/Button.cpp|#include "platform/win32/Win32Port.h"
platform/null/NullPort.cpp|#include "platform/win32/Win32Port.h"
CASES

exit $fail
