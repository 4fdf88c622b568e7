#!/usr/bin/env bash
# What the installation puts in place tells the truth about itself: every picture the installed
# README links is installed beside it, and the man pages name the kit folder the build was
# configured with and no other, each page otherwise as it is in docs/man/; with qorvweb, its
# systemd unit is where its page says and starts the installed qorvweb on the installed kit.
# Installed under a DESTDIR of its own, so nothing of the machine is touched.
#   installed_docs_test.sh BUILD_FOLDER DOC_FOLDER MAN_FOLDER KIT_FOLDER SOURCE_ROOT UNIT_FOLDER BIN_FOLDER
set -euo pipefail
build=$1
kit=$4
root=$5
unit_folder=$6
bin=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$work cmake --install "$build" >/dev/null
doc=$work$2
man=$work$3
links=$(grep -o '](docs/[^)]*)' "$doc/README.md" | sed 's/^](//; s/)$//')
[ -n "$links" ] || fail "the installed README links no picture"
for link in $links; do
  [ -f "$doc/$link" ] || fail "the installed README links $link, which is not installed"
done

roff_kit=${kit//-/\\-}
roff_unit=${unit_folder//-/\\-}
for page in qorvapp fliview; do
  zcat "$man/$page.1.gz" | grep -qF "$roff_kit" || fail "$page(1) does not name the kit folder $kit"
done
for page in "$man"/*.1.gz; do
  text=$(zcat "$page")
  source=$root/docs/man/$(basename "$page" .gz)
  [ "$text" = "$(sed "s|@QORV_KIT_FOLDER_ROFF@|${roff_kit//\\/\\\\}|g; s|@QORV_UNIT_FOLDER_ROFF@|${roff_unit//\\/\\\\}|g" "$source")" ] ||
    fail "$page is not $source with the kit and unit folders put in"
  others=$(grep -o '/[^ ]*qorv\\-kit' <<<"$text" | grep -vxF "$roff_kit" || true)
  [ -z "$others" ] || fail "$page names another kit folder: $others"
done
unit=$work$unit_folder/qorvweb.service
said=
if [ -f "$man/qorvweb.1.gz" ]; then
  [ -f "$unit" ] || fail "qorvweb's unit is not installed in $unit_folder"
  start=$(grep '^ExecStart=' "$unit")
  [[ $start == "ExecStart=$bin/qorvweb --kit $kit "* ]] ||
    fail "qorvweb.service does not start $bin/qorvweb on $kit: $start"
  said=", qorvweb.service in $unit_folder"
fi
echo "installed docs: $(wc -w <<<"$links") pictures beside the README, the kit folder $kit in the man pages$said"
