#!/usr/bin/env bash
# The layer check on a small tree of its own: the includes the layers allow pass, and each
# crossing is named with its file.
#   tests/scripts/layers_test.sh SOURCE_ROOT
set -euo pipefail
check="$1/tests/layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() {  # put FILE INCLUDE...
  mkdir -p "$tree/$(dirname "$1")"
  local file=$1
  shift
  for include in "$@"; do echo "#include \"$include\"" >>"$tree/$file"; done
}

# Allowed: down the layers, a program entry's host, the display choice, tests' helpers.
put console/console.h platform/dos/files.h platform/host.h
put toolkit/frame.h console/console.h
put application/main.cpp application/start_up.h platform/host/terminal/terminal_host.h entry/command_line.h
echo 'int main() {}' >>"$tree/application/main.cpp"
put viewer/reader.cpp platform/vga/vga.h
put viewer/reader_test.cpp platform/host/scripted/scripted_host.h tests/support/scratch_folder.h \
  tools/fliwriter/fli_writer.h
put platform/host/display/display_host.h platform/host/window/window_display.h
put tools/capture/capture.cpp application/start_up.h platform/host/scripted/scripted_host.h
put tests/support/viewer/engine_rig.h viewer/engine.h tests/support/scratch_folder.h
put viewer/playback_test.cpp tests/support/viewer/engine_rig.h
bash "$check" "$tree" || { echo "allowed includes were refused"; exit 1; }

# Crossings, one a file.
put console/key_text.h platform/host/terminal/raw_terminal.h
put console/text_output.cpp toolkit/frame.h
put viewer/playback.cpp application/role.h
put platform/vga/vga.cpp viewer/playback.h
put platform/host/window/sdl_keys.cpp platform/host/terminal/colors.h
put platform/dos/files_test.cpp viewer/playback.h
put console/line_editor_test.cpp viewer/playback.h
put application/role.cpp tools/fonts/psf_font.h
put platform/vga/retrace.cpp ../clock.h
put platform/vga/vga_test.cpp tests/support/viewer/engine_rig.h
put tests/support/application/stand_in_kit.h viewer/playback.h
expected='application/role.cpp: "tools/fonts/psf_font.h" crosses a layer (application to tools)
console/key_text.h: "platform/host/terminal/raw_terminal.h" is a host (only program entries include hosts)
console/line_editor_test.cpp: "viewer/playback.h" is the other program
console/text_output.cpp: "toolkit/frame.h" crosses a layer (console to toolkit)
platform/dos/files_test.cpp: "viewer/playback.h" is a program (platform tests use none)
platform/host/window/sdl_keys.cpp: "platform/host/terminal/colors.h" is another host
platform/vga/retrace.cpp: "../clock.h" is not named from the project root
platform/vga/vga.cpp: "viewer/playback.h" crosses a layer (machine to viewer)
platform/vga/vga_test.cpp: "tests/support/viewer/engine_rig.h" is a program (platform tests use none)
tests/support/application/stand_in_kit.h: "viewer/playback.h" is the other program
viewer/playback.cpp: "application/role.h" crosses a layer (viewer to application)
11 include(s) against the layers'
if actual=$(bash "$check" "$tree"); then
  echo "the crossings passed"
  exit 1
fi
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual")
  exit 1
fi
