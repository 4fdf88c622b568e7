#!/usr/bin/env bash
# The include rules of the layers, checked from the sources (see README, "Where things are"):
# - the machine (platform/ but host/) knows no host, no program, no tool;
# - a host includes the machine and itself, never another host; the one exception is the
#   display choice (host/display), which puts the terminal and the window together;
# - console, toolkit and application go down only (application > toolkit > console > machine),
#   viewer/ uses the machine; neither program includes the other, a host or a tool;
# - only a program entry (a file with main) includes a host or entry/;
# - tests may use the scripted host, the host they test, tests/ and the FLI writer of tools/, but
#   never the other program, and the platform's tests no program at all; all their support is
#   in tests/support/, a layer's own in a folder named for the layer (tests/support/viewer/),
#   which is that layer's test code;
# - outside tools/, fuzz/ and bench/ nothing includes tools/ but those tests; every include is
#   named from the project root;
# - web/ is a program of its own that includes nothing of the others but the records' reader
#   (records/); its tests (and their support in tests/support/web/) work the form with the
#   application's worked examples; records/ reads the role's questions from application/.
#   tests/layers.sh SOURCE_ROOT
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

folders=()
for folder in application toolkit console viewer platform entry tests tools fuzz bench web records; do
  [ -d "$folder" ] && folders+=("$folder")
done
mapfile -t sources < <(find "${folders[@]}" -name '*.cpp' -o -name '*.h' | sort)
mapfile -t entries < <(grep -l -E '^int main\(' "${sources[@]}")

grep -n -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${sources[@]}" |
  awk -v entries="${entries[*]}" '
  BEGIN {
    n = split(entries, list, " ")
    for (i = 1; i <= n; ++i) entry[list[i]] = 1
    split("application toolkit console viewer platform entry tests tools fuzz bench web records", tops, " ")
    for (i in tops) top[tops[i]] = 1
    # What production code of each layer may include besides itself.
    may["console"] = " machine "
    may["toolkit"] = " console machine "
    may["application"] = " toolkit console machine "
    may["viewer"] = " machine "
    may["machine"] = " "
    may["host:display"] = " machine host:terminal host:window "
    may["entry"] = " "
    may["web"] = " records "
    may["records"] = " application "
    may["tests"] = " console machine host:* "
    # The programs a test of each layer must never include.
    notInTests["console"] = " application toolkit viewer "
    notInTests["toolkit"] = " application viewer "
    notInTests["application"] = " viewer "
    notInTests["viewer"] = " application toolkit console "
  }
  function layer(path, parts) {
    split(path, parts, "/")
    if (parts[1] == "tests" && parts[2] == "support" && (parts[3] in top) && parts[4] != "") return parts[3]
    if (parts[1] != "platform") return parts[1]
    if (parts[2] == "host") return "host:" parts[3]
    return "machine"
  }
  function isTest(path) {
    return path ~ /_test\.cpp$/ || path ~ /^tests\/support\//
  }
  function allowedFor(from, to) {
    if (from == to) return 1
    if (index(may[from], " " to " ")) return 1
    if (to ~ /^host:/ && index(may[from], " host:* ")) return 1
    if (from ~ /^host:/ && to == "machine") return 1
    return 0
  }
  function verdict(file, target, from, to) {
    root = target; sub(/\/.*/, "", root)
    if (!(root in top)) return "is not named from the project root"
    if (from == "tools" || from == "fuzz" || from == "bench") {
      return (from == "bench" && to == "tools" && target !~ /^tools\/fliwriter\//) ? "is a tool" : ""
    }
    if ((file in entry) && (to ~ /^host:/ || to == "entry")) return ""
    if (isTest(file)) {
      if (from == "machine" || from ~ /^host:/) {
        if (to ~ /^(application|toolkit|console|viewer)$/) return "is a program (platform tests use none)"
      } else if (index(notInTests[from], " " to " ")) {
        return "is the other program"
      }
      if (to ~ /^host:/ || to == "tests" || target ~ /^tools\/fliwriter\//) return ""
      if (from == "web" && to == "application") return ""
    }
    if (allowedFor(from, to)) return ""
    if (from ~ /^host:/ && to ~ /^host:/) return "is another host"
    if (to ~ /^host:/) return "is a host (only program entries include hosts)"
    return "crosses a layer (" from " to " to ")"
  }
  {
    file = $0; sub(/:.*/, "", file)
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    why = verdict(file, target, layer(file), layer(target))
    if (why != "") { print file ": \"" target "\" " why; ++bad }
  }
  END {
    if (bad) { print bad " include(s) against the layers"; exit 1 }
  }'
