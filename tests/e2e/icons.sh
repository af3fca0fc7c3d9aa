# Reading a window's _NET_WM_ICON and comparing its images with picture files: the property
# decoded by xprop, the pictures by ImageMagick, neither by the game. Sourced after lib.sh.

# argb_lines: reads xprop's numbers of a _NET_WM_ICON and writes each image as one line,
# "W H" and then its pixels as aarrggbb.
argb_lines() {
    sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' | awk '
        function hex(v) { return sprintf("%02x%02x%02x%02x", int(v / 16777216) % 256, int(v / 65536) % 256, int(v / 256) % 256, v % 256) }
        NF { v[++n] = $1 }
        END {
            p = 1
            while (p + 1 <= n) {
                w = v[p]; h = v[p + 1]; line = w " " h
                for (i = 0; i < w * h; i++) line = line " " hex(v[p + 2 + i])
                print line
                p += 2 + w * h
            }
        }'
}

# picture_line FILE: the same line for a picture file.
picture_line() {
    local size
    size=$("$CONVERT" "$1" -format '%w %h' info:)
    "$CONVERT" "$1" -depth 8 rgba:- | od -An -v -tu1 -w4 |
        awk -v size="$size" '{ line = line sprintf(" %02x%02x%02x%02x", $4, $1, $2, $3) } END { print size line }'
}

# same_icon_image LINE LINE: same size, same alpha everywhere, same colour where not transparent.
# Half-transparent colours may differ by what storing them premultiplied loses (127.5 / alpha).
same_icon_image() {
    awk -v a="$1" -v b="$2" 'BEGIN {
        na = split(a, x, " "); nb = split(b, y, " ")
        if (na != nb || x[1] != y[1] || x[2] != y[2]) exit 1
        for (i = 3; i <= na; i++) {
            alpha = hexv(substr(x[i], 1, 2))
            if (alpha != hexv(substr(y[i], 1, 2))) exit 1
            if (alpha == 0) continue
            for (c = 3; c <= 7; c += 2) {
                d = hexv(substr(x[i], c, 2)) - hexv(substr(y[i], c, 2))
                if (d < 0) d = -d
                if (d > 127.5 / alpha + 1) exit 1
            }
        }
        exit 0
    }
    function hexv(s,   i, v) { v = 0; for (i = 1; i <= 2; i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return v }'
}

# which_picture LINE: the asset the image is (app_icon_16_256c.png ...), or nothing.
which_picture() {
    local f
    for f in "$REPO"/assets/app_icon_*.png "$REPO"/assets/window_icon_*.png; do
        same_icon_image "$1" "$(picture_line "$f")" && { basename "$f"; return 0; }
    done
    return 1
}

# check_app_icon WINDOW [COLOURS]: the window's _NET_WM_ICON holds a 16 x 16 and a 32 x 32 image,
# each one of the application icon's pictures of that size (of COLOURS, 256c or 16c, if given).
check_app_icon() {
    local line size got colours=${2:-}
    xprop -id "$1" -notype 32c _NET_WM_ICON | argb_lines >"$WORK/net-wm-icon.txt"
    check "the game window has a _NET_WM_ICON" [ -s "$WORK/net-wm-icon.txt" ]
    check "it holds a 16 x 16 and a 32 x 32 image" [ "$(cut -d' ' -f1,2 "$WORK/net-wm-icon.txt" | sort -n | tr '\n' ,)" = "16 16,32 32," ]

    while read -r line; do
        size=${line%% *}
        got=$(which_picture "$line")
        log "the ${size} x ${size} image is ${got:-none of the pictures}"
        is_app_icon() { case $got in "app_icon_${size}_${colours}"*) return 0 ;; *) return 1 ;; esac; }
        check "the ${size} x ${size} image is one of the application icon's${colours:+ of $colours}" is_app_icon
    done <"$WORK/net-wm-icon.txt"
}
