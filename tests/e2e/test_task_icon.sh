#!/usr/bin/env bash
# The task-list entry carries the application icon: the game window's _NET_WM_ICON holds a
# 16 x 16 and a 32 x 32 image, each pixel for pixel one of the application icon's pictures of
# that size, and nothing of the window's own icon. Both sides are decoded here, the property by
# xprop and the pictures by ImageMagick.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/icons.sh"

start_x
start_game
wait_for_game_window

check_app_icon "$GAME_WIN"

click_at $((GX + 33)) $((GY + 288))
wait_game_exit 5 || die "the exit image did not end the game"
finish
