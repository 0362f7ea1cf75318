#!/usr/bin/env bash
# What each way of sounding the start signal adds to an installation: the packages a fresh
# Debian 12 (its required and important packages) would have to install for the program's other
# libraries, and then what each audio library brings on top of them, counted by apt's own
# resolver (a simulated install against that minimal package list) and summed from the packages'
# Installed-Size.
#
#   bench/audio_weight.sh [program]      (default: build/quillfen)
set -euo pipefail

program=${1:-build/quillfen}
audio_libraries='libpulse|libasound|libQt6Multimedia'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The installed packages a minimal system has: the required and important ones and everything
# they depend on.
python3 - "$work/status" <<'PY'
import re, sys
paragraphs = [p for p in open('/var/lib/dpkg/status').read().split('\n\n') if p.strip()]
packages, provided = {}, {}
for paragraph in paragraphs:
    fields = dict(re.findall(r'^([A-Za-z-]+): ?(.*)$', paragraph, re.M))
    if 'installed' not in fields.get('Status', '') or fields.get('Status', '').endswith('not-installed'):
        continue
    packages[fields['Package']] = (paragraph, fields)
    for name in fields.get('Provides', '').split(','):
        name = name.strip().split(' ')[0]
        if name:
            provided.setdefault(name, fields['Package'])
def dependencies(fields):
    for key in ('Depends', 'Pre-Depends'):
        for choice in filter(None, (c.strip() for c in fields.get(key, '').split(','))):
            for name in (a.strip().split(' ')[0].split(':')[0] for a in choice.split('|')):
                if name in packages or name in provided:
                    yield packages.get(name) and name or provided[name]
                    break
pending = [n for n, (_, f) in packages.items()
           if f.get('Essential') == 'yes' or f.get('Priority') in ('required', 'important')]
kept = set()
while pending:
    name = pending.pop()
    if name not in kept:
        kept.add(name)
        pending.extend(dependencies(packages[name][1]))
open(sys.argv[1], 'w').write('\n\n'.join(packages[n][0] for n in sorted(kept)) + '\n\n')
PY

# The packages of the program's own libraries, audio aside, and its fonts.
# Only the libraries it names itself: what an audio library pulls in counts for that library.
mapfile -t base < <(
    readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -Ev "$audio_libraries" |
        while read -r library; do
            realpath "$(ldd "$program" | awk -v l="$library" '$1 == l {print $3}')"
        done | xargs -r dpkg -S 2>/dev/null | cut -d: -f1 | sort -u)
base+=(fonts-liberation fonts-crosextra-carlito)

installs() {
    apt-get -s -o Dir::State::status="$work/status" install --no-install-recommends "$@" 2>/dev/null |
        awk '/^Inst /{print $2}' | sort -u
}
installed_kib() {
    local total=0 size
    for package in "$@"; do
        size=$(apt-cache show --no-all-versions "$package" | awk '/^Installed-Size:/ {print $2; exit}')
        total=$((total + ${size:-0}))
    done
    echo "$total"
}

installs "${base[@]}" >"$work/base"
printf '%-34s %9s %12s\n' 'audio library' 'packages' 'installed MB'
mapfile -t packages <"$work/base"
printf '%-34s %9d %12.1f\n' 'none (the rest of the program)' "${#packages[@]}" \
    "$(echo "$(installed_kib "${packages[@]}") / 1024" | bc -l)"
for audio in libqt6multimedia6 libpulse0 libasound2; do
    mapfile -t extra < <(installs "${base[@]}" "$audio" | comm -13 "$work/base" -)
    printf '%-34s %+9d %+12.1f\n' "$audio" "${#extra[@]}" \
        "$(echo "$(installed_kib "${extra[@]}") / 1024" | bc -l)"
done
