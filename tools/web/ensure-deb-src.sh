#!/usr/bin/env bash
# Makes `apt-get source` work: adds a deb-src entry for every Debian archive the machine already
# installs from (deb822 .sources files and one-line sources.list entries alike), then refreshes the
# package lists. Does nothing when the sources of the packages are known already.
set -euo pipefail
probe=${1:-libsdl2}
if apt-cache showsrc "$probe" 2>/dev/null | grep -q '^Package:'; then
  exit 0
fi
out=/etc/apt/sources.list.d/bunny-care-src.sources
if [ "$(id -u)" -ne 0 ]; then
  echo "apt-get knows no Debian source packages; run as root once:" >&2
  echo "  sudo bash tools/web/ensure-deb-src.sh" >&2
  exit 1
fi
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
# deb822 stanzas of Debian's archives whose Types lack deb-src: the same stanza as deb-src.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] && [ "$f" != "$out" ] || continue
  awk '
    function flush() {
      if (stanza != "" && debian && !hassrc && hasdeb) print stanza "\n"
      stanza = ""; debian = 0; hassrc = 0; hasdeb = 0
    }
    /^[ \t]*$/ { flush(); next }
    /^#/ { next }
    /^Types:/ { hasdeb = ($0 ~ /(^|[ \t])deb([ \t]|$)/); hassrc = ($0 ~ /deb-src/); $0 = "Types: deb-src" }
    /^URIs:/ { if ($0 ~ /debian/) debian = 1 }
    { stanza = stanza (stanza == "" ? "" : "\n") $0 }
    END { flush() }' "$f" >>"$tmp"
done
# One-line entries: "deb [opts] URI suite comps" becomes a deb-src stanza.
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] || continue
  awk '$1 == "deb" {
         i = 2
         if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
         uri = $i; suite = $(i + 1); comps = ""
         for (j = i + 2; j <= NF; j++) comps = comps (comps == "" ? "" : " ") $j
         if (uri ~ /debian/)
           printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n", uri, suite, comps
       }' "$f" >>"$tmp"
done
if ! [ -s "$tmp" ]; then
  echo "no Debian archive found in /etc/apt to add a deb-src entry for" >&2
  exit 1
fi
install -m 644 "$tmp" "$out"
echo "added $out; refreshing the package lists"
apt-get update -qq
if ! apt-cache showsrc "$probe" 2>/dev/null | grep -q '^Package:'; then
  echo "apt-get still knows no source of $probe (see $out)" >&2
  exit 1
fi
